/*
 * Checks that ImageCompareModel can be duplicated by detachedCopy and by assignFrom without the
 * two objects sharing or mixing state. One calibrated pair is built per process and copied afresh
 * for each test, so a test's changes do not reach the next. Whole states are compared as the bytes
 * that save writes, while cached distances and snapshot generations are checked through compare
 * and the snapshot calls.
 */
#include "imagecomparemodel.h"

#include "tempappdir.h"
#include "trainedmodels.h"

#include "hxapppaths.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cfloat>
#include <vector>

namespace {

constexpr int kSide = 300;

// Two hub models trained and calibrated against each other, and a held-out picture of each.
struct CalibratedPair
{
    std::vector<std::vector<cv::Mat>> pictures;
    std::vector<std::unique_ptr<ImageCompareModel>> models;
    std::vector<cv::Mat> heldOut;

    CalibratedPair()
    {
        const std::vector<HubModelRecipe> recipes = sixHubModels(kSide);
        for (size_t k : {size_t(0), size_t(1)}) {
            pictures.push_back(hubPictures(recipes[k].params, 3, 40 + k));
            heldOut.push_back(hubPictures(recipes[k].params, 1, 50 + k).front());
        }
        models = trainedAndCalibrated(pictures);
    }
};

// Built on the first call and shared from then on. The const does not reach through the
// unique_ptrs, so a test that changed these models directly would change them for later tests;
// calibrated() hands out copies instead.
const CalibratedPair &calibratedPair()
{
    static const CalibratedPair pair;
    return pair;
}

class ModelCopyTest : public AppDirTest
{
protected:
    // The model's file as save writes it: every stored field.
    QByteArray fileOf(ImageCompareModel &model)
    {
        // The counter gives each save within a test its own name, copy-1.yml and then copy-2.yml,
        // so two states can be compared without one file replacing the other.
        const QString path = appDir.filePath(QStringLiteral("copy-%1.yml").arg(++m_files));
        EXPECT_TRUE(model.save(hxAppPaths::toCvPath(path)));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // A trained, calibrated model of its own, so tests may change it.
    std::unique_ptr<ImageCompareModel> calibrated(size_t k)
    {
        auto model = std::make_unique<ImageCompareModel>();
        model->assignFrom(*calibratedPair().models[k]);
        return model;
    }

private:
    int m_files = 0;
};

TEST_F(ModelCopyTest, DetachedCopyHoldsTheWholeStateAndComparesAlike)
{
    std::unique_ptr<ImageCompareModel> model = calibrated(0);
    // Set after the model was copied from the shared pair, so the new copy can hold 0.625 and 5
    // only by taking them from this model.
    model->setFalseSampleMinDis(0.625);
    model->setRepeatNum(5);
    const std::unique_ptr<ImageCompareModel> copy = model->detachedCopy();
    EXPECT_EQ(fileOf(*copy), fileOf(*model));
    EXPECT_EQ(copy->getDisThre(), model->getDisThre());
    EXPECT_EQ(copy->getFalseSampleMinDis(), 0.625);
    EXPECT_EQ(copy->getRepeatNum(), 5);
    // NORM_INF is the largest difference of any pixel, so 0 means that the masks are equal
    // throughout.
    EXPECT_EQ(cv::norm(copy->getMaskImage(), model->getMaskImage(), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(copy->getInsideMaskImage(), model->getInsideMaskImage(), cv::NORM_INF), 0.0);
    for (const cv::Mat &picture : calibratedPair().heldOut)
        EXPECT_EQ(copy->compare(picture, nullptr, 3, true, 0, 0.0, 0.0), model->compare(picture, nullptr, 3, true, 0, 0.0, 0.0));
}

TEST_F(ModelCopyTest, TrainingTheCopyLeavesTheOriginalAsItWas)
{
    std::unique_ptr<ImageCompareModel> model = calibrated(0);
    const QByteArray before = fileOf(*model);
    const std::unique_ptr<ImageCompareModel> copy = model->detachedCopy();
    copy->train(calibratedPair().pictures[1]);
    copy->computeTrueSampleDis(calibratedPair().pictures[1]);
    copy->setRepeatNum(9);
    // Shows that the training really changed the copy; otherwise the check of the original below
    // would prove nothing.
    EXPECT_NE(fileOf(*copy), before);
    EXPECT_EQ(fileOf(*model), before) << "no picture is shared";
}

TEST_F(ModelCopyTest, AssignmentReplacesTheStateAndForgetsCachedDistances)
{
    std::unique_ptr<ImageCompareModel> model = calibrated(0);
    const std::unique_ptr<ImageCompareModel> other = calibrated(1);
    const cv::Mat &picture = calibratedPair().heldOut[1];
    // With the threshold at the largest double, a picture of hub 1 should get a measured distance
    // from model 0 too. Two rejections would both read DBL_MAX and could not be told apart.
    model->setDisThre(DBL_MAX);
    // The cache must be on before this comparison, so that a distance for the very same picture is
    // waiting when assignFrom replaces the state.
    model->setEnableCache(true);
    const double asModel0 = model->compare(picture, nullptr, 3, true, 0, 0.0, 0.0);
    other->setDisThre(DBL_MAX);
    const double asModel1 = other->compare(picture, nullptr, 3, true, 0, 0.0, 0.0);
    ASSERT_NE(asModel0, asModel1);

    model->assignFrom(*other);
    EXPECT_EQ(fileOf(*model), fileOf(*other));
    EXPECT_EQ(model->compare(picture, nullptr, 3, true, 0, 0.0, 0.0), asModel1) << "not the cached distance";
    model->assignFrom(*model);
    EXPECT_EQ(fileOf(*model), fileOf(*other)) << "assigning itself changes nothing";
}

TEST_F(ModelCopyTest, AssignmentIsANewStateForBatchedRecognition)
{
    std::unique_ptr<ImageCompareModel> model = calibrated(0);
    const std::unique_ptr<ImageCompareModel> other = calibrated(1);
    const cv::Mat &frame = calibratedPair().heldOut[0];
    ImageCompareModel::Snapshot before;
    ASSERT_EQ(model->takeSnapshot(frame, before), ImageCompareModel::SnapshotStatus::Taken);
    model->assignFrom(*other);
    // The distance 0.125 is made up: the call has to refuse it because of the generation, whatever
    // its value.
    EXPECT_FALSE(model->adoptSnapshotResult(frame, before, 0.125)) << "a snapshot of the old state is stale";
    ImageCompareModel::Snapshot after;
    ASSERT_EQ(model->takeSnapshot(frame, after), ImageCompareModel::SnapshotStatus::Taken);
    EXPECT_NE(after.generation, before.generation);
    EXPECT_NE(after.search, before.search) << "the ring-ordered search data is made again";
}

} // namespace
