/*
 * Holds one model entry's values and brings its comparison model into use from disk. Two paths end
 * in takeModelFile(): loadCompareModel() reads and takes the file in one call, while
 * readStoredFiles() gathers pictures and file without changing the entry and takeStoredFiles()
 * applies them later. Taking the file either loads it or trains on the pictures in the set and
 * saves, so the pictures have to be in the set first. The name selects the entry's folder and its
 * object in the options file, so it must be set before either is used.
 */
#include "wheelmodel.h"

#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxmodelliblog.h"
#include "imagecomparemodel.h"
#include "modelfolders.h"
#include "modellibconstants.h"
#include "templateimageset.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <typeinfo>

namespace {

// Option defaults for keys missing from a model's object.
constexpr int kDefaultChannel = 0;
constexpr bool kDefaultDetect = false;
constexpr bool kDefaultAddTrain = true;

// modelState() returns these as plain int, so callers see the numbers themselves and the values
// must not be reordered.
enum ModelState { Separating = 0, Untrained = 1, NotSeparating = 2 };

// Keeps a model file that does not load beside the folder's new one, replacing an older copy.
void setAside(const QString &modelFile, const QString &model)
{
    const QString bad = modelFile + QLatin1String(ModelLib::kBadModelFileSuffix);
    // The older copy goes first so that the name is free for the rename; only the latest file that
    // did not load is kept.
    if (QFileInfo::exists(bad))
        removeFile(bad);
    // A failed rename is only logged: the caller still trains, and its save then goes to the path
    // the old file still occupies.
    if (renameFile(modelFile, bad))
        qCWarning(hxModelLibLog).noquote() << "model" << model << ": its model file does not load; kept as" << bad
                                           << "and the model is trained again";
    else
        qCWarning(hxModelLibLog).noquote() << "model" << model << ": its model file does not load and cannot be"
                                           << "renamed to" << bad << "; the model is trained again";
}

// Gives `model` the values of a new comparison model in place: the interface has no
// reset, but loading the file of a new model replaces every stored value under the
// model's own lock, and holders of its address keep a valid object. The file is a
// temporary one, so a training that never ends leaves no untrained model file behind.
void makeFresh(ICompareModel &model, const QString &name)
{
    // QTemporaryFile turns XXXXXX into a unique name, so several entries can be reset at once
    // without sharing a file. It deletes the file when it goes out of scope, which is after the
    // load.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("hxmodellib-XXXXXX.yml")));
    ImageCompareModel blank;
    // The chain stops at the first step that fails, so the model is not touched unless the blank
    // one was written in full.
    const bool reset = file.open() && blank.save(hxAppPaths::toCvPath(file.fileName()))
                       && model.load(hxAppPaths::toCvPath(file.fileName()));
    if (!reset)
        qCWarning(hxModelLibLog).noquote() << "model" << name << ": its comparison model cannot be reset;"
                                           << "it is trained from its present values";
}

} // namespace

WheelModel::WheelModel()
    : templates(std::make_unique<TemplateImageSet>())
    , compareModel(std::make_unique<ImageCompareModel>())
{
}

WheelModel::~WheelModel() = default;

QString WheelModel::getName() const
{
    return name;
}

void WheelModel::setName(const QString &newName)
{
    name = newName;
}

int WheelModel::getCount() const
{
    return count;
}

// Returns the new total: with a count of 5, addCount(3) gives 8. A negative n lowers the count.
int WheelModel::addCount(int n)
{
    count += n;
    return count;
}

void WheelModel::resetCount()
{
    count = 0;
}

double WheelModel::getDiameter() const
{
    return diameter;
}

void WheelModel::setDiameter(double newDiameter)
{
    diameter = newDiameter;
}

int WheelModel::getChannel() const
{
    return channel;
}

void WheelModel::setChannel(int newChannel)
{
    channel = newChannel;
}

double WheelModel::getHeight() const
{
    return height;
}

void WheelModel::setHeight(double newHeight)
{
    height = newHeight;
}

bool WheelModel::isDetect() const
{
    return detect;
}

void WheelModel::setDetect(bool newDetect)
{
    detect = newDetect;
}

// Writes both places, because getRotate() answers from the comparison model while there is one and
// would not show a change to the kept copy alone.
void WheelModel::setRotate(int spokes)
{
    rotate = spokes;
    if (compareModel)
        compareModel->setRepeatNum(spokes);
}

int WheelModel::getRotate() const
{
    return compareModel ? compareModel->getRepeatNum() : rotate;
}

QString WheelModel::getPicPath() const
{
    return picPath;
}

void WheelModel::setPicPath(const QString &path)
{
    picPath = path;
}

// The entry keeps ownership; the pointer may be null after setCompareModel(nullptr).
ICompareModel *WheelModel::getCompareModel() const
{
    return compareModel.get();
}

// Takes ownership of the new model without deleting the old one, so passing the pointer already
// held is harmless. With null the entry has no comparison model: getRotate() falls back to the
// kept count, modelState() gives Untrained, and the next takeModelFile() makes a new model.
void WheelModel::setCompareModel(ICompareModel *model)
{
    // The old model now belongs to whoever holds it (see the interface).
    (void)compareModel.release();
    compareModel.reset(model);
}

TemplateImageSet *WheelModel::getTemplateSet() const
{
    return templates.get();
}

// The result does not reflect what was found on disk; templateCount() tells how many pictures the
// set holds.
bool WheelModel::addTemplates(const QString &root)
{
    if (!templates)
        templates = std::make_unique<TemplateImageSet>();
    templates->load(root, name);
    return true;
}

bool WheelModel::reloadTemplates(const QString &root)
{
    if (!templates)
        templates = std::make_unique<TemplateImageSet>();
    templates->reload(root, name);
    return true;
}

bool WheelModel::loadCompareModel(const QString &root)
{
    return takeModelFile(readModelFile(root), root);
}

WheelModel::StoredFiles WheelModel::readStoredFiles(const QString &root) const
{
    StoredFiles files;
    // The refusal is not logged here. takeModelFile() asks again and logs the reason, so the
    // two-step path reports it once.
    if (!ModelFolders(root).mayTouch(name))
        return files;
    files.pictures = TemplateImageSet::readFolder(root, name);
    files.modelFile = readModelFile(root);
    return files;
}

bool WheelModel::takeStoredFiles(StoredFiles files, const QString &root)
{
    if (!templates)
        templates = std::make_unique<TemplateImageSet>();
    // The pictures have to be in the set before the model file is taken, since training draws on
    // the set.
    templates->append(std::move(files.pictures));
    return takeModelFile(files.modelFile, root);
}

// Contents are read only for exactly an ImageCompareModel: the typeid test also leaves out its
// subclasses. Without contents takeModelFile() has the model load the file itself.
WheelModel::StoredFiles::ModelFile WheelModel::readModelFile(const QString &root) const
{
    StoredFiles::ModelFile read;
    const ModelFolders folders(root);
    if (!folders.mayTouch(name))
        return read;
    const QString file = folders.modelFile(name);
    read.exists = QFileInfo::exists(file);
    // Tells a model that has no file yet, which gets trained and saved, from one without a folder,
    // which is left alone.
    read.folderExists = QFileInfo(folders.modelFolder(name)).isDir();
    // A model of another kind may load otherwise: it loads its file itself.
    if (read.exists && compareModel && typeid(*compareModel) == typeid(ImageCompareModel))
        read.contents = static_cast<const ImageCompareModel &>(*compareModel).readModelFile(hxAppPaths::toCvPath(file));
    return read;
}

bool WheelModel::takeModelFile(const StoredFiles::ModelFile &read, const QString &root)
{
    if (!compareModel)
        compareModel = std::make_unique<ImageCompareModel>();
    const ModelFolders folders(root);
    QString why;
    if (!folders.mayTouch(name, &why)) {
        qCWarning(hxModelLibLog).noquote() << "model" << name << ": model file left alone -" << why;
        return false;
    }
    const QString file = folders.modelFile(name);
    if (read.exists) {
        auto *engineKind = dynamic_cast<ImageCompareModel *>(compareModel.get());
        // Contents read ahead are used only if the model is of the engine's kind now; otherwise
        // the file is read from disk here.
        const bool loaded = read.contents && engineKind ? engineKind->adoptModelFile(*read.contents)
                                                        : compareModel->load(hxAppPaths::toCvPath(file));
        if (loaded)
            return true;
        setAside(file, name);
        // The reset matters most without pictures: no training follows then, and the save below
        // would otherwise store the values the model held before.
        makeFresh(*compareModel, name);
    } else if (!read.folderExists) {
        qCDebug(hxModelLibLog).noquote() << "model" << name << "has no folder: no model file";
        return false;
    }
    // Without pictures the training is skipped but the save still runs, so the folder gets the
    // file of an untrained model.
    const std::vector<cv::Mat> pictures = templates ? templates->images() : std::vector<cv::Mat>();
    if (!pictures.empty()) {
        qCInfo(hxModelLibLog).noquote() << "model" << name << ": training from" << pictures.size() << "pictures";
        compareModel->train(pictures);
    }
    return compareModel->save(hxAppPaths::toCvPath(file));
}

// Compares the largest distance of the model's own samples with the smallest of foreign ones. With
// 0.30 against 0.45 the result is Separating, with 0.50 against 0.45 NotSeparating, and equal
// values still count as Separating. The negated test of the mean also sends a NaN to Untrained.
int WheelModel::modelState() const
{
    if (!compareModel || compareModel->getBaseImage().empty())
        return Untrained;
    // A mean below 0 is the engine's mark of own-picture statistics never computed: recognition
    // leaves such a model out until a training calibrates it.
    if (!(compareModel->getTrueSampleDisMean() >= 0.0))
        return Untrained;
    // A NaN on either side fails the comparison and counts as not separating.
    return compareModel->getTrueSampleDisMax() <= compareModel->getFalseSampleMinDis() ? Separating : NotSeparating;
}

int WheelModel::templateCount() const
{
    return templates ? templates->count() : 0;
}

bool WheelModel::isAddTrain() const
{
    return addTrain;
}

void WheelModel::setAddTrain(bool newAddTrain)
{
    addTrain = newAddTrain;
}

void WheelModel::readJson(const QJsonObject &options)
{
    // A value that is not an object turns into an empty one here and is treated like a missing
    // key.
    const QJsonObject own = options.value(name).toObject();
    if (own.isEmpty())
        return;
    // Keys left out are reset, not kept: an object holding only channel 2 sets channel 2, detect
    // false and addTrain true, even if detect was on before. A value of the wrong type also gives
    // the default.
    channel = own.value(QLatin1String(ModelLib::kChannelKey)).toInt(kDefaultChannel);
    detect = own.value(QLatin1String(ModelLib::kDetectKey)).toBool(kDefaultDetect);
    addTrain = own.value(QLatin1String(ModelLib::kAddTrainKey)).toBool(kDefaultAddTrain);
}

void WheelModel::writeJson(QJsonObject &options) const
{
    options.insert(name, optionsObject());
}

QJsonObject WheelModel::optionsObject() const
{
    return QJsonObject{{QLatin1String(ModelLib::kChannelKey), channel},
                       {QLatin1String(ModelLib::kDetectKey), detect},
                       {QLatin1String(ModelLib::kAddTrainKey), addTrain}};
}

// While a comparison model exists getRotate() does not show this value: if that model's count is
// 4, it still returns 4 after setStoredRotate(5).
void WheelModel::setStoredRotate(int spokes)
{
    rotate = spokes;
}
