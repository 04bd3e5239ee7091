#include "modelmanager.h"

#include "enginepool.h"
#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxjsonfile.h"
#include "hxmodelliblog.h"
#include "modelfolders.h"
#include "modellibconstants.h"
#include "modelmgrdb.h"
#include "modelnames.h"
#include "templateimageset.h"
#include "wheelmodel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QThread>

namespace {

QString text(const char *latin1)
{
    return QLatin1String(latin1);
}

// Whether anything, a dangling link included, sits at path.
bool occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Renames from to to when from exists; true also when there was nothing to rename.
bool renameIfPresent(const QString &from, const QString &to, bool (*rename)(const QString &, const QString &))
{
    if (!occupied(from))
        return true;
    if (rename(from, to))
        return true;
    qCWarning(hxModelLibLog).noquote() << "cannot rename" << from << "to" << to;
    return false;
}

// Undoes a rename made by renameIfPresent; a failure leaves the files under the new name (logged).
void undoRename(const QString &from, const QString &to, bool (*rename)(const QString &, const QString &))
{
    if (occupied(to) && !rename(to, from))
        qCCritical(hxModelLibLog).noquote() << "cannot undo the rename of" << from << "- it is now" << to;
}

} // namespace

ModelManager::ModelManager(const QString &appDir)
    : m_appDir(appDir)
    , m_ownerThread(QThread::currentThread())
{
    const ModelFolders folders = ModelFolders::ofAppDir(appDir);
    m_db = std::make_unique<ModelMgrDB>(hxAppPaths::join(folders.libraryFolder(), text(ModelLib::kTableFile)),
                                        text(ModelLib::kDriver));
    for (const QString &folder : {folders.libraryFolder(), folders.templateRoot(), folders.displayRoot()}) {
        if (!makeDir(folder) && !QFileInfo(folder).isDir())
            qCWarning(hxModelLibLog).noquote() << "library folder" << folder << "cannot be made";
    }
}

template <typename Edit>
bool ModelManager::editOptions(Edit edit)
{
    QMutexLocker lock(&m_optionsLock);
    QJsonObject options = readJsonFile(optionsFile());
    edit(options);
    return writeJsonFile(optionsFile(), options);
}

ModelManager::~ModelManager()
{
    m_db->close();
    m_db.reset();
    qDeleteAll(m_models);
    m_models.clear();
}

bool ModelManager::initModels(EntryLoading loading)
{
    m_tableUsable = m_db->initTables() && m_db->loadAllModels(m_models);
    if (!m_tableUsable)
        qCWarning(hxModelLibLog).noquote() << "model table" << m_db->path() << "cannot be opened or read: the"
                                           << "library holds only" << ModelLib::kNoModelName
                                           << "and refuses every change";
    if (!m_models.contains(text(ModelLib::kNoModelName)))
        addNoModelEntry();

    int parseError = QJsonParseError::NoError;
    const QJsonObject options = readJsonFile(optionsFile(), &parseError);
    if (parseError != QJsonParseError::NoError)
        qCWarning(hxModelLibLog).noquote() << "options file" << optionsFile()
                                           << "does not parse: every model keeps its default options";
    loadEntries(options, loading);
    return m_tableUsable;
}

void ModelManager::addNoModelEntry()
{
    auto *entry = new WheelModel;
    entry->setName(text(ModelLib::kNoModelName));
    entry->setDiameter(0);
    entry->setDetect(true);
    entry->setHeight(0);
    m_models.insert(entry->getName(), entry);
}

void ModelManager::loadEntries(const QJsonObject &options, EntryLoading loading)
{
    const ModelFolders folders = ModelFolders::ofAppDir(m_appDir);
    const QList<WheelModel *> entries = m_models.values();
    std::vector<WheelModel::StoredFiles> files(size_t(entries.size()));
    const auto read = [&](int i) { files[size_t(i)] = entries[i]->readStoredFiles(folders.libraryFolder()); };
    if (loading == EntryLoading::InParallel)
        EnginePool::instance().parallelFor(entries.size(), read);
    for (int i = 0; i < entries.size(); ++i) {
        WheelModel *entry = entries[i];
        if (loading == EntryLoading::OneByOne)
            read(i);
        QString why;
        if (folders.mayTouch(entry->getName(), &why))
            entry->takeStoredFiles(std::move(files[size_t(i)]), folders.libraryFolder());
        else
            qCWarning(hxModelLibLog).noquote() << "model" << entry->getName()
                                               << "stays in the library, but its folder and files are left alone:"
                                               << why;
        entry->readJson(options);
    }
}

WheelModel *ModelManager::getModel(const QString &name) const
{
    return m_models.value(name, nullptr);
}

WheelModel *ModelManager::newModel() const
{
    return new WheelModel;
}

bool ModelManager::addModel(WheelModel *entry)
{
    QMutexLocker lock(&m_changeLock);
    if (!entry || !changeAllowed("addModel"))
        return false;
    QString why;
    if (!isValidModelName(entry->getName(), &why)) {
        qCWarning(hxModelLibLog).noquote() << "addModel: refused the name" << entry->getName() << "-" << why;
        return false;
    }
    if (m_models.contains(entry->getName()))
        return false;
    if (!m_db->insertModel(toVariantMap(entry)))
        return false;
    m_models.insert(entry->getName(), entry);
    return true;
}

bool ModelManager::renameModel(const QString &oldName, const QString &newName)
{
    QMutexLocker lock(&m_changeLock);
    if (!changeAllowed("renameModel"))
        return false;
    QString why;
    if (!isValidModelName(newName, &why)) {
        qCWarning(hxModelLibLog).noquote() << "renameModel: refused the name" << newName << "-" << why;
        return false;
    }
    WheelModel *entry = getModel(oldName);
    if (!entry || m_models.contains(newName))
        return false;
    const ModelFolders folders = ModelFolders::ofAppDir(m_appDir);
    if (!folders.mayTouch(oldName, &why)) {
        qCWarning(hxModelLibLog).noquote() << "renameModel: the folder of" << oldName << "is left alone:" << why;
        return false;
    }
    const QString oldFolder = folders.modelFolder(oldName);
    const QString newFolder = folders.modelFolder(newName);
    const QString oldPicture = folders.displayPicture(oldName);
    const QString newPicture = folders.displayPicture(newName);
    for (const QString &target : {newFolder, newPicture}) {
        if (occupied(target)) {
            qCWarning(hxModelLibLog).noquote() << "renameModel:" << target << "is in the way; nothing renamed";
            return false;
        }
    }

    if (!renameIfPresent(oldFolder, newFolder, renameDir))
        return false;
    const auto undoFolder = [&] { undoRename(oldFolder, newFolder, renameDir); };
    if (!renameIfPresent(oldPicture, newPicture, renameFile)) {
        undoFolder();
        return false;
    }
    const auto undoPicture = [&] { undoRename(oldPicture, newPicture, renameFile); };

    QJsonObject previousOptions;
    const bool optionsWritten = editOptions([&](QJsonObject &options) {
        previousOptions = options;
        options.insert(newName, entry->optionsObject());
    });
    if (!optionsWritten) {
        undoPicture();
        undoFolder();
        return false;
    }

    QVariantMap row = toVariantMap(entry);
    row.insert(text(ModelLib::kNameColumn), newName);
    row.insert(text(ModelLib::kPicPathColumn), ModelFolders::storedDisplayPath(newName));
    if (!m_db->renameModel(oldName, row)) {
        if (!editOptions([&](QJsonObject &options) { options = previousOptions; }))
            qCCritical(hxModelLibLog).noquote() << "renameModel: the options of" << newName << "stay written";
        undoPicture();
        undoFolder();
        return false;
    }

    m_models.remove(oldName);
    entry->setName(newName);
    entry->setPicPath(ModelFolders::storedDisplayPath(newName));
    m_models.insert(newName, entry);
    entry->reloadTemplates(folders.libraryFolder());
    return true;
}

bool ModelManager::deleteModel(const QString &name)
{
    QMutexLocker lock(&m_changeLock);
    if (!changeAllowed("deleteModel") || !m_db->deleteModel(name))
        return false;
    delete m_models.take(name);

    const ModelFolders folders = ModelFolders::ofAppDir(m_appDir);
    QString why;
    if (!folders.mayTouch(name, &why)) {
        qCWarning(hxModelLibLog).noquote() << "deleteModel: the folder and picture of" << name << "are left alone:"
                                           << why;
        return true;
    }
    // The template folder is the stop: emptying it removes nothing above the model's own folder.
    bool removed = removeDirRecursively(folders.modelFolder(name), folders.templateRoot());
    const QString picture = folders.displayPicture(name);
    if (occupied(picture) && !removeFile(picture)) {
        qCWarning(hxModelLibLog).noquote() << "deleteModel: cannot remove" << picture;
        removed = false;
    }
    return removed;
}

bool ModelManager::updateModelInDB(const QString &name)
{
    const WheelModel *entry = getModel(name);
    if (!entry)
        return false;
    if (!m_tableUsable) {
        qCWarning(hxModelLibLog).noquote() << "updateModelInDB" << name << ": the model table is unusable";
        return false;
    }
    return m_db->updateModel(entry->getName(), toVariantMap(entry));
}

bool ModelManager::saveModelParam(const QString &name)
{
    const WheelModel *entry = getModel(name);
    return entry && editOptions([entry](QJsonObject &options) { entry->writeJson(options); });
}

bool ModelManager::resetCounts()
{
    for (WheelModel *entry : qAsConst(m_models))
        entry->resetCount();
    return true;
}

QVariantMap ModelManager::toVariantMap(const WheelModel *entry)
{
    return {{text(ModelLib::kNameColumn), entry->getName()},
            {text(ModelLib::kDiameterColumn), entry->getDiameter()},
            {text(ModelLib::kHeightColumn), entry->getHeight()},
            {text(ModelLib::kPicPathColumn), entry->getPicPath()},
            {text(ModelLib::kRotateColumn), entry->getRotate()}};
}

QMap<QString, WheelModel *> *ModelManager::models()
{
    return &m_models;
}

QStringList ModelManager::modelNames() const
{
    return m_models.keys();
}

QStringList ModelManager::trainedModelNames() const
{
    QStringList names;
    for (auto it = m_models.cbegin(); it != m_models.cend(); ++it) {
        if (it.value()->isAddTrain())
            names << it.key();
    }
    return names;
}

TemplateImageSet *ModelManager::templateSet(const QString &name) const
{
    const WheelModel *entry = getModel(name);
    return entry ? entry->getTemplateSet() : nullptr;
}

TemplateImageSet *ModelManager::trainTemplateSet(const QString &name) const
{
    const WheelModel *entry = getModel(name);
    return entry && entry->isAddTrain() ? entry->getTemplateSet() : nullptr;
}

QMap<QString, std::vector<cv::Mat>> ModelManager::trainImagesByModel() const
{
    QMap<QString, std::vector<cv::Mat>> pictures;
    for (const QString &name : modelNames()) {
        if (const TemplateImageSet *set = trainTemplateSet(name))
            pictures.insert(name, set->images());
    }
    return pictures;
}

QMap<QString, cv::Mat> ModelManager::firstImagesExcept(const QString &name) const
{
    QMap<QString, cv::Mat> pictures;
    for (const QString &other : modelNames()) {
        const TemplateImageSet *set = other == name ? nullptr : trainTemplateSet(other);
        const std::vector<cv::Mat> first = set ? set->imagesBy(1) : std::vector<cv::Mat>();
        if (!first.empty())
            pictures.insert(other, first.front());
    }
    return pictures;
}

QVector<ModelSamples> ModelManager::samplesOf(const QStringList &names) const
{
    QVector<ModelSamples> samples;
    for (const QString &name : names) {
        ModelSamples sample;
        if (const WheelModel *entry = getModel(name)) {
            sample.diameter = entry->getDiameter();
            sample.height = entry->getHeight();
        }
        if (const TemplateImageSet *set = trainTemplateSet(name))
            sample.images = set->images();
        samples.append(sample);
    }
    return samples;
}

QString ModelManager::picPathOf(const QString &name) const
{
    const WheelModel *entry = getModel(name);
    return entry ? entry->getPicPath() : QString();
}

bool ModelManager::addModelByName(const QString &name)
{
    std::unique_ptr<WheelModel> entry(newModel());
    entry->setName(name);
    if (!addModel(entry.get()))
        return false;
    (void)entry.release();
    return true;
}

bool ModelManager::saveAllModelParams()
{
    return editOptions([this](QJsonObject &options) {
        for (const WheelModel *entry : qAsConst(m_models))
            entry->writeJson(options);
    });
}

QStringList ModelManager::undetectedModelNames() const
{
    QStringList names;
    for (auto it = m_models.cbegin(); it != m_models.cend(); ++it) {
        if (!it.value()->isDetect())
            names << it.key();
    }
    return names;
}

QStringList ModelManager::detectedModelNames() const
{
    return detectedModels().keys();
}

bool ModelManager::setDetectAll(bool detect)
{
    for (WheelModel *entry : qAsConst(m_models))
        entry->setDetect(detect);
    return true;
}

bool ModelManager::toggleDetectAll()
{
    for (WheelModel *entry : qAsConst(m_models))
        entry->setDetect(!entry->isDetect());
    return true;
}

QMap<QString, WheelModel *> ModelManager::detectedModels() const
{
    QMap<QString, WheelModel *> detected;
    for (auto it = m_models.cbegin(); it != m_models.cend(); ++it) {
        if (it.value()->isDetect())
            detected.insert(it.key(), it.value());
    }
    return detected;
}

std::vector<cv::Mat> ModelManager::firstImagesExceptList(const QString &name) const
{
    const QMap<QString, cv::Mat> first = firstImagesExcept(name);
    return std::vector<cv::Mat>(first.cbegin(), first.cend());
}

std::vector<cv::Mat> ModelManager::allImagesExcept(const QString &name) const
{
    std::vector<cv::Mat> pictures;
    const QMap<QString, std::vector<cv::Mat>> all = trainImagesByModel();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it.key() != name)
            pictures.insert(pictures.end(), it.value().cbegin(), it.value().cend());
    }
    return pictures;
}

void ModelManager::holdChanges()
{
    QMutexLocker lock(&m_changeLock);
    ++m_holds;
}

void ModelManager::releaseChanges()
{
    QMutexLocker lock(&m_changeLock);
    if (m_holds == 0) {
        qCWarning(hxModelLibLog) << "releaseChanges: no hold to release";
        return;
    }
    --m_holds;
}

bool ModelManager::changesHeld() const
{
    QMutexLocker lock(&m_changeLock);
    return m_holds > 0;
}

bool ModelManager::changeAllowed(const char *operation) const
{
    const char *refusal = nullptr;
    if (QThread::currentThread() != m_ownerThread)
        refusal = "the library changes only on the thread that made it";
    else if (m_holds > 0)
        refusal = "the library is held (training or detection runs)";
    else if (!m_tableUsable)
        refusal = "the model table is unusable";
    if (refusal)
        qCWarning(hxModelLibLog, "%s: refused: %s", operation, refusal);
    return !refusal;
}

QString ModelManager::optionsFile() const
{
    return hxAppPaths::join(m_appDir, text(ModelLib::kOptionsFile));
}
