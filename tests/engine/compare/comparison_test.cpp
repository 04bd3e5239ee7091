#include "comparisonstate.h"
#include "imagecomparemodel.h"
#include "ringmasks.h"
#include "ringsearchdata.h"

#include "qtmessageguard.h"
#include "trainedmodels.h"

#include "trelmoutils.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 440; // pictures of this side give models of outer side 152
constexpr int kModelSide = 152;

// One hub model trained on four pictures, and pictures of it the training did
// not see; built once per process.
struct TrainedHub
{
    SyntheticHubParams hub;
    std::vector<cv::Mat> own;
    std::vector<cv::Mat> heldOut;
    ImageCompareModel model;
};

TrainedHub &trainedHub()
{
    static TrainedHub *trained = [] {
        auto *t = new TrainedHub;
        t->hub = sixHubModels(kSide).front().params;
        t->own = hubPictures(t->hub, 4, 11);
        t->heldOut = hubPictures(t->hub, 2, 12);
        t->model.train(t->own);
        return t;
    }();
    return *trained;
}

// The hub of the fixture drawn on a picture of another size, at a new turn.
cv::Mat hubOfSide(int cols, int rows)
{
    SyntheticHubParams p = resizedTo(trainedHub().hub, std::max(cols, rows));
    p.rotationDeg = 77.0;
    p.noiseSigma = 2.0f;
    const cv::Mat square = drawSyntheticHub(p);
    return square(cv::Rect((square.cols - cols) / 2, (square.rows - rows) / 2, cols, rows)).clone();
}

double compare3(ImageCompareModel &model, const cv::Mat &picture, bool checkSize = true)
{
    return model.compare(picture, nullptr, 3, checkSize, 0, 0.0, 0.0);
}

// ---------------------------------------------------------------- rejections

// Each case is one picture that no comparison may accept. The cases share one
// trained model, so they run in one test.
TEST(Comparison, DegenerateInputsAreRejected)
{
    TrainedHub &t = trainedHub();
    const cv::Mat &hub = t.heldOut.front();
    cv::Mat sixteenBit;
    hub.convertTo(sixteenBit, CV_16U, 256.0);
    cv::Mat real;
    hub.convertTo(real, CV_32F);
    cv::Mat twoChannels;
    cv::merge(std::vector<cv::Mat>{hub, hub}, twoChannels);
    const std::vector<std::pair<const char *, cv::Mat>> cases = {
        {"black", cv::Mat(kSide, kSide, CV_8U, cv::Scalar(0))},
        {"constant grey", cv::Mat(kSide, kSide, CV_8U, cv::Scalar(128))},
        {"221 x 300", hubOfSide(221, 300)},
        {"300 x 221", hubOfSide(300, 221)},
        {"16-bit", sixteenBit},
        {"float", real},
        {"two channels", twoChannels},
        {"empty", cv::Mat()},
    };
    for (const auto &[description, picture] : cases) {
        for (int levels : {1, 3}) {
            SCOPED_TRACE(testing::Message() << description << ", " << levels << " level(s)");
            EXPECT_EQ(t.model.compare(picture, nullptr, levels, false, 0, 0.0, 0.0), DBL_MAX);
        }
    }
}

TEST(Comparison, AnUntrainedModelRejectsEveryPicture)
{
    ImageCompareModel untrained;
    EXPECT_EQ(compare3(untrained, trainedHub().heldOut.front()), DBL_MAX);
    EXPECT_EQ(untrained.compare(trainedHub().heldOut.front(), nullptr, 1, false, 0, 0.0, 0.0), DBL_MAX);
    EXPECT_EQ(untrained.testSample(trainedHub().heldOut.front()), DBL_MAX);
}

TEST(Comparison, AnOpenCvErrorInsideIsARejection)
{
    TrainedHub &t = trainedHub();
    ImageCompareModel broken;
    broken.train(t.own);
    // Weights that fit no picture of the model make the arithmetic fail.
    broken.setWeightMat(cv::Mat::ones(10, 10, CV_32F));
    const QtMessageGuard guard({QStringLiteral("<nothing is watched>")});
    EXPECT_EQ(broken.compare(t.heldOut.front(), nullptr, 1, false, 0, 0.0, 0.0), DBL_MAX);
    EXPECT_TRUE(guard.messages().join('\n').contains(QStringLiteral("OpenCV error")));
}

TEST(Comparison, AColourCopyGivesTheGreyPicturesDistance)
{
    TrainedHub &t = trainedHub();
    const cv::Mat &grey = t.heldOut.front();
    const double greyDistance = compare3(t.model, grey);
    ASSERT_LT(greyDistance, DBL_MAX);
    cv::Mat bgr;
    cv::Mat bgra;
    cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
    cv::cvtColor(grey, bgra, cv::COLOR_GRAY2BGRA);
    EXPECT_EQ(compare3(t.model, bgr), greyDistance);
    EXPECT_EQ(compare3(t.model, bgra), greyDistance);
}

// ---------------------------------------------------------------- size gates and penalty

TEST(Comparison, SizeGatesRejectOnlyPicturesFarFromTheModelsSize)
{
    struct SizeCase
    {
        int side; // of a square picture; its prepared side is 4 x trunc(side / 11.538)
        bool checkSize;
        bool accepted;
    };
    // The model's prepared side is 152.
    const std::vector<SizeCase> cases = {
        {222, false, true}, // the smallest picture compared: prepared side 76
        {222, true, false}, // 76 pixels from the model's side
        {400, true, false}, // prepared 136: 16 below
        {404, true, true},  // prepared 140: 12 below
        {476, true, true},  // prepared 164: 12 above
        {488, true, false}, // prepared 168: 16 above
        {488, false, true}, // without the check it is resized
        {440, true, true},  // the model's own size skips the checks
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " px, size check " << (c.checkSize ? "on" : "off"));
        const double distance = compare3(trainedHub().model, hubOfSide(c.side, c.side), c.checkSize);
        if (c.accepted)
            EXPECT_LT(distance, DBL_MAX);
        else
            EXPECT_EQ(distance, DBL_MAX);
    }
}

struct PenaltyCase
{
    int rows;
    double refA, refB;
    double factor;
};

TEST(Comparison, PenaltyGrowsWithTheDiameterDifferenceFromTenPixelsOn)
{
    const std::vector<PenaltyCase> cases = {
        {344, 0.0, 0.0, 1.0},   {353, 0.0, 0.0, 1.0},   {335, 0.0, 0.0, 1.0},
        {354, 0.0, 0.0, 1.10},  {334, 0.0, 0.0, 1.10},  {360, 0.0, 0.0, 1.16},
        {360, 10.0, 20.0, 1.16 * 1.2 * 1.1}, {360, -10.0, -20.0, 1.16 * 1.2 * 1.1},
        {350, 10.0, 20.0, 1.0}, // below ten pixels the references do not matter
    };
    const ImageCompareModel model;
    for (const PenaltyCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "rows " << c.rows << ", references " << c.refA << ", " << c.refB);
        EXPECT_NEAR(model.penalty(2.5, 344, c.rows, c.refA, c.refB), 2.5 * c.factor, 1e-12);
    }
}

TEST(Comparison, PenaltyAppliesToTheOuterDistanceOnlyAndOnlyForUsePenaltyOne)
{
    ImageCompareModel &model = trainedHub().model;
    // Prepared side 168 against the model's 152: 16 pixels, a factor of 1.16.
    const cv::Mat picture = hubOfSide(488, 488);
    const CompareDetail plain = model.compareInDetail(picture, nullptr, 3, false, 0, 0.0, 0.0);
    ASSERT_LT(plain.distance, DBL_MAX);
    const CompareDetail penalised = model.compareInDetail(picture, nullptr, 3, false, 1, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(penalised.outer, plain.outer * 1.16);
    EXPECT_EQ(penalised.inner, plain.inner);
    EXPECT_DOUBLE_EQ(penalised.distance, 0.6 * penalised.outer + 0.4 * penalised.inner);
    EXPECT_EQ(model.compareInDetail(picture, nullptr, 3, false, 2, 0.0, 0.0).distance, plain.distance);
    EXPECT_EQ(model.compareInDetail(picture, nullptr, 3, false, 0, 10.0, 20.0).distance, plain.distance);
    // A picture of the model's own size costs nothing.
    const cv::Mat own = trainedHub().heldOut.front();
    EXPECT_EQ(model.compare(own, nullptr, 3, false, 1, 10.0, 20.0), model.compare(own, nullptr, 3, false, 0, 0.0, 0.0));
}

// ---------------------------------------------------------------- threshold, output, lasting state

TEST(Comparison, ADistanceEqualToTheThresholdIsAcceptedAndALargerOneRejected)
{
    ImageCompareModel &model = trainedHub().model;
    const cv::Mat &picture = trainedHub().heldOut.front();
    const double d = compare3(model, picture);
    ASSERT_LT(d, DBL_MAX);
    model.setDisThre(d);
    EXPECT_EQ(compare3(model, picture), d);
    model.setDisThre(std::nextafter(d, 0.0));
    EXPECT_EQ(compare3(model, picture), DBL_MAX);
    model.setDisThre(DBL_MAX);
}

TEST(Comparison, AlignedReceivesTheComparedOuterPictureWithoutItsDarkValues)
{
    // A plain bright disc with black stains on the compared ring: after the
    // normalisation the stains' edges pass through the values just above 0.
    cv::Mat stained(kSide, kSide, CV_8U, cv::Scalar(20));
    cv::circle(stained, cv::Point(kSide / 2, kSide / 2), 205, cv::Scalar(200), cv::FILLED);
    for (int k = 0; k < 6; ++k) {
        const cv::Point at(kSide / 2 + static_cast<int>(130 * std::cos(k)), kSide / 2 + static_cast<int>(130 * std::sin(k)));
        cv::circle(stained, at, 12, cv::Scalar(0), cv::FILLED);
    }
    cv::Mat noise(stained.size(), CV_8U);
    cv::randu(noise, 0, 6);
    stained += noise;
    for (const cv::Mat &picture : {trainedHub().heldOut.front(), stained}) {
        cv::Mat aligned;
        trainedHub().model.compare(picture, &aligned, 3, true, 0, 0.0, 0.0);
        ASSERT_EQ(aligned.type(), CV_32FC1);
        EXPECT_EQ(aligned.size(), cv::Size(kModelSide, kModelSide));
        // Dark values are cut to 0; nothing is left between 0 and 10.
        EXPECT_EQ(cv::countNonZero((aligned > 0.0f) & (aligned < 10.0f)), 0);
        EXPECT_GT(cv::countNonZero(aligned), 0);
    }
}

TEST(Comparison, TheFirstComparisonAfterTrainingMeasuresWhatLaterOnesDo)
{
    TrainedHub &t = trainedHub();
    ImageCompareModel model;
    model.train(t.own);
    const double first = model.compare(t.heldOut.back(), nullptr, 1, false, 0, 0.0, 0.0);
    ASSERT_LT(first, DBL_MAX);
    EXPECT_EQ(model.compare(t.heldOut.back(), nullptr, 1, false, 0, 0.0, 0.0), first);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int reachedPixels(const std::vector<PixelRun> &runs)
{
    int pixels = 0;
    for (const PixelRun &run : runs)
        pixels += run.x1 - run.x0;
    return pixels;
}

// The finish of `frame` with `state` at angles all round, with `plan` and
// without: every distance bit for bit the same, and the compared outer picture
// too when it is asked for.
void expectThePlansFinish(const ComparisonState &state, const FinishPlan &plan, const cv::Mat &frame)
{
    const PreparedFrame prepared = state.prepare(frame, true);
    ASSERT_TRUE(prepared.usable());
    for (int k = 0; k < 36; ++k) {
        const double outerAngle = 10.0 * k + (k % 3 == 0 ? 0.5 : 0.0);
        const double innerAngle = 7.0 * k + 3.0;
        SCOPED_TRACE(testing::Message() << "angles " << outerAngle << ", " << innerAngle);
        const CompareDetail without = state.finish(prepared, outerAngle, innerAngle, 0, 0.0, 0.0, nullptr);
        const CompareDetail with = state.finish(prepared, outerAngle, innerAngle, 0, 0.0, 0.0, nullptr, &plan);
        EXPECT_TRUE(sameBits(with.distance, without.distance)) << with.distance << " against " << without.distance;
        EXPECT_TRUE(sameBits(with.outer, without.outer));
        EXPECT_TRUE(sameBits(with.inner, without.inner));
        if (k % 9 == 0) {
            cv::Mat alignedWithout;
            cv::Mat alignedWith;
            state.finish(prepared, outerAngle, innerAngle, 0, 0.0, 0.0, &alignedWithout);
            state.finish(prepared, outerAngle, innerAngle, 0, 0.0, 0.0, &alignedWith, &plan);
            EXPECT_EQ(cv::countNonZero(alignedWithout != alignedWith), 0);
        }
    }
}

// The finish with its plan turns each half only where it reads the turned
// picture and takes the compare bases' profiles ready-made. On held-out
// pictures and on the picture of another hub, with the model's own ring masks
// and with a float ring wider than the 8-bit one, and with a grey limit that
// some pixels reach, it measures what the finish without the plan measures.
TEST(Comparison, TheFinishWithItsPlanMeasuresWhatTheFinishWithoutItMeasures)
{
    TrainedHub &t = trainedHub();
    QTemporaryDir dir;
    const std::string file = QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("m.yml"))).toStdString();
    ASSERT_TRUE(t.model.save(file));
    ImageCompareModel wider;
    ASSERT_TRUE(wider.load(file));
    const cv::Mat base = wider.getBaseImage();
    wider.setMaskWeight(ringMask(base, TrelmoUtils::imageCenter(base), base.rows * 0.1f, base.rows * 0.47f, CV_32F));

    const cv::Mat otherHub = hubPictures(sixHubModels(kSide)[3].params, 1, 13).front();
    for (ImageCompareModel *model : {&t.model, &wider}) {
        for (const cv::Mat &frame : {t.heldOut.front(), t.heldOut.back(), otherHub}) {
            ImageCompareModel::Snapshot snapshot;
            ASSERT_EQ(model->takeSnapshot(frame, snapshot), ImageCompareModel::SnapshotStatus::Taken);
            const FinishPlan &plan = snapshot.search->finish;
            EXPECT_LT(reachedPixels(plan.outer.reach), kModelSide * kModelSide);
            expectThePlansFinish(snapshot.state, plan, frame);
            ComparisonState limited = snapshot.state;
            limited.grayLimit = 120;
            SCOPED_TRACE("a grey limit of 120");
            expectThePlansFinish(limited, plan, frame);
        }
    }
}

class ModelFile : public testing::Test
{
protected:
    std::string path(const char *name) const
    {
        return QFile::encodeName(QDir(m_dir.path()).filePath(QString::fromLatin1(name))).toStdString();
    }

    static cv::Mat storedInnerCompareBase(const std::string &file)
    {
        cv::FileStorage fs(file, cv::FileStorage::READ);
        cv::Mat base;
        fs["insideCompareBaseImage"] >> base;
        return base;
    }

    QTemporaryDir m_dir;
};

TEST_F(ModelFile, ALoadedModelComparesAsTheTrainedOneAndClampsItsInnerCompareBase)
{
    TrainedHub &t = trainedHub();
    const std::string trained = path("trained.yml");
    ASSERT_TRUE(t.model.save(trained));
    double lowest = 0.0;
    cv::minMaxIdx(storedInnerCompareBase(trained), &lowest);
    EXPECT_GE(lowest, 0.0);

    ImageCompareModel loaded;
    ASSERT_TRUE(loaded.load(trained));
    const cv::Mat &picture = t.heldOut.front();
    EXPECT_EQ(compare3(loaded, picture), compare3(t.model, picture));

    // A file whose inner compare base holds negative values, as older files may.
    const std::string negative = path("negative.yml");
    {
        cv::FileStorage in(trained, cv::FileStorage::READ);
        cv::FileStorage out(negative, cv::FileStorage::WRITE);
        for (const char *key : {"alignBaseImage", "compareBaseImage", "weightMat", "insideBaseimage",
                                "insideWeightimage"}) {
            cv::Mat m;
            in[key] >> m;
            out << key << m;
        }
        cv::Mat innerBase;
        in["insideCompareBaseImage"] >> innerBase;
        out << "insideCompareBaseImage" << cv::Mat(innerBase - 40.0f);
    }
    ImageCompareModel older;
    ASSERT_TRUE(older.load(negative));
    const double first = compare3(older, picture);
    EXPECT_EQ(compare3(older, picture), first);
    const std::string resaved = path("resaved.yml");
    ASSERT_TRUE(older.save(resaved));
    cv::minMaxIdx(storedInnerCompareBase(resaved), &lowest);
    EXPECT_GE(lowest, 0.0);
}

// ---------------------------------------------------------------- distance cache

TEST(DistanceCache, ServesOnlyTheSamePixelBufferAndOnlyAcceptedDistances)
{
    ImageCompareModel &model = trainedHub().model;
    const cv::Mat picture = trainedHub().heldOut.front().clone();
    model.setEnableCache(true);
    const CompareDetail first = model.compareInDetail(picture, nullptr, 3, true, 0, 0.0, 0.0);
    ASSERT_LT(first.distance, DBL_MAX);
    EXPECT_FALSE(first.fromCache);
    const CompareDetail again = model.compareInDetail(picture, nullptr, 3, true, 0, 0.0, 0.0);
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(again.distance, first.distance);
    // Equal pixels in another buffer are measured again.
    const CompareDetail copy = model.compareInDetail(picture.clone(), nullptr, 3, true, 0, 0.0, 0.0);
    EXPECT_FALSE(copy.fromCache);
    EXPECT_EQ(copy.distance, first.distance);

    // A rejection is not kept: once the threshold allows it the picture is measured.
    const cv::Mat other = trainedHub().heldOut.back().clone();
    model.setDisThre(1e-12);
    EXPECT_EQ(model.compare(other, nullptr, 3, true, 0, 0.0, 0.0), DBL_MAX);
    model.setDisThre(DBL_MAX);
    EXPECT_FALSE(model.compareInDetail(other, nullptr, 3, true, 0, 0.0, 0.0).fromCache);
    model.setEnableCache(false);
}

TEST(DistanceCache, TheHundredAndFirstDistanceEmptiesIt)
{
    ImageCompareModel &model = trainedHub().model;
    // A hundred pictures in buffers of their own fill the cache.
    std::vector<cv::Mat> pictures;
    for (int k = 0; k < 100; ++k)
        pictures.push_back(trainedHub().heldOut[static_cast<size_t>(k) % 2].clone());
    model.setEnableCache(true);
    for (const cv::Mat &p : pictures)
        ASSERT_LT(model.compare(p, nullptr, 3, true, 0, 0.0, 0.0), DBL_MAX);
    EXPECT_TRUE(model.compareInDetail(pictures.front(), nullptr, 3, true, 0, 0.0, 0.0).fromCache);
    const cv::Mat hundredAndFirst = pictures.back().clone();
    EXPECT_FALSE(model.compareInDetail(hundredAndFirst, nullptr, 3, true, 0, 0.0, 0.0).fromCache);
    EXPECT_FALSE(model.compareInDetail(pictures.front(), nullptr, 3, true, 0, 0.0, 0.0).fromCache);
    model.setEnableCache(false);
}

TEST(DistanceCache, TheThresholdComputationEmptiesItAndSwitchesItOff)
{
    TrainedHub &t = trainedHub();
    ImageCompareModel &model = t.model;
    const cv::Mat frame = t.heldOut.front().clone();
    model.setEnableCache(true);
    ASSERT_LT(model.compare(frame, nullptr, 3, true, 0, 0.0, 0.0), DBL_MAX);
    ASSERT_TRUE(model.compareInDetail(frame, nullptr, 3, true, 0, 0.0, 0.0).fromCache);
    model.computeTrueSampleDis(t.own);
    model.computeDisThre({hubPictures(sixHubModels(kSide)[1].params, 1, 5).front()}, nullptr, 0.0, 0.0);
    model.setDisThre(DBL_MAX);
    // A camera frame reused in place must never get the distance of the frame it replaced.
    EXPECT_FALSE(model.compareInDetail(frame, nullptr, 3, true, 0, 0.0, 0.0).fromCache);
    EXPECT_FALSE(model.compareInDetail(frame, nullptr, 3, true, 0, 0.0, 0.0).fromCache);
}

} // namespace
