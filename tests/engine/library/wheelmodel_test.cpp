/*
 * Tests one wheel entry: its default values, its JSON options, the state derived from its
 * comparison model, and how loadCompareModel chooses between loading a model file and training a
 * new one. A counting comparison model is put in place of the entry's own, so the tests can see
 * which of load, train and save ran while real files are still read and written. The loading tests
 * call addTemplates before loadCompareModel where training needs pictures, because the entry
 * trains from the pictures it already holds.
 */
#include "wheelmodel.h"

#include "imagecomparemodel.h"
#include "templateimageset.h"

#include "modellibfixture.h"

#include "hxapppaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace LibraryFiles;

// A comparison model that counts its trainings, loads and saves. Training is not run:
// what is tested is when the entry trains, not what training makes.
class CountingCompareModel : public ImageCompareModel
{
public:
    // The base class is not called, so training leaves the base image as it was. A test can
    // therefore see whether the entry cleared the old one beforehand.
    void train(const std::vector<cv::Mat> &samples) override
    {
        ++trainings;
        trainedPictures = int(samples.size());
    }
    // The real load still runs, because the entry's next step depends on whether the file can be
    // read. Failed loads are counted too.
    bool load(std::string path) override
    {
        ++loads;
        return ImageCompareModel::load(path);
    }
    bool save(std::string path) override
    {
        ++saves;
        return ImageCompareModel::save(path);
    }
    // Replaces the measured distance so that a test can set up each model state directly.
    double getTrueSampleDisMax() const override { return trueMax; }
    double getTrueSampleDisMean() const override { return trueMean; }
    // Loads, trainings and saves so far.
    std::array<int, 3> calls() const { return {loads, trainings, saves}; }

    int trainings = 0;
    int trainedPictures = 0;
    int loads = 0;
    int saves = 0;
    // DBL_MIN is the smallest positive normal double, not the most negative one.
    double trueMax = DBL_MIN;
    double trueMean = -1.0;  // never measured
};

// An entry named `name` whose comparison model counts.
struct CountedEntry
{
    explicit CountedEntry(const QString &name)
    {
        entry.setName(name);
        // Takes over the model the entry was built with and frees it at the end of this
        // constructor, after the counting model has replaced it.
        std::unique_ptr<ICompareModel> original(entry.getCompareModel());
        entry.setCompareModel(counted);
    }
    WheelModel entry;
    // Members are initialised before the constructor body runs, so this pointer is already set
    // when the body passes it to the entry.
    CountingCompareModel *counted = new CountingCompareModel;
};

class WheelModelTest : public AppDirTest
{
protected:
    QString library() const { return appDir.filePath(QStringLiteral("pattern")); }
};

TEST_F(WheelModelTest, ANewEntryHoldsTheDefaultsAndAnUntrainedComparisonModel)
{
    const WheelModel entry;
    EXPECT_TRUE(entry.getName().isEmpty());
    EXPECT_EQ(entry.getDiameter(), 0.0);
    EXPECT_EQ(entry.getHeight(), 0.0);
    EXPECT_EQ(entry.getChannel(), 0);
    EXPECT_TRUE(entry.isAddTrain());
    EXPECT_FALSE(entry.isDetect());
    EXPECT_EQ(entry.getCount(), 0);
    EXPECT_TRUE(entry.getPicPath().isEmpty());
    EXPECT_EQ(entry.getRotate(), 0);
    ASSERT_NE(entry.getCompareModel(), nullptr);
    EXPECT_TRUE(entry.getCompareModel()->getBaseImage().empty());
    ASSERT_NE(entry.getTemplateSet(), nullptr);
    EXPECT_EQ(entry.templateCount(), 0);
    EXPECT_EQ(entry.modelState(), 1);
}

TEST_F(WheelModelTest, TheSpokeCountLivesInTheComparisonModel)
{
    WheelModel entry;
    entry.setRotate(7);
    EXPECT_EQ(entry.getCompareModel()->getRepeatNum(), 7);
    // getRotate reads the comparison model at the time of the call, so a 9 set there directly
    // replaces the 7 set through the entry.
    entry.getCompareModel()->setRepeatNum(9);
    EXPECT_EQ(entry.getRotate(), 9);
    entry.setStoredRotate(3);  // a table value does not reach the comparison model
    EXPECT_EQ(entry.getRotate(), 9);
}

TEST_F(WheelModelTest, CountsAddUpUntilReset)
{
    WheelModel entry;
    // The new total is returned, not the amount added: 0 + 1 = 1, then 1 + 4 = 5.
    EXPECT_EQ(entry.addCount(1), 1);
    EXPECT_EQ(entry.addCount(4), 5);
    entry.resetCount();
    EXPECT_EQ(entry.getCount(), 0);
}

TEST_F(WheelModelTest, ReadJsonTakesTheModelsOwnObjectWithDefaultsForMissingKeys)
{
    struct Case
    {
        const char *description;
        QJsonObject options;
        int channel;
        bool detect;
        bool addTrain;
    };
    const QJsonObject full{{"channel", 3}, {"detect", true}, {"addTrain", false}};
    // Without a filled object under the model's name, the entry keeps its values. Once that object
    // has a key, the missing ones fall back to defaults: with only "detect", the channel goes from
    // 2 to 0 and addTrain from false to true.
    const Case cases[] = {
        {"no object of the model", QJsonObject{{"other", full}}, 2, true, false},
        {"an empty object", QJsonObject{{"A", QJsonObject()}}, 2, true, false},
        {"a value that is no object", QJsonObject{{"A", 5}}, 2, true, false},
        {"only detect", QJsonObject{{"A", QJsonObject{{"detect", false}}}}, 0, false, true},
        {"every key", QJsonObject{{"A", full}}, 3, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        WheelModel entry;
        entry.setName(QStringLiteral("A"));
        // These values differ from the defaults 0, false and true, so a value left alone can be
        // told from one that was reset.
        entry.setChannel(2);
        entry.setDetect(true);
        entry.setAddTrain(false);
        entry.readJson(c.options);
        EXPECT_EQ(entry.getChannel(), c.channel);
        EXPECT_EQ(entry.isDetect(), c.detect);
        EXPECT_EQ(entry.isAddTrain(), c.addTrain);
    }
}

TEST_F(WheelModelTest, WriteJsonReplacesOnlyTheModelsObjectWithExactlyThreeKeys)
{
    WheelModel entry;
    entry.setName(QStringLiteral("A"));
    entry.setChannel(4);
    entry.setDetect(true);
    // The stale key must vanish, since the model's object is replaced and not merged, while B's
    // object stays as it is.
    QJsonObject options{{"A", QJsonObject{{"stale", 1}}}, {"B", QJsonObject{{"channel", 9}}}};
    entry.writeJson(options);
    EXPECT_EQ(options.value("A").toObject(), (QJsonObject{{"channel", 4}, {"detect", true}, {"addTrain", true}}));
    EXPECT_EQ(options.value("B").toObject(), (QJsonObject{{"channel", 9}}));
}

TEST_F(WheelModelTest, ModelStateTellsUntrainedSeparatingAndNotSeparatingModelsApart)
{
    struct Case
    {
        const char *description;
        bool trained;
        double trueMean;
        double trueMax;
        double falseMin;
        int state;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // State 1 means no base image or no valid mean; 0 means the largest true distance does not
    // exceed the smallest false one; 2 is the rest. So 2.0 against 2.0 gives 0, and 3.0 against
    // 2.0 gives 2. Comparisons with NaN are false, so a NaN mean must end in state 1 and a NaN
    // distance in state 2, never in 0.
    const Case cases[] = {
        {"untrained", false, 0.5, 1.0, 2.0, 1},
        {"trained, never calibrated", true, -1.0, 1.0, 2.0, 1},
        {"a NaN mean", true, nan, 1.0, 2.0, 1},
        {"own pictures closer", true, 0.5, 1.0, 2.0, 0},
        {"equal distances", true, 0.5, 2.0, 2.0, 0},
        {"a foreign picture closer", true, 0.5, 3.0, 2.0, 2},
        {"false samples not computed", true, 0.5, 1.0, -1.0, 2},
        {"a NaN maximum", true, 0.5, nan, 2.0, 2},
        {"a NaN minimum", true, 0.5, 1.0, nan, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        CountedEntry counted(QStringLiteral("A"));
        // A base image that is not empty is what makes the model count as trained.
        if (c.trained)
            counted.counted->setBaseImage(cv::Mat(8, 8, CV_32F, cv::Scalar(1)));
        counted.counted->trueMean = c.trueMean;
        counted.counted->trueMax = c.trueMax;
        counted.counted->setFalseSampleMinDis(c.falseMin);
        EXPECT_EQ(counted.entry.modelState(), c.state);
    }
}

TEST_F(WheelModelTest, AMissingModelFileIsTrainedFromAllPicturesAndSavedThenLoadedNextTime)
{
    addPictures(appDir, QStringLiteral("A"), 3, 5);
    {
        CountedEntry first(QStringLiteral("A"));
        first.entry.addTemplates(library());
        EXPECT_TRUE(first.entry.loadCompareModel(library()));
        // No load is tried when the file is missing: zero loads, one training, one save.
        EXPECT_EQ(first.counted->calls(), (std::array<int, 3>{0, 1, 1}));
        EXPECT_EQ(first.counted->trainedPictures, 3);
    }
    ASSERT_TRUE(QFile::exists(appDir.filePath(modelFileOf(QStringLiteral("A")))));
    const QByteArray written = appDir.readFile(modelFileOf(QStringLiteral("A")));
    // The time is kept along with the bytes, because saving the same model again could write
    // identical content.
    const QDateTime writtenAt = modifiedAt(appDir, modelFileOf(QStringLiteral("A")));

    CountedEntry second(QStringLiteral("A"));
    second.entry.addTemplates(library());
    EXPECT_TRUE(second.entry.loadCompareModel(library()));
    EXPECT_EQ(second.counted->calls(), (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(appDir.readFile(modelFileOf(QStringLiteral("A"))), written);
    EXPECT_EQ(modifiedAt(appDir, modelFileOf(QStringLiteral("A"))), writtenAt);
}

TEST_F(WheelModelTest, AModelFileThatDoesNotLoadIsKeptAsBadAndTheModelTrainedAgain)
{
    addPictures(appDir, QStringLiteral("A"), 2, 5);
    addModelFile(appDir, QStringLiteral("A"));
    const QByteArray whole = appDir.readFile(modelFileOf(QStringLiteral("A")));
    // Half of a real model file stands for a write that was cut off.
    const QByteArray truncated = whole.left(whole.size() / 2);
    appDir.writeFile(modelFileOf(QStringLiteral("A")), truncated);
    // An older .bad file is in the way on purpose: QFile::rename does not overwrite an existing
    // target, so the newly damaged file must still manage to take its place.
    appDir.writeFile(modelFileOf(QStringLiteral("A")) + QStringLiteral(".bad"), "an older bad file");

    CountedEntry counted(QStringLiteral("A"));
    // Values from earlier use, all different from those of a new model, so that a leftover would
    // show in the checks below.
    counted.counted->setName("old");
    counted.counted->setDisThre(5.0);
    counted.counted->setRepeatNum(9);
    counted.counted->setBaseImage(cv::Mat(8, 8, CV_32F, cv::Scalar(1)));
    counted.entry.addTemplates(library());
    // Must exist before the load, or it would miss the message about the file that was set aside.
    const ModelLibLogCapture log;
    EXPECT_TRUE(counted.entry.loadCompareModel(library()));

    EXPECT_EQ(counted.counted->trainings, 1);
    EXPECT_EQ(counted.counted->trainedPictures, 2);
    // Trained from the values of a new model, in the same object: none of the old ones is left.
    EXPECT_EQ(counted.entry.getCompareModel(), counted.counted);
    EXPECT_EQ(counted.counted->getName(), "unnamed");
    EXPECT_EQ(counted.counted->getDisThre(), DBL_MAX);
    EXPECT_EQ(counted.counted->getRepeatNum(), 0);
    EXPECT_TRUE(counted.counted->getBaseImage().empty());
    EXPECT_EQ(appDir.readFile(modelFileOf(QStringLiteral("A")) + QStringLiteral(".bad")), truncated);
    // A plain model reads the file again, which shows that the replacement on disk is whole.
    ImageCompareModel reread;
    EXPECT_TRUE(reread.load(hxAppPaths::toCvPath(appDir.filePath(modelFileOf(QStringLiteral("A"))))));
    EXPECT_TRUE(log.contains({QStringLiteral("A"), QStringLiteral("model.yml.bad")}));
}

TEST_F(WheelModelTest, WithoutAFolderOrWithAHostileNameNothingIsTrainedOrWritten)
{
    // For the name "..", the path template/../model.yml leads to this very file, so a write that
    // followed the name would change the snapshot. NG is a valid name, but it has no folder.
    appDir.writeFile(QStringLiteral("pattern/model.yml"), "sentinel");
    for (const QString &name : {QStringLiteral("NG"), QStringLiteral(".."), QStringLiteral("../x")}) {
        SCOPED_TRACE(name.toStdString());
        CountedEntry counted(name);
        const QStringList before = treeSnapshot(appDir.path());
        EXPECT_FALSE(counted.entry.loadCompareModel(library()));
        EXPECT_EQ(counted.counted->calls(), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(treeSnapshot(appDir.path()), before);
    }
}

TEST_F(WheelModelTest, AFolderWithoutPicturesGetsAnUntrainedModelFile)
{
    appDir.makeDir(folderOf(QStringLiteral("A")));
    CountedEntry counted(QStringLiteral("A"));
    // Succeeds without training: with no pictures, the model is saved as it is, and its base image
    // is still empty when read back.
    EXPECT_TRUE(counted.entry.loadCompareModel(library()));
    EXPECT_EQ(counted.counted->trainings, 0);
    ImageCompareModel reread;
    ASSERT_TRUE(reread.load(hxAppPaths::toCvPath(appDir.filePath(modelFileOf(QStringLiteral("A"))))));
    EXPECT_TRUE(reread.getBaseImage().empty());
}

TEST_F(WheelModelTest, AnEntryWithoutAComparisonModelGetsANewOne)
{
    WheelModel entry;
    entry.setName(QStringLiteral("A"));
    // The test takes ownership here, since the entry lets go of the model on the next line without
    // freeing it.
    std::unique_ptr<ICompareModel> original(entry.getCompareModel());
    entry.setCompareModel(nullptr);
    // Without a comparison model the spoke count reads as 0.
    EXPECT_EQ(entry.getRotate(), 0);
    appDir.makeDir(folderOf(QStringLiteral("A")));
    EXPECT_TRUE(entry.loadCompareModel(library()));
    EXPECT_NE(entry.getCompareModel(), nullptr);
}

} // namespace
