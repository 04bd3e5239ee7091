/*
 * Tests the model library against real files, a real SQLite table and real training in a temporary
 * application directory. A typical test lays out rows, pictures and model files, starts a
 * ModelManager on them, performs an operation, and then checks three places: the entries in
 * memory, the table rows through a separate probe, and the files through a tree snapshot. Refused
 * operations are checked by comparing a snapshot from before with one from after. The later tests
 * cover threads, the counted hold that blocks changes, and the name and picture lists.
 */
#include "modelmanager.h"

#include "icomparemodel.h"
#include "imagecomparemodel.h"
#include "modelmgrdb.h"
#include "templateimageset.h"
#include "wheelmodel.h"

#include "modellibfixture.h"
#include "qtmessageguard.h"

#include "hxapppaths.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using namespace LibraryFiles;

// Gives each test its own application directory and the helpers to fill it, start a library on it
// and read the results back. The files must be laid out before start(), as that is when the
// library reads them.
class ModelManagerTest : public AppDirTest
{
protected:
    // Qt's complaints about connections used on the wrong thread or removed while in use.
    const QtMessageGuard sqlGuard{{QStringLiteral("QSqlDatabase"), QStringLiteral("QSqlQuery")}};

    // The data controller makes the user folder before the library.
    void SetUp() override { appDir.makeDir(QStringLiteral("user")); }

    // A library loaded from the application directory, as the data controller makes it.
    std::unique_ptr<ModelManager> start(bool expectLoaded = true)
    {
        auto library = std::make_unique<ModelManager>(appDir.path());
        // EXPECT is used because ASSERT needs a function returning void; the library is handed
        // back even when loading failed, which the corrupt table test relies on.
        EXPECT_EQ(library->initModels(), expectLoaded);
        return library;
    }

    // A model as an earlier run left it: row, pictures, model file (so no training runs).
    void addStoredModel(const QString &name, int pictures = 2, int spokes = 5, double diameter = 0)
    {
        // The spoke count doubles as the row's rotate value.
        addRow(appDir, row(name, diameter, 0, spokes));
        // With zero pictures the folder still comes into being, holding just the model file that
        // is written next.
        if (pictures > 0)
            addPictures(appDir, name, pictures, spokes);
        addModelFile(appDir, name);
    }

    void writeOptions(const QJsonObject &options)
    {
        appDir.writeFile(QStringLiteral("user/model.json"), QJsonDocument(options).toJson());
    }
    QJsonObject options() const
    {
        // A missing or unreadable file yields an empty object here, so a test sees missing keys,
        // not an error.
        return QJsonDocument::fromJson(appDir.readFile(QStringLiteral("user/model.json"))).object();
    }

    // The files of the application directory, the table file left out (its rows are
    // compared through the probe).
    QStringList files(const QStringList &alsoSkipped = {}) const
    {
        // The table is left out because its bytes may change while its rows stay the same.
        return treeSnapshot(appDir.path(), QStringList{QStringLiteral("pattern/modelTemplate.db")} + alsoSkipped);
    }

    SqliteProbe probe() const { return SqliteProbe(tableFile(appDir)); }
    QStringList rowNames() const
    {
        QStringList names;
        // Ordering by uid makes the list independent of the order in which SQLite happens to
        // return the rows.
        for (const QVariantList &values : probe().rows(QStringLiteral("select model from modelTable order by uid")))
            names << values.value(0).toString();
        return names;
    }
    bool exists(const QString &relative) const
    {
        const QFileInfo info(appDir.filePath(relative));
        // exists() follows links and is false for a dangling one, so the link test is needed to
        // notice a link that was left behind.
        return info.exists() || info.isSymLink();
    }
};

TEST_F(ModelManagerTest, AFirstStartMakesTheFoldersTheTableAndTheNoModelEntryOnly)
{
    const auto library = start();
    for (const char *folder : {"pattern", "pattern/template", "pattern/Models"})
        EXPECT_TRUE(QFileInfo(appDir.filePath(QLatin1String(folder))).isDir()) << folder;
    EXPECT_EQ(probe().tables(), QStringList{"modelTable"});
    // The built-in entry lives in memory alone: the name list below has "NG" while the table has
    // no row for it.
    EXPECT_TRUE(rowNames().isEmpty());

    EXPECT_EQ(library->modelNames(), QStringList{"NG"});
    const WheelModel *ng = library->getModel(QStringLiteral("NG"));
    ASSERT_NE(ng, nullptr);
    // Detection is on for the built-in entry, whereas entries made from rows start with it off.
    EXPECT_TRUE(ng->isDetect());
    EXPECT_EQ(ng->getDiameter(), 0.0);
    EXPECT_EQ(ng->getHeight(), 0.0);
    EXPECT_EQ(ng->modelState(), 1);
    EXPECT_FALSE(exists(folderOf(QStringLiteral("NG"))));
}

TEST_F(ModelManagerTest, AModelWithoutModelFileIsTrainedAtStartAndLoadedAtTheNextStart)
{
    addRow(appDir, row(QStringLiteral("A"), 455.5, 180, 5));
    addPictures(appDir, QStringLiteral("A"), 3, 5);
    {
        // The block ends the first library and its log capture before the second start, so the
        // second log cannot contain the first start's training message.
        const ModelLibLogCapture log;
        const auto library = start();
        EXPECT_TRUE(log.contains({QStringLiteral("A"), QStringLiteral("training from 3 pictures")}));
        const WheelModel *entry = library->getModel(QStringLiteral("A"));
        ASSERT_NE(entry, nullptr);
        EXPECT_DOUBLE_EQ(entry->getDiameter(), 455.5);
        EXPECT_EQ(entry->templateCount(), 3);
    }
    ASSERT_TRUE(exists(modelFileOf(QStringLiteral("A"))));
    // Both bytes and time are kept: training again could write identical bytes, which the
    // modification time alone would reveal.
    const QByteArray written = appDir.readFile(modelFileOf(QStringLiteral("A")));
    const QDateTime writtenAt = modifiedAt(appDir, modelFileOf(QStringLiteral("A")));

    const ModelLibLogCapture log;
    const auto library = start();
    EXPECT_FALSE(log.contains({QStringLiteral("training")}));
    EXPECT_EQ(appDir.readFile(modelFileOf(QStringLiteral("A"))), written);
    EXPECT_EQ(modifiedAt(appDir, modelFileOf(QStringLiteral("A"))), writtenAt);
    // The pictures are read even when the model file loads and no training runs.
    EXPECT_EQ(library->getModel(QStringLiteral("A"))->templateCount(), 3);
}

// Everything an entry holds after a start: its values, its pictures and its comparison model's
// state (its saved bytes and masks), with the application directory written as "<app>".
QStringList entryPrint(const WheelModel &entry, const QString &appPath)
{
    // Two libraries in different directories can give equal prints only if their own root is taken
    // out of each path.
    const auto local = [&](QString text) { return text.replace(appPath, QStringLiteral("<app>")); };
    QStringList print{entry.getName(),
                      QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                          .arg(entry.getDiameter())
                          .arg(entry.getHeight())
                          .arg(entry.getChannel())
                          .arg(entry.isDetect())
                          .arg(entry.isAddTrain())
                          .arg(entry.getRotate())
                          .arg(entry.modelState()),
                      entry.getPicPath()};
    // Hashing the pixels as one block needs a continuous matrix, where total() * elemSize() is the
    // full size in bytes. An 8-bit grey picture of 440 by 440 gives 193600 bytes.
    for (const TemplateItem &item : entry.getTemplateSet()->items())
        print << item.name + QLatin1Char(' ') + local(item.path) + QLatin1Char(' ')
                     + QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(item.image.data),
                                                           int(item.image.total() * item.image.elemSize())),
                                                QCryptographicHash::Sha1)
                           .toHex();
    // The cast gives null both for a missing model and for one of another class; the print then
    // ends with a marker line instead of the model's state.
    auto *model = dynamic_cast<ImageCompareModel *>(entry.getCompareModel());
    if (!model)
        return print << QStringLiteral("no comparison model of the engine's kind");
    print << local(QString::fromStdString(model->getFilePath()));
    for (const cv::Mat &mask : {model->getMaskImage(), model->getMaskWeight(), model->getInsideMaskImage(),
                                model->getInsideMaskWeight()})
        print << QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(mask.data),
                                                     int(mask.total() * mask.elemSize())),
                                          QCryptographicHash::Sha1)
                     .toHex();
    // The model is saved outside the application directory, so taking a print does not alter the
    // trees that the test compares later.
    QTemporaryDir saved;
    const QString file = saved.filePath(QStringLiteral("model.yml"));
    EXPECT_TRUE(model->save(hxAppPaths::toCvPath(file)));
    QFile bytes(file);
    // Base64 keeps the bytes readable in a failure message and free of line breaks. If the file
    // does not open, an empty line takes its place.
    print << (bytes.open(QIODevice::ReadOnly) ? QString::fromLatin1(bytes.readAll().toBase64()) : QString());
    return print;
}

// A library whose entries meet every case of a start: a trained model file, a damaged one, a
// missing one (trained at the start), a picture that does not read, a name that may not touch
// its folder, the built-in "NG" and options for some.
void layOutStartingLibrary(const TempAppDir &dir, const QByteArray &trainedModelFile)
{
    // Each of the four gets the same two pictures, seeds 500 and 501, so differences between their
    // entries come from the model files written below. D gets no model file and has to be trained.
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
        addRow(dir, row(name, 400, 150, 5));
        addPictures(dir, name, 2, 5);
    }
    // The slash makes this name point below another folder, so it gets a row but neither pictures
    // nor a model file.
    addRow(dir, row(QStringLiteral("a/b")));
    dir.writeFile(modelFileOf(QStringLiteral("A")), trainedModelFile);
    // The first half of a valid file: it exists, but it does not load.
    dir.writeFile(modelFileOf(QStringLiteral("B")), trainedModelFile.left(trainedModelFile.size() / 2));
    dir.writeFile(modelFileOf(QStringLiteral("C")), trainedModelFile);
    // It has a picture's name but no picture data, so C must end with its two readable pictures.
    dir.writeFile(folderOf(QStringLiteral("C")) + QStringLiteral("/C_9.png"), "not a picture");
    // Gives options to A and D and leaves B and C on their defaults, so both cases pass through
    // both ways of loading.
    dir.writeFile(QStringLiteral("user/model.json"),
                  QJsonDocument(QJsonObject{{QStringLiteral("A"), QJsonObject{{QStringLiteral("detect"), true}}},
                                            {QStringLiteral("D"), QJsonObject{{QStringLiteral("channel"), 2}}}})
                      .toJson());
}

TEST_F(ModelManagerTest, EntriesReadInParallelAreTheEntriesReadOneByOne)
{
    ImageCompareModel trained;
    // One model is trained once and its bytes are reused in both directories, so A, B and C start
    // from identical files in each.
    trained.train({hubPicture(5, 11), hubPicture(5, 12)});
    const QString trainedFile = appDir.filePath(QStringLiteral("trained.yml"));
    ASSERT_TRUE(trained.save(hxAppPaths::toCvPath(trainedFile)));
    const QByteArray trainedBytes = appDir.readFile(QStringLiteral("trained.yml"));
    // Left in place, this file would appear in one tree only and break the snapshot comparison at
    // the end.
    QFile::remove(trainedFile);
    const TempAppDir oneByOneDir;
    oneByOneDir.makeDir(QStringLiteral("user"));
    layOutStartingLibrary(oneByOneDir, trainedBytes);
    layOutStartingLibrary(appDir, trainedBytes);

    // Starts a library with the given way of loading and collects its log with the root replaced.
    // The capture ends with the lambda, so each log holds the messages of one start.
    const auto startWith = [](const TempAppDir &dir, ModelManager::EntryLoading loading, QStringList &lines) {
        const ModelLibLogCapture log;
        auto library = std::make_unique<ModelManager>(dir.path());
        EXPECT_TRUE(library->initModels(loading));
        for (const QString &line : log.messages())
            lines << QString(line).replace(dir.path(), QStringLiteral("<app>"));
        return library;
    };
    QStringList oneByOneLog;
    QStringList parallelLog;
    const auto oneByOne = startWith(oneByOneDir, ModelManager::EntryLoading::OneByOne, oneByOneLog);
    const auto parallel = startWith(appDir, ModelManager::EntryLoading::InParallel, parallelLog);

    // Equal lists mean equal order too: messages from parallel reading must come out as if the
    // entries had been read one after another.
    EXPECT_EQ(parallelLog, oneByOneLog);
    // Each entry's lines in key order: B set aside and trained, C's unreadable picture, D
    // trained, a/b left alone.
    const QStringList expectedOrder{QStringLiteral("model B : its model file does not load"),
                                    QStringLiteral("model B : training from 2"), QStringLiteral("C_9.png"),
                                    QStringLiteral("model D : training from 2"), QStringLiteral("model a/b stays")};
    // The index only moves forward, so a fragment that appears only before an earlier match is not
    // found and runs the index to the end, which fails the check below.
    int at = 0;
    for (const QString &fragment : expectedOrder) {
        while (at < parallelLog.size() && !parallelLog[at].contains(fragment))
            ++at;
        EXPECT_LT(at, parallelLog.size()) << fragment.toStdString() << " after the lines before it, in\n"
                                          << parallelLog.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_EQ(parallel->modelNames(), oneByOne->modelNames());
    // Names sort by character code, capitals before small letters, which puts "NG" ahead of "a/b".
    EXPECT_EQ(parallel->modelNames(), (QStringList{"A", "B", "C", "D", "NG", "a/b"}));
    for (const QString &name : parallel->modelNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(entryPrint(*parallel->getModel(name), appDir.path()),
                  entryPrint(*oneByOne->getModel(name), oneByOneDir.path()));
    }
    // The table file is skipped as elsewhere; the other files must match byte for byte, including
    // the damaged file that was set aside.
    EXPECT_EQ(treeSnapshot(appDir.path(), {QStringLiteral("pattern/modelTemplate.db")}),
              treeSnapshot(oneByOneDir.path(), {QStringLiteral("pattern/modelTemplate.db")}))
        << "the same files set aside, trained and saved";
    // Two equally broken entries would also compare equal, so this confirms that B really got a
    // trained picture after its file was refused.
    EXPECT_FALSE(parallel->getModel(QStringLiteral("B"))->getCompareModel()->getBaseImage().empty());
    EXPECT_EQ(parallel->getModel(QStringLiteral("C"))->templateCount(), 2);
}

TEST_F(ModelManagerTest, ARowNamedNGTakesThePlaceOfTheBuiltInEntry)
{
    addRow(appDir, row(QStringLiteral("NG"), 12, 3));
    const auto library = start();
    const WheelModel *ng = library->getModel(QStringLiteral("NG"));
    ASSERT_NE(ng, nullptr);
    EXPECT_EQ(ng->getDiameter(), 12.0);
    // The built-in entry would have detection on, so false shows that the entry came from the row.
    EXPECT_FALSE(ng->isDetect());
}

TEST_F(ModelManagerTest, OptionsComeFromTheOptionsFileAndMissingOnesKeepTheirDefaults)
{
    addStoredModel(QStringLiteral("A"));
    addStoredModel(QStringLiteral("B"));
    // A sets all three options, B has no object, and NG switches off the detection it has by
    // default.
    writeOptions({{"A", QJsonObject{{"channel", 2}, {"detect", true}, {"addTrain", false}}},
                  {"NG", QJsonObject{{"detect", false}}}});
    const auto library = start();
    const WheelModel *a = library->getModel(QStringLiteral("A"));
    EXPECT_EQ(a->getChannel(), 2);
    EXPECT_TRUE(a->isDetect());
    EXPECT_FALSE(a->isAddTrain());
    const WheelModel *b = library->getModel(QStringLiteral("B"));
    EXPECT_EQ(b->getChannel(), 0);
    EXPECT_FALSE(b->isDetect());
    EXPECT_TRUE(b->isAddTrain());
    EXPECT_FALSE(library->getModel(QStringLiteral("NG"))->isDetect());
}

TEST_F(ModelManagerTest, ACorruptOptionsFileGivesEveryModelItsDefaults)
{
    addStoredModel(QStringLiteral("A"));
    // The text breaks off inside "true". The channel before the break is complete, yet A must
    // still get channel 0: a broken file counts as a whole, not up to the error.
    appDir.writeFile(QStringLiteral("user/model.json"), "{\"A\": {\"channel\": 2, \"detect\": tr");
    const auto library = start();
    EXPECT_EQ(library->modelNames(), (QStringList{"A", "NG"}));
    const WheelModel *a = library->getModel(QStringLiteral("A"));
    EXPECT_EQ(a->getChannel(), 0);
    EXPECT_FALSE(a->isDetect());
    EXPECT_TRUE(a->isAddTrain());
    EXPECT_EQ(a->templateCount(), 2);
    // Falling back to defaults means each entry's own default, which for NG is detection on.
    EXPECT_TRUE(library->getModel(QStringLiteral("NG"))->isDetect());
}

TEST_F(ModelManagerTest, ACorruptTableLeavesTheNoModelEntryAndRefusesEveryChange)
{
    addPictures(appDir, QStringLiteral("A"), 1, 5);
    // The file has bytes but is no SQLite database, so loading the table must fail and
    // initModels() returns false.
    const QByteArray garbage(8192, '\x5a');
    appDir.writeFile(QStringLiteral("pattern/modelTemplate.db"), garbage);

    const auto library = start(false);
    // Taken after the start, so folders the start itself makes do not count as a change.
    const QStringList before = files();
    EXPECT_EQ(library->modelNames(), QStringList{"NG"});
    EXPECT_TRUE(library->getModel(QStringLiteral("NG"))->isDetect());

    auto *entry = library->newModel();
    entry->setName(QStringLiteral("A"));
    EXPECT_FALSE(library->addModel(entry));
    // A refused entry still belongs to the caller, so it is deleted here.
    delete entry;
    EXPECT_FALSE(library->renameModel(QStringLiteral("NG"), QStringLiteral("B")));
    EXPECT_FALSE(library->deleteModel(QStringLiteral("A")));
    EXPECT_FALSE(library->updateModelInDB(QStringLiteral("NG")));
    EXPECT_EQ(library->modelNames(), QStringList{"NG"});
    EXPECT_EQ(files(), before);
    // files() leaves the table out, so its bytes are compared separately: a failed start must not
    // replace the damaged table with a new one.
    EXPECT_EQ(appDir.readFile(QStringLiteral("pattern/modelTemplate.db")), garbage);
}

TEST_F(ModelManagerTest, RowsOfOneNameGiveOneEntryAndADeleteRemovesThemAll)
{
    // Both rows map to the key "A". The later one decides the values, so the diameter is 2 and not
    // 1.
    addRow(appDir, row(QStringLiteral("A"), 1));
    addRow(appDir, row(QStringLiteral("A"), 2));
    addModelFile(appDir, QStringLiteral("A"));
    const auto library = start();
    EXPECT_EQ(library->modelNames(), (QStringList{"A", "NG"}));
    EXPECT_EQ(library->getModel(QStringLiteral("A"))->getDiameter(), 2.0);

    EXPECT_TRUE(library->deleteModel(QStringLiteral("A")));
    // Were one row left behind, the deleted model would come back at the next start.
    EXPECT_TRUE(rowNames().isEmpty());
}

TEST_F(ModelManagerTest, ATruncatedModelFileIsSetAsideAndTheModelTrainedAgain)
{
    addStoredModel(QStringLiteral("A"));
    // B is the healthy neighbour; its file must come through A's repair unchanged.
    addStoredModel(QStringLiteral("B"));
    // A model file with a real picture, cut inside its data.
    ImageCompareModel stored;
    stored.setBaseImage(cv::Mat(48, 48, CV_32F, cv::Scalar(0.5)));
    ASSERT_TRUE(stored.save(hxAppPaths::toCvPath(appDir.filePath(modelFileOf(QStringLiteral("A"))))));
    const QByteArray whole = appDir.readFile(modelFileOf(QStringLiteral("A")));
    const QByteArray truncated = whole.left(whole.size() / 2);
    appDir.writeFile(modelFileOf(QStringLiteral("A")), truncated);
    const QByteArray otherFile = appDir.readFile(modelFileOf(QStringLiteral("B")));

    const ModelLibLogCapture log;
    const auto library = start();
    EXPECT_TRUE(log.contains({QStringLiteral("A"), QStringLiteral("model.yml.bad")}));
    EXPECT_TRUE(log.contains({QStringLiteral("A"), QStringLiteral("training from 2 pictures")}));
    // The damaged file is kept byte for byte under a new name, so nothing is lost when training
    // writes a fresh one.
    EXPECT_EQ(appDir.readFile(modelFileOf(QStringLiteral("A")) + QStringLiteral(".bad")), truncated);
    ImageCompareModel reread;
    // Loading into a separate model proves that the file on disk is whole, not just the entry in
    // memory.
    EXPECT_TRUE(reread.load(hxAppPaths::toCvPath(appDir.filePath(modelFileOf(QStringLiteral("A"))))));
    EXPECT_EQ(appDir.readFile(modelFileOf(QStringLiteral("B"))), otherFile);
    EXPECT_EQ(library->getModel(QStringLiteral("A"))->templateCount(), 2);
}

TEST_F(ModelManagerTest, NamesThatCouldLeaveTheirFolderAreRefusedByAddAndRename)
{
    addStoredModel(QStringLiteral("A"), 1);
    const auto library = start();
    const QStringList before = files();
    // The empty name, the dot names, both kinds of slash and a line break are each tried against
    // all three ways of giving a model a name.
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
                                QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("a\nb")}) {
        SCOPED_TRACE(name.toStdString());
        // addModel() takes ownership only when it succeeds. The unique_ptr is right here because
        // each call is expected to be refused.
        std::unique_ptr<WheelModel> entry(library->newModel());
        entry->setName(name);
        EXPECT_FALSE(library->addModel(entry.get()));
        EXPECT_FALSE(library->addModelByName(name));
        EXPECT_FALSE(library->renameModel(QStringLiteral("A"), name));
        EXPECT_EQ(library->modelNames(), (QStringList{"A", "NG"}));
        EXPECT_EQ(rowNames(), QStringList{"A"});
        // Checked inside the loop, so a stray file is reported with the name that caused it.
        EXPECT_EQ(files(), before);
    }
}

TEST_F(ModelManagerTest, StoredNamesThatReachOutsideTheirFolderStayButTouchNoFile)
{
    // Sentinels beside the library, in a sibling model's folder and its display picture.
    addStoredModel(QStringLiteral("A"), 1);
    addDisplayPicture(appDir, QStringLiteral("A"));
    appDir.writeFile(QStringLiteral("sentinel.txt"), "beside pattern");
    appDir.writeFile(QStringLiteral("pattern/keep.png"), "inside pattern");
    // Joined to pattern/template these reach other places: ".." is pattern, "../.." the
    // application directory, "A/." A's own folder, "../Models/A" a place beside A's display
    // picture, and the empty name the template folder itself.
    const QStringList hostile = {QStringLiteral(".."), QStringLiteral("../.."), QStringLiteral("A/.."),
                                 QStringLiteral("A/."), QStringLiteral("../Models/A"), QStringLiteral("../../sentinel.txt"),
                                 QString()};
    for (const QString &name : hostile)
        addRow(appDir, row(name));
    // The folders that a start would make already exist, so this snapshot can be taken before the
    // start and must still match after it.
    const QStringList before = files();

    const ModelLibLogCapture log;
    const auto library = start();
    EXPECT_EQ(files(), before) << "the start wrote or read into a hostile folder";
    for (const QString &name : hostile) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(library->getModel(name), nullptr);
        // For ".." the folder would be pattern, which holds keep.png; a count of 0 shows that it
        // was not read as a model picture.
        EXPECT_EQ(library->getModel(name)->templateCount(), 0);
        EXPECT_TRUE(log.contains({name, QStringLiteral("left alone")}));

        // Such a model cannot be renamed, not even to a good name, since that would mean moving
        // the folder its old name points to.
        EXPECT_FALSE(library->renameModel(name, QStringLiteral("B")));
        EXPECT_NE(library->getModel(name), nullptr);
        EXPECT_EQ(library->getModel(QStringLiteral("B")), nullptr);
        // Deleting succeeds, but removes just the row and the entry. With "A/.." a removal on disk
        // would have taken the whole template folder.
        EXPECT_TRUE(library->deleteModel(name));
        EXPECT_EQ(library->getModel(name), nullptr);
        EXPECT_FALSE(rowNames().contains(name));
        EXPECT_EQ(files(), before);
    }
    // A's folder was within reach of several of the names, yet its entry is as it was loaded.
    EXPECT_EQ(library->getModel(QStringLiteral("A"))->templateCount(), 1);
}

TEST_F(ModelManagerTest, ARenameMovesRowFolderPictureAndOptionsAndBackAgain)
{
    addStoredModel(QStringLiteral("A"), 2, 5, 400);
    addDisplayPicture(appDir, QStringLiteral("A"));
    addStoredModel(QStringLiteral("C"), 1, 6);
    writeOptions({{"A", QJsonObject{{"channel", 3}, {"detect", true}, {"addTrain", false}}}});
    // The options file is left out because a rename writes to it; the rest of the tree must return
    // to this state after renaming there and back.
    const QStringList initialTree = files({QStringLiteral("user/model.json")});
    // The uid tells an updated row from one that was deleted and inserted anew.
    const QVariant uid = probe().value(QStringLiteral("select uid from modelTable where model = 'A'"));
    const QByteArray picture = appDir.readFile(displayPictureOf(QStringLiteral("A")));

    {
        const auto library = start();
        WheelModel *entry = library->getModel(QStringLiteral("A"));
        ASSERT_TRUE(library->renameModel(QStringLiteral("A"), QStringLiteral("B")));

        EXPECT_EQ(library->modelNames(), (QStringList{"B", "C", "NG"}));
        // The same object moves to the new key, so pointers held from before the rename stay
        // valid.
        EXPECT_EQ(library->getModel(QStringLiteral("B")), entry);
        EXPECT_EQ(entry->getName(), QStringLiteral("B"));
        EXPECT_EQ(entry->getPicPath(), QStringLiteral(R"(\pattern\Models\B.jpg)"));
        EXPECT_EQ(probe().rows(QStringLiteral("select uid, model, diameter, picpath from modelTable where model <> 'C'")),
                  (QList<QVariantList>{{uid, "B", 400, QStringLiteral(R"(\pattern\Models\B.jpg)")}}));
        EXPECT_FALSE(exists(folderOf(QStringLiteral("A"))));
        EXPECT_TRUE(exists(modelFileOf(QStringLiteral("B"))));
        EXPECT_FALSE(exists(displayPictureOf(QStringLiteral("A"))));
        EXPECT_EQ(appDir.readFile(displayPictureOf(QStringLiteral("B"))), picture);
        // The options are copied to the new name and the old object stays in the file.
        EXPECT_EQ(options().value("B"), options().value("A"));
        ASSERT_EQ(entry->templateCount(), 2);
        // The entry's pictures must point into the new folder, as the old one no longer exists.
        // The trailing slash keeps a folder such as "B2" from passing.
        for (const TemplateItem &item : entry->getTemplateSet()->items())
            EXPECT_TRUE(item.path.startsWith(appDir.filePath(folderOf(QStringLiteral("B")) + "/"))) << item.path.toStdString();
    }

    // If the next start had to train, it would write the model file again and change this time.
    const QDateTime modelFileAt = modifiedAt(appDir, modelFileOf(QStringLiteral("B")));
    const auto library = start();
    const WheelModel *renamed = library->getModel(QStringLiteral("B"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->templateCount(), 2);
    EXPECT_EQ(renamed->getChannel(), 3);
    EXPECT_EQ(modifiedAt(appDir, modelFileOf(QStringLiteral("B"))), modelFileAt);

    ASSERT_TRUE(library->renameModel(QStringLiteral("B"), QStringLiteral("A")));
    // The row has been renamed twice and still has its first uid.
    EXPECT_EQ(probe().value(QStringLiteral("select uid from modelTable where model = 'A'")), uid);
    // Back where it began, but for the options object the first rename left under B.
    EXPECT_EQ(files({QStringLiteral("user/model.json")}), initialTree);
    EXPECT_EQ(options().keys(), (QStringList{"A", "B"}));
}

TEST_F(ModelManagerTest, ABlockedRenameReturnsFalseAndLeavesEverythingAsItWas)
{
    struct Case
    {
        const char *description;
        // Puts the obstacle in place; it runs after the library has started, so it affects the
        // rename and not the loading.
        std::function<void(const TempAppDir &)> block;
    };
    const Case cases[] = {
        {"a file where the new folder goes",
         [](const TempAppDir &dir) { dir.writeFile(folderOf(QStringLiteral("B")), "in the way"); }},
        {"a dangling link where the new picture goes",
         [](const TempAppDir &dir) {
             // exists() reports nothing for a dangling link, although the name is taken, so this
             // case needs more than a plain existence check to be noticed.
             QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(displayPictureOf(QStringLiteral("B"))));
         }},
        {"an options file that cannot be written",
         [](const TempAppDir &dir) { dir.makeDir(QStringLiteral("user/model.json")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        // Each case gets a fresh directory, so one obstacle cannot cause the next case's refusal.
        TempAppDir dir;
        dir.makeDir(QStringLiteral("user"));
        addRow(dir, row(QStringLiteral("A"), 7));
        addPictures(dir, QStringLiteral("A"), 1, 5);
        addModelFile(dir, QStringLiteral("A"));
        addDisplayPicture(dir, QStringLiteral("A"));
        ModelManager library(dir.path());
        ASSERT_TRUE(library.initModels());
        c.block(dir);
        // Taken after the obstacle is placed: the obstacle itself has to survive the refused
        // rename too.
        const QStringList before = treeSnapshot(dir.path(), {QStringLiteral("pattern/modelTemplate.db")});

        EXPECT_FALSE(library.renameModel(QStringLiteral("A"), QStringLiteral("B")));
        // Whatever the rename had already moved when it met the obstacle must be back in place, on
        // disk here and in the entry and the row below.
        EXPECT_EQ(treeSnapshot(dir.path(), {QStringLiteral("pattern/modelTemplate.db")}), before);
        EXPECT_EQ(library.modelNames(), (QStringList{"A", "NG"}));
        EXPECT_EQ(library.getModel(QStringLiteral("A"))->getName(), QStringLiteral("A"));
        EXPECT_EQ(library.getModel(QStringLiteral("A"))->getPicPath(), QStringLiteral(R"(\pattern\Models\A.jpg)"));
        EXPECT_EQ(SqliteProbe(tableFile(dir)).rows(QStringLiteral("select model from modelTable")),
                  (QList<QVariantList>{{"A"}}));
    }
}

TEST_F(ModelManagerTest, RenameRefusesTakenAndUnknownNames)
{
    addStoredModel(QStringLiteral("A"), 1);
    addStoredModel(QStringLiteral("B"), 1);
    const auto library = start();
    const QStringList before = files();
    EXPECT_FALSE(library->renameModel(QStringLiteral("A"), QStringLiteral("B")));
    // A name counts as taken even when it is the model's own, so renaming to the same name returns
    // false.
    EXPECT_FALSE(library->renameModel(QStringLiteral("A"), QStringLiteral("A")));
    EXPECT_FALSE(library->renameModel(QStringLiteral("X"), QStringLiteral("Y")));
    EXPECT_EQ(library->modelNames(), (QStringList{"A", "B", "NG"}));
    EXPECT_EQ(files(), before);
}

TEST_F(ModelManagerTest, RenamingTheNoModelEntryGivesItARow)
{
    const auto library = start();
    // The built-in entry has no row to update, so the rename has to insert one under the new name.
    ASSERT_TRUE(library->renameModel(QStringLiteral("NG"), QStringLiteral("spare")));
    EXPECT_EQ(rowNames(), QStringList{"spare"});
    // With no row of that name, a new start makes the built-in "NG" again, beside the renamed
    // entry.
    EXPECT_EQ(start()->modelNames(), (QStringList{"NG", "spare"}));
}

TEST_F(ModelManagerTest, DeleteRemovesOnlyTheModelsOwnFolderPictureRowAndEntry)
{
    addStoredModel(QStringLiteral("A"), 2);
    addDisplayPicture(appDir, QStringLiteral("A"));
    // "AB" begins with "A", so a delete that matched by prefix would also take this model's files
    // or row.
    addStoredModel(QStringLiteral("AB"), 1);
    addDisplayPicture(appDir, QStringLiteral("AB"));
    writeOptions({{"A", QJsonObject{{"channel", 1}}}});
    const auto library = start();

    EXPECT_TRUE(library->deleteModel(QStringLiteral("A")));
    EXPECT_EQ(library->modelNames(), (QStringList{"AB", "NG"}));
    EXPECT_EQ(rowNames(), QStringList{"AB"});
    EXPECT_FALSE(exists(folderOf(QStringLiteral("A"))));
    EXPECT_FALSE(exists(displayPictureOf(QStringLiteral("A"))));
    EXPECT_TRUE(exists(modelFileOf(QStringLiteral("AB"))));
    EXPECT_TRUE(exists(displayPictureOf(QStringLiteral("AB"))));
    // Deleting leaves the model's options in the file.
    EXPECT_TRUE(options().contains("A"));

    EXPECT_TRUE(library->deleteModel(QStringLiteral("AB")));
    EXPECT_TRUE(QFileInfo(appDir.filePath(QStringLiteral("pattern/template"))).isDir())
        << "the emptied template folder stays";
}

TEST_F(ModelManagerTest, DeleteOfANameOutsideTheLibraryStillClearsItsRowFolderAndPicture)
{
    addRow(appDir, row(QStringLiteral("ghost")));
    const auto library = start();
    // take() removes the entry from the map and passes it to the caller, who must delete it. The
    // row remains, so the table and the map now disagree about the name.
    delete library->models()->take(QStringLiteral("ghost"));
    // Written after the start, so the library has not read these files and must find them by name
    // when deleting.
    addPictures(appDir, QStringLiteral("ghost"), 1, 5);
    addDisplayPicture(appDir, QStringLiteral("ghost"));

    EXPECT_TRUE(library->deleteModel(QStringLiteral("ghost")));
    EXPECT_TRUE(rowNames().isEmpty());
    EXPECT_FALSE(exists(folderOf(QStringLiteral("ghost"))));
    EXPECT_FALSE(exists(displayPictureOf(QStringLiteral("ghost"))));
}

TEST_F(ModelManagerTest, DeletingAModelWhoseFolderIsALinkRemovesOnlyTheLink)
{
    addRow(appDir, row(QStringLiteral("A")));
    appDir.writeFile(QStringLiteral("elsewhere/keep.png"), "outside the library");
    appDir.makeDir(QStringLiteral("pattern/template"));
    // The model's folder is a link to a folder outside the library, and the model file written
    // next lands there through it.
    ASSERT_TRUE(QFile::link(appDir.filePath(QStringLiteral("elsewhere")), appDir.filePath(folderOf(QStringLiteral("A")))));
    addModelFile(appDir, QStringLiteral("A"));
    const auto library = start();

    EXPECT_TRUE(library->deleteModel(QStringLiteral("A")));
    // exists() also counts dangling links, so this shows that the link itself is gone.
    EXPECT_FALSE(exists(folderOf(QStringLiteral("A"))));
    // A recursive delete that followed the link would have removed this file.
    EXPECT_TRUE(exists(QStringLiteral("elsewhere/keep.png")));
}

TEST_F(ModelManagerTest, AddTakesAnEntryWithItsRowAndRefusesNullAndTakenNames)
{
    const auto library = start();
    WheelModel *entry = library->newModel();
    entry->setName(QStringLiteral("W1"));
    entry->setDiameter(17.5);
    entry->setRotate(6);
    ASSERT_TRUE(library->addModel(entry));
    // On success the library keeps this very object and owns it, so the test does not delete it.
    EXPECT_EQ(library->getModel(QStringLiteral("W1")), entry);
    EXPECT_EQ(probe().rows(QStringLiteral("select model, diameter, rotate from modelTable")),
              (QList<QVariantList>{{"W1", 17.5, 6}}));
    // Adding makes a row and an entry; it does not make a folder.
    EXPECT_FALSE(exists(folderOf(QStringLiteral("W1"))));

    // The twin is refused and therefore stays with the test. The first entry and its single row
    // must not be replaced by it.
    std::unique_ptr<WheelModel> twin(library->newModel());
    twin->setName(QStringLiteral("W1"));
    EXPECT_FALSE(library->addModel(twin.get()));
    EXPECT_FALSE(library->addModel(nullptr));
    EXPECT_EQ(library->getModel(QStringLiteral("W1")), entry);
    EXPECT_EQ(rowNames(), QStringList{"W1"});
}

TEST_F(ModelManagerTest, SaveModelParamWritesOneModelsOptionsAndKeepsTheOthers)
{
    addStoredModel(QStringLiteral("A"), 0);
    writeOptions({{"other", QJsonObject{{"channel", 5}}}});
    const auto library = start();
    // Changes the entry in memory; the options file gets the value when saveModelParam() runs.
    library->getModel(QStringLiteral("A"))->setChannel(4);

    EXPECT_TRUE(library->saveModelParam(QStringLiteral("A")));
    // All three options are written, including the two at their defaults, and the object of a name
    // the library does not know is kept.
    EXPECT_EQ(options(), (QJsonObject{{"other", QJsonObject{{"channel", 5}}},
                                      {"A", QJsonObject{{"channel", 4}, {"detect", false}, {"addTrain", true}}}}));
    EXPECT_FALSE(library->saveModelParam(QStringLiteral("missing")));

    // Without its folder the file cannot be written: the call reports false and does not quietly
    // succeed.
    ASSERT_TRUE(QDir(appDir.filePath(QStringLiteral("user"))).removeRecursively());
    EXPECT_FALSE(library->saveModelParam(QStringLiteral("A")));
}

TEST_F(ModelManagerTest, UpdateModelInDBWorksFromATrainingThread)
{
    addStoredModel(QStringLiteral("A"), 0);
    const auto library = start();
    WheelModel *entry = library->getModel(QStringLiteral("A"));
    // The values are set before the worker starts and the result is read after it has ended, so
    // the two threads do not touch them at the same time.
    entry->setDiameter(33.25);
    entry->setPicPath(QStringLiteral(R"(\pattern\Models\A.jpg)"));

    bool updated = false;
    // The fixture's message guard watches this call: Qt complains when a database connection is
    // used on a thread other than the one that opened it.
    std::unique_ptr<QThread> worker(QThread::create([&] { updated = library->updateModelInDB(QStringLiteral("A")); }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_TRUE(updated);
    EXPECT_EQ(probe().value(QStringLiteral("select diameter from modelTable where model = 'A'")).toDouble(), 33.25);
    EXPECT_FALSE(library->updateModelInDB(QStringLiteral("missing")));
}

TEST_F(ModelManagerTest, TheMapChangesOnlyOnItsOwnThreadAndWhileNoHoldIsOn)
{
    addStoredModel(QStringLiteral("A"), 1);
    const auto library = start();
    const QStringList before = files();
    // Adds up the successes of the four kinds of change, so 0 means that each was refused. It must
    // run only where refusal is expected, because an accepted entry would be owned twice.
    const auto attempts = [&] {
        std::unique_ptr<WheelModel> entry(library->newModel());
        entry->setName(QStringLiteral("N"));
        return int(library->addModel(entry.get())) + int(library->addModelByName(QStringLiteral("M")))
               + int(library->renameModel(QStringLiteral("A"), QStringLiteral("B")))
               + int(library->deleteModel(QStringLiteral("A")));
    };

    // Starting at -1 tells a worker that never ran from one whose changes were all refused.
    int succeededElsewhere = -1;
    std::unique_ptr<QThread> worker(QThread::create([&] { succeededElsewhere = attempts(); }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_EQ(succeededElsewhere, 0);

    library->holdChanges();
    library->holdChanges();
    // Holds are counted: two taken and one released leave one, so changes are still refused.
    library->releaseChanges();
    EXPECT_TRUE(library->changesHeld());
    EXPECT_EQ(attempts(), 0);
    EXPECT_EQ(library->modelNames(), (QStringList{"A", "NG"}));
    EXPECT_EQ(files(), before);

    library->releaseChanges();
    EXPECT_FALSE(library->changesHeld());
    // Shows that the refusals came from the hold, as the same rename now goes through.
    EXPECT_TRUE(library->renameModel(QStringLiteral("A"), QStringLiteral("B")));
}

// A worker holds the library while the GUI thread keeps renaming: no rename may slip in
// between the hold check and the change.
TEST_F(ModelManagerTest, AWorkersHoldKeepsTheNamesStillWhileTheGuiThreadRenames)
{
    addStoredModel(QStringLiteral("A"), 1);
    const auto library = start();
    // Shared by both threads while they run, hence atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> holds{0};
    std::atomic<int> changedUnderHold{0};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        while (!stop) {
            library->holdChanges();
            const QStringList names = library->modelNames();
            // Keeps the hold on long enough for a rename to fall inside it; the names must read
            // the same before and after the pause.
            QThread::usleep(300);
            if (library->modelNames() != names)
                ++changedUnderHold;
            library->releaseChanges();
            ++holds;
            QThread::usleep(300);
        }
    }));
    worker->start();

    int renames = 0;
    QElapsedTimer clock;
    clock.start();
    // Runs until both sides have done 20 rounds, with a limit of 60 seconds so that a blocked
    // thread fails the test instead of hanging it.
    while ((renames < 20 || holds < 20) && clock.elapsed() < 60000) {
        // This only saves pointless attempts. The worker may take its hold right after the check,
        // and then renameModel() itself has to refuse.
        if (library->changesHeld()) {
            QThread::usleep(100);
            continue;
        }
        // The current name is looked up each round, not assumed to alternate, because a refused
        // rename leaves it as it was. A refusal adds 0 to the count.
        const bool atA = library->getModel(QStringLiteral("A")) != nullptr;
        renames += int(library->renameModel(atA ? QStringLiteral("A") : QStringLiteral("B"),
                                            atA ? QStringLiteral("B") : QStringLiteral("A")));
        QThread::usleep(500);  // the worker's next hold gets its turn
    }
    stop = true;
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_EQ(changedUnderHold, 0);
    // The lower limits keep the test from passing when one side hardly ran and the two never met.
    EXPECT_GE(renames, 20);
    EXPECT_GE(holds, 20);
}

TEST_F(ModelManagerTest, AHoldTakenOnOneThreadIsReleasedOnAnother)
{
    addStoredModel(QStringLiteral("A"), 1);
    const auto library = start();
    library->holdChanges();
    EXPECT_FALSE(library->renameModel(QStringLiteral("A"), QStringLiteral("B")));
    // The hold belongs to the library and not to the thread that took it, so a worker may release
    // what the GUI thread began.
    std::unique_ptr<QThread> worker(QThread::create([&] { library->releaseChanges(); }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_FALSE(library->changesHeld());
    EXPECT_TRUE(library->renameModel(QStringLiteral("A"), QStringLiteral("B")));
}

TEST_F(ModelManagerTest, NameListsAndTrainingPicturesFollowTheKeyOrderAndTheTrainingFlag)
{
    addStoredModel(QStringLiteral("a"), 2, 5);
    addStoredModel(QStringLiteral("B"), 1, 6);
    addStoredModel(QStringLiteral("C"), 2, 7);
    addStoredModel(QStringLiteral("empty"), 0);
    // C is taken out of training but keeps its pictures; "a" is the one stored model with
    // detection on.
    writeOptions({{"C", QJsonObject{{"addTrain", false}}}, {"a", QJsonObject{{"detect", true}}}});
    const auto library = start();

    EXPECT_EQ(library->modelNames(), (QStringList{"B", "C", "NG", "a", "empty"}));
    // The list follows the training flag and not the pictures: "NG" and "empty" have none and are
    // still listed.
    EXPECT_EQ(library->trainedModelNames(), (QStringList{"B", "NG", "a", "empty"}));
    EXPECT_EQ(library->templateSet(QStringLiteral("C"))->count(), 2);
    // With the training flag off the result is null, although templateSet() has just returned C's
    // two pictures.
    EXPECT_EQ(library->trainTemplateSet(QStringLiteral("C")), nullptr);
    EXPECT_EQ(library->templateSet(QStringLiteral("missing")), nullptr);

    EXPECT_EQ(library->trainImagesByModel().keys(), (QStringList{"B", "NG", "a", "empty"}));
    EXPECT_EQ(library->trainImagesByModel().value("a").size(), 2u);
    const QMap<QString, cv::Mat> firsts = library->firstImagesExcept(QStringLiteral("a"));
    // "a" is excluded by the call, C by its flag, and "NG" and "empty" have no first picture to
    // give, which leaves B.
    EXPECT_EQ(firsts.keys(), QStringList{"B"});
    // The same data pointer means that the matrix shares its pixels with the stored picture, so
    // writing into it would change the library's own.
    EXPECT_EQ(firsts.value("B").data, library->templateSet(QStringLiteral("B"))->images().front().data);
    // Without B only "a" has pictures for training, so there is one first picture and, in the next
    // check, two in all.
    EXPECT_EQ(library->firstImagesExceptList(QStringLiteral("B")).size(), 1u);
    EXPECT_EQ(library->allImagesExcept(QStringLiteral("B")).size(), 2u);

    // The result follows the order asked for, not the key order, and keeps a place for each name.
    // An untrained or unknown name gives an empty sample, so indexes match the request.
    const QVector<ModelSamples> samples
        = library->samplesOf({QStringLiteral("C"), QStringLiteral("missing"), QStringLiteral("a")});
    ASSERT_EQ(samples.size(), 3);
    EXPECT_TRUE(samples[0].images.empty());
    EXPECT_TRUE(samples[1].images.empty());
    EXPECT_EQ(samples[1].diameter, 0.0);
    EXPECT_EQ(samples[2].images.size(), 2u);

    EXPECT_EQ(library->detectedModelNames(), (QStringList{"NG", "a"}));
    EXPECT_EQ(library->undetectedModelNames(), (QStringList{"B", "C", "empty"}));
    // Toggling flips each entry on its own: "NG" and "a" go off, the other three come on.
    EXPECT_TRUE(library->toggleDetectAll());
    EXPECT_EQ(library->detectedModels().keys(), (QStringList{"B", "C", "empty"}));
    // Unlike the toggle, this sets one value for all, whatever each had before.
    EXPECT_TRUE(library->setDetectAll(true));
    EXPECT_EQ(library->undetectedModelNames(), QStringList());
}

TEST_F(ModelManagerTest, CountsResetAndAllOptionsAreSavedInOneWrite)
{
    addStoredModel(QStringLiteral("A"), 0);
    const auto library = start();
    library->getModel(QStringLiteral("A"))->addCount(3);
    // The built-in entry counts as well and must be reset with the others.
    library->getModel(QStringLiteral("NG"))->addCount(1);
    EXPECT_TRUE(library->resetCounts());
    EXPECT_EQ(library->getModel(QStringLiteral("A"))->getCount(), 0);
    EXPECT_EQ(library->getModel(QStringLiteral("NG"))->getCount(), 0);

    EXPECT_TRUE(library->saveAllModelParams());
    // The built-in entry's options are saved too, although it has no row in the table.
    EXPECT_EQ(options().keys(), (QStringList{"A", "NG"}));
    EXPECT_EQ(library->picPathOf(QStringLiteral("A")), QStringLiteral(R"(\pattern\Models\A.jpg)"));
    EXPECT_TRUE(library->picPathOf(QStringLiteral("missing")).isEmpty());
}

} // namespace
