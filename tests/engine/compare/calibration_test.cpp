/*
 * Checks how a compare model is calibrated: own pictures give distance statistics, foreign
 * pictures give the threshold and lower weights where they match. The tests share one trained
 * model from setup() and change its threshold, statistics and weights in place, so a test has to
 * set the state it depends on or leave the threshold open for the next. The usual sequence is
 * training, weight retraining, own statistics, then the threshold, since each step measures with
 * what the earlier ones left. The parameterised test at the end runs that whole sequence on
 * detached copies, once per training course, and compares the results bit for bit.
 */
#include "distancestatistics.h"
#include "imagecomparemodel.h"

#include "qtmessageguard.h"
#include "trainedmodels.h"

#include <gtest/gtest.h>
#include <opencv2/core/persistence.hpp>
#include <opencv2/imgproc.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// At this side the prepared picture is 152 pixels wide: 4 x trunc(440 / 11.538) = 4 x 38.
constexpr int kSide = 440;

// The test using this reads the guard's messages itself; the text stands for a pattern that no
// expected message contains.
const QStringList kWatchNothing{QStringLiteral("<nothing is watched>")};

// A trained model of the first hub of the library, its own pictures, one it
// was not trained on, and pictures of two other hubs; built once per process.
struct CalibrationSetup
{
    std::vector<cv::Mat> own;
    cv::Mat heldOut;
    std::vector<cv::Mat> foreign;
    ImageCompareModel model;
};

// Trains on the first call and returns the same object afterwards. The object is never deleted, so
// references to it stay valid until the process ends, and whatever a test does to the model is
// seen by the tests that run later in the process.
CalibrationSetup &setup()
{
    static CalibrationSetup *s = [] {
        auto *c = new CalibrationSetup;
        const std::vector<HubModelRecipe> hubs = sixHubModels(kSide);
        c->own = hubPictures(hubs[0].params, 3, 41);
        c->heldOut = hubPictures(hubs[0].params, 1, 42).front();
        // Two pictures per hub in this order: foreign[0] and foreign[1] show hubs[2], foreign[2]
        // and foreign[3] show hubs[4]. Later tests pick by these indices.
        for (size_t other : {2, 4}) {
            const std::vector<cv::Mat> pictures = hubPictures(hubs[other].params, 2, 43 + other);
            c->foreign.insert(c->foreign.end(), pictures.begin(), pictures.end());
        }
        c->model.setRepeatNum(5);
        c->model.train(c->own);
        return c;
    }();
    return *s;
}

// One level, no size check and no penalty: the setting in which computeTrueSampleDis measures, so
// its statistics can be predicted from these values. The model's threshold still applies and must
// be open, otherwise a distance above it comes back as DBL_MAX.
double oneLevel(ImageCompareModel &model, const cv::Mat &picture)
{
    return model.compare(picture, nullptr, 1, false, 0, 0.0, 0.0);
}

TEST(Calibration, TestSampleLiftsTheThresholdAndMeasuresWithoutIt)
{
    ImageCompareModel &model = setup().model;
    const cv::Mat &picture = setup().heldOut;
    // With the threshold open, compare returns the measured distance itself, which testSample has
    // to reproduce.
    model.setDisThre(DBL_MAX);
    const double unthresholded = model.compare(picture, nullptr, 3, false, 0, 0.0, 0.0);
    ASSERT_LT(unthresholded, DBL_MAX);
    // A threshold this small would turn the distance into DBL_MAX if testSample still applied it.
    // The equality below therefore shows that it was lifted, and the getter shows that it stays
    // lifted.
    model.setDisThre(1e-9);
    EXPECT_EQ(model.testSample(picture), unthresholded);
    EXPECT_EQ(model.getDisThre(), DBL_MAX);

    // An empty picture is refused before the threshold is touched, so 0.3 must survive the call.
    model.setDisThre(0.3);
    EXPECT_EQ(model.testSample(cv::Mat()), DBL_MAX);
    EXPECT_EQ(model.getDisThre(), 0.3) << "an empty picture changes nothing";
    // Opens the shared model's threshold again for the tests that follow.
    model.setDisThre(DBL_MAX);
}

TEST(Calibration, OwnDistanceStatisticsLeaveRejectedPicturesOut)
{
    CalibrationSetup &s = setup();
    std::vector<double> accepted;
    for (const cv::Mat &picture : s.own)
        accepted.push_back(oneLevel(s.model, picture));
    const DistanceStatistics expected = DistanceStatistics::of(accepted);

    std::vector<cv::Mat> withRejected = s.own;
    // The black picture goes in second place, giving own[0], black, own[1], own[2]. Its distance
    // is DBL_MAX, so counting it would ruin the mean, the deviation and the maximum; the exact
    // equalities below also show that it does not enter the divisor.
    withRejected.insert(withRejected.begin() + 1, cv::Mat(kSide, kSide, CV_8U, cv::Scalar(0)));
    // A finite threshold beforehand, to show that computeTrueSampleDis opens it and leaves it
    // open.
    s.model.setDisThre(0.5);
    const QtMessageGuard guard(kWatchNothing);
    s.model.computeTrueSampleDis(withRejected);
    // One message for the one rejected picture.
    EXPECT_EQ(guard.messages().filter(QStringLiteral("left out")).size(), 1);
    EXPECT_EQ(s.model.getDisThre(), DBL_MAX);
    EXPECT_EQ(s.model.getTrueSampleDisMean(), expected.mean);
    EXPECT_EQ(s.model.getTrueSampleDisStddev(), expected.stddev);
    EXPECT_EQ(s.model.getTrueSampleDisMin(), expected.min);
    EXPECT_EQ(s.model.getTrueSampleDisMax(), expected.max);
    // Guards against a trivial match: with equal distances the deviation would be 0 whatever was
    // left out.
    EXPECT_GT(expected.stddev, 0.0);
}

TEST(Calibration, WithoutAnAcceptedOwnPictureTheModelStaysUncalibrated)
{
    CalibrationSetup &s = setup();
    cv::Mat sixteenBit;
    // The scaling keeps the picture's content, 255 becoming 65280, so it is refused for its depth
    // and not for being flat.
    s.own.front().convertTo(sixteenBit, CV_16U, 256.0);
    s.model.computeTrueSampleDis({cv::Mat(kSide, kSide, CV_8U, cv::Scalar(0)), sixteenBit});
    // These four values mean "no statistics". DBL_MIN is the smallest positive normal double, not
    // a negative number, so the maximum starts just above 0.
    EXPECT_EQ(s.model.getTrueSampleDisMean(), -1.0);
    EXPECT_EQ(s.model.getTrueSampleDisStddev(), -1.0);
    EXPECT_EQ(s.model.getTrueSampleDisMin(), DBL_MAX);
    EXPECT_EQ(s.model.getTrueSampleDisMax(), DBL_MIN);

    // No distance is negative, so a remaining -5.0 would show that computeDisThre did not write
    // the minimum.
    double minimum = -5.0;
    s.model.computeDisThre(s.foreign, &minimum, 0.0, 0.0);
    // The foreign minimum is still measured and reported, but without an own maximum there is
    // nothing to place a threshold against, so it stays open.
    EXPECT_EQ(s.model.getDisThre(), DBL_MAX) << "no threshold from statistics that do not exist";
    EXPECT_EQ(s.model.getFalseSampleMinDis(), minimum);
    EXPECT_LT(minimum, DBL_MAX);
    EXPECT_LT(s.model.compare(s.heldOut, nullptr, 3, true, 0, 0.0, 0.0), DBL_MAX);
}

TEST(Calibration, TheThresholdLiesBetweenTheOwnAndTheForeignDistances)
{
    CalibrationSetup &s = setup();
    // Retraining lowers weights and thereby changes distances, so it has to come before both the
    // own statistics and the foreign distances.
    s.model.retrainWeight(s.foreign);
    s.model.computeTrueSampleDis(s.own);
    std::vector<double> foreignDistances;
    // These are the settings computeDisThre measures with: three levels, no size check, penalty
    // on. The preceding computeTrueSampleDis left the threshold at DBL_MAX, so no distance is cut
    // off here.
    for (const cv::Mat &picture : s.foreign)
        foreignDistances.push_back(s.model.compare(picture, nullptr, 3, false, 1, 0.0, 0.0));
    const double foreignMin = *std::min_element(foreignDistances.begin(), foreignDistances.end());

    double minimum = -5.0;
    s.model.computeDisThre(s.foreign, &minimum, 0.0, 0.0);
    EXPECT_EQ(minimum, foreignMin);
    EXPECT_EQ(s.model.getFalseSampleMinDis(), foreignMin);
    // Without this gap computeDisThre would leave the threshold open, and the checks below would
    // say nothing about its position.
    ASSERT_GT(foreignMin, s.model.getTrueSampleDisMax()) << "the hubs of the test are told apart";
    EXPECT_EQ(s.model.getDisThre(), distanceThreshold(s.model.getTrueSampleDisMax(), foreignMin));
    EXPECT_LT(s.model.compare(s.heldOut, nullptr, 3, true, 0, 0.0, 0.0), DBL_MAX);
    for (const cv::Mat &picture : s.foreign)
        EXPECT_EQ(s.model.compare(picture, nullptr, 3, true, 0, 0.0, 0.0), DBL_MAX);

    // An empty list afterwards changes nothing.
    const double threshold = s.model.getDisThre();
    // Set back to the marker value, so that a write by the call with the empty list would show.
    minimum = -5.0;
    s.model.computeDisThre({}, &minimum, 0.0, 0.0);
    EXPECT_EQ(s.model.getDisThre(), threshold);
    EXPECT_EQ(s.model.getFalseSampleMinDis(), foreignMin);
    EXPECT_EQ(minimum, -5.0);
}

TEST(Calibration, OverlappingDistancesLeaveTheThresholdOpenAndSaySo)
{
    CalibrationSetup &s = setup();
    s.model.computeTrueSampleDis(s.own);
    // The own pictures as foreign ones: the closest lies within the own distances.
    testing::internal::CaptureStdout();
    // The minimum is optional: with a null pointer it is still kept in the model, where the next
    // check reads it.
    s.model.computeDisThre(s.own, nullptr, 0.0, 0.0);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_LE(s.model.getFalseSampleMinDis(), s.model.getTrueSampleDisMax());
    EXPECT_EQ(s.model.getDisThre(), DBL_MAX);
    EXPECT_EQ(printed, "max distance in training > min distance in testing\n");
}

TEST(Calibration, RetrainingAttenuatesAgainstTheCompareBaseWithThePictureTurnedAsAComparisonTurnsIt)
{
    CalibrationSetup &s = setup();
    const cv::Mat &foreign = s.foreign.front();
    // The foreign picture as a one-level comparison turns, normalises and matches it.
    cv::Mat aligned;
    // A finite threshold from an earlier test must not interfere with the comparison that delivers
    // the aligned picture.
    s.model.setDisThre(DBL_MAX);
    s.model.compare(foreign, &aligned, 1, false, 0, 0.0, 0.0);
    ASSERT_FALSE(aligned.empty());
    const QTemporaryDir dir;
    // The file name crosses from Qt to OpenCV as bytes in the encoding Qt uses for file names.
    const std::string name = QFile::encodeName(dir.filePath(QStringLiteral("model.yml"))).toStdString();
    ASSERT_TRUE(s.model.save(name));
    cv::Mat compareBase;
    cv::FileStorage(name, cv::FileStorage::READ)["compareBaseImage"] >> compareBase;
    ASSERT_EQ(compareBase.size(), aligned.size());

    // attenuateWeights writes into the matrix it is given, and a plain cv::Mat assignment shares
    // its pixels. The clone keeps the model's weights as they were until retrainWeight changes
    // them.
    cv::Mat expected = s.model.getWeightMat().clone();
    ImageCompareModel::attenuateWeights(aligned, compareBase, expected);
    // If nothing were attenuated, the final equality would hold even for a retraining that did
    // nothing.
    ASSERT_GT(cv::countNonZero(expected != s.model.getWeightMat()), 0) << "the foreign hub matches in places";
    s.model.retrainWeight({foreign});
    EXPECT_EQ(cv::norm(s.model.getWeightMat(), expected, cv::NORM_INF), 0.0);
}

TEST(Calibration, RetrainingOnlyLowersWeightsWhereForeignPicturesMatch)
{
    CalibrationSetup &s = setup();
    // Builds the per-level copies from the weights before retraining.
    ASSERT_LT(s.model.compare(s.heldOut, nullptr, 3, true, 0, 0.0, 0.0), DBL_MAX);
    // Cloned so that the retraining below cannot change the reference values through a shared
    // buffer.
    const cv::Mat before = s.model.getWeightMat().clone();
    s.model.retrainWeight({});
    EXPECT_EQ(cv::norm(s.model.getWeightMat(), before, cv::NORM_INF), 0.0);

    // A picture of the model's own hub matches it closely in many places.
    s.model.retrainWeight({s.heldOut, s.foreign.front()});
    const cv::Mat after = s.model.getWeightMat();
    ASSERT_EQ(after.size(), before.size());
    // The comparison gives a mask that is 255 where a weight rose; a count of 0 means that no
    // pixel gained weight.
    EXPECT_EQ(cv::countNonZero(after > before), 0);
    EXPECT_GT(cv::countNonZero(after < before), 0);
    // The per-level copies follow the new weights: a coarse-to-fine comparison
    // after retraining equals one of a model that never had copies.
    ImageCompareModel copy;
    const QTemporaryDir dir;
    const std::string name = QFile::encodeName(dir.filePath(QStringLiteral("retrained.yml"))).toStdString();
    ASSERT_TRUE(s.model.save(name));
    ASSERT_TRUE(copy.load(name));
    EXPECT_EQ(copy.compare(s.heldOut, nullptr, 3, true, 0, 0.0, 0.0),
              s.model.compare(s.heldOut, nullptr, 3, true, 0, 0.0, 0.0));

    // Without training there are no weights to lower; the call must return and leave them empty.
    ImageCompareModel untrained;
    untrained.retrainWeight(s.foreign);
    EXPECT_TRUE(untrained.getWeightMat().empty());
}

// What a calibration sequence leaves: every distance and statistic, and the weights.
struct CalibrationOutcome
{
    // Seven results of testSamples in the order of the tested pictures, then the eight values that
    // calibrate appends. Index 7 is the minimum of the cached pass, and the last entry is the
    // largest own distance.
    std::vector<double> numbers;
    cv::Mat trainedOuterWeights;
    cv::Mat trainedInnerWeights;
    cv::Mat weights; // outer, after the weight retraining
};

struct CourseCase
{
    const char *description;
    bool ringKernelStandsIn; // false: the outer ring is not one of 0 and 1, the kernel cannot take it
};

// GoogleTest finds this overload by argument lookup and prints the description in place of the
// struct's bytes.
void PrintTo(const CourseCase &c, std::ostream *os)
{
    *os << c.description;
}

class CalibrationCourses : public ::testing::TestWithParam<CourseCase>
{
};

// A training and lists with every kind of picture a pass meets: pictures of the model's hub and
// of others, an empty one, a 16-bit one, one too narrow for the hub crop, a colour one, one of a
// larger side and one listed twice. With the cache on, the own statistics keep the own picture of
// the larger side, so a threshold pass that meets it again takes its unpenalised distance from
// the cache.
TEST_P(CalibrationCourses, ThePoolCourseGivesThePlainCoursesResultsBitForBit)
{
    const CalibrationSetup &s = setup();
    cv::Mat colour;
    cv::cvtColor(s.foreign[1], colour, cv::COLOR_GRAY2BGR);
    const cv::Mat sixteenBit(kSide, kSide, CV_16U, cv::Scalar(1000));
    const cv::Mat narrow = s.foreign[2](cv::Rect(0, 0, 221, kSide)).clone();
    cv::Mat larger;
    // Prepared at 4 x trunc(480 / 11.538) = 164 pixels, 12 more than the model's 152. That is past
    // the ten pixels where the penalty starts, so a penalised outer distance is 1.12 times the
    // plain one and can be told from the cached value.
    cv::resize(s.own[0], larger, cv::Size(480, 480), 0.0, 0.0, cv::INTER_LINEAR);
    const std::vector<cv::Mat> tested{s.heldOut, s.foreign[0], cv::Mat(), sixteenBit, narrow, colour, s.foreign[0]};
    // Copying a cv::Mat into a list shares its pixels. The cache recognises a picture by its
    // buffer, so this entry and the later uses of the larger picture count as the same one.
    const std::vector<cv::Mat> own{s.own[0], s.own[1], s.own[2], larger};
    const std::vector<cv::Mat> foreign{s.foreign[0], colour, sixteenBit, larger, narrow, s.foreign[0], s.foreign[3]};

    cv::Mat colourOwn;
    cv::cvtColor(s.own[1], colourOwn, cv::COLOR_GRAY2BGR);
    const auto calibrate = [&](TrainingCourse course) {
        // A copy per course, so both start from the same state and the shared model stays
        // unchanged.
        std::unique_ptr<ImageCompareModel> model = s.model.detachedCopy();
        model->train({s.own[0], colourOwn, sixteenBit, larger, s.own[2]}, course);
        CalibrationOutcome outcome;
        // Copied out now, because retrainWeight changes the weights further down.
        outcome.trainedOuterWeights = model->getWeightMat().clone();
        outcome.trainedInnerWeights = model->getInsideWeightImage().clone();
        if (!GetParam().ringKernelStandsIn)
            model->setMaskWeight(model->getMaskWeight() * 0.5);
        outcome.numbers = model->testSamples(tested, course);
        model->retrainWeight(foreign, course);
        // Switched on after the retraining, so the cache is filled with distances under the final
        // weights.
        model->setEnableCache(true);
        model->computeTrueSampleDis(own, course);
        double cachedMinimum = -5.0;
        // Only the larger picture can be measured in this list, so the minimum is its distance.
        // The call also empties the cache and switches it off, so the next pass measures the same
        // picture afresh.
        model->computeDisThre({larger, sixteenBit, narrow, larger}, &cachedMinimum, 0.0, 0.0, course);
        double minimum = -5.0;
        model->computeDisThre(foreign, &minimum, 0.0, 0.0, course);
        for (const double number : {cachedMinimum, minimum, model->getDisThre(), model->getFalseSampleMinDis(),
                                    model->getTrueSampleDisMean(), model->getTrueSampleDisStddev(),
                                    model->getTrueSampleDisMin(), model->getTrueSampleDisMax()})
            outcome.numbers.push_back(number);
        outcome.weights = model->getWeightMat().clone();
        return outcome;
    };
    // computeDisThre prints a line when own and foreign distances overlap; the output is caught
    // and dropped.
    testing::internal::CaptureStdout();
    const CalibrationOutcome plain = calibrate(TrainingCourse::Plain);
    const CalibrationOutcome pool = calibrate(TrainingCourse::Pool);
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(pool.numbers.size(), plain.numbers.size());
    // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(pool.numbers.data(), plain.numbers.data(), plain.numbers.size() * sizeof(double)), 0)
        << testing::PrintToString(pool.numbers) << " against " << testing::PrintToString(plain.numbers);
    const auto sameMatrix = [](const cv::Mat &a, const cv::Mat &b) {
        // Size and type are tested first, so memcmp never reads past the smaller matrix. It also
        // needs rows without gaps, which the clones provide.
        return a.size() == b.size() && a.type() == b.type()
               && std::memcmp(a.data, b.data, a.total() * a.elemSize()) == 0;
    };
    EXPECT_TRUE(sameMatrix(pool.trainedOuterWeights, plain.trainedOuterWeights));
    EXPECT_TRUE(sameMatrix(pool.trainedInnerWeights, plain.trainedInnerWeights));
    EXPECT_TRUE(sameMatrix(pool.weights, plain.weights));
    EXPECT_LT(plain.numbers[0], DBL_MAX) << "the pictures were measured";
    EXPECT_EQ(plain.numbers[2], DBL_MAX) << "the empty picture";
    // Index 7 against the last entry: the minimum of the cached pass equals the largest own
    // distance, without the penalty a new measurement would have added.
    EXPECT_EQ(plain.numbers[tested.size()], plain.numbers.back()) << "the larger own picture, the largest own "
                                                                     "distance, came from the cache";
    EXPECT_GT(cv::countNonZero(plain.weights != plain.trainedOuterWeights), 0)
        << "the foreign pictures lowered weights";
}

INSTANTIATE_TEST_SUITE_P(Models, CalibrationCourses,
                         ::testing::Values(CourseCase{"rings the kernel stands in for", true},
                                           CourseCase{"an outer ring the kernel cannot take", false}));

} // namespace
