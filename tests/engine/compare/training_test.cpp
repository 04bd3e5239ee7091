#include "circledetector.h"
#include "comparepictures.h"
#include "imagecomparemodel.h"
#include "ringmasks.h"
#include "trainingweights.h"

#include "qtmessageguard.h"
#include "searchmodels.h"
#include "trainedmodels.h"

#include "trelmoutils.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <cfloat>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kSide = 440; // pictures of this side give models of outer side 152

const QStringList kWatchNothing{QStringLiteral("<nothing is watched>")};

struct HubPictures
{
    SyntheticHubParams hub;
    std::vector<cv::Mat> own;
    cv::Mat heldOut;
};

HubPictures picturesOf(size_t model, int count = 3)
{
    HubPictures p;
    p.hub = sixHubModels(kSide)[model].params;
    p.own = hubPictures(p.hub, count, 21 + model);
    p.heldOut = hubPictures(p.hub, 1, 31 + model).front();
    return p;
}

bool samePicture(const cv::Mat &a, const cv::Mat &b)
{
    return a.size() == b.size() && a.type() == b.type() && (a.empty() || cv::norm(a, b, cv::NORM_INF) == 0.0);
}

int countOf(const QStringList &messages, const char *fragment)
{
    return static_cast<int>(messages.filter(QLatin1String(fragment)).size());
}

TEST(Training, SetsTheModelsPicturesSizesAndMasksAndKeepsItsCalibration)
{
    const HubPictures p = picturesOf(0);
    ImageCompareModel model;
    model.setDisThre(0.25);
    model.setName("hub-A");
    model.train(p.own);

    EXPECT_EQ(model.getAverageDiameter(), 152.0);
    const cv::Mat base = model.getBaseImage();
    EXPECT_EQ(base.size(), cv::Size(152, 152));
    EXPECT_EQ(base.type(), CV_32FC1);
    EXPECT_EQ(model.getInsideBaseImage().size(), cv::Size(76, 76));
    EXPECT_EQ(model.getWeightMat().size(), base.size());
    EXPECT_GT(cv::countNonZero(model.getWeightMat()), 0);
    EXPECT_EQ(model.getInsideWeightImage().size(), cv::Size(76, 76));
    EXPECT_GT(cv::countNonZero(model.getInsideWeightImage()), 0);
    const cv::Mat ring = ringMask(base, TrelmoUtils::imageCenter(base), -1.0f, -1.0f, CV_8U);
    EXPECT_TRUE(samePicture(model.getMaskImage(), ring));
    const cv::Mat innerRing = ringMask(model.getInsideBaseImage(), cv::Point2f(38.0f, 38.0f), -1.0f, -1.0f, CV_8U);
    EXPECT_TRUE(samePicture(model.getInsideMaskImage(), innerRing));

    // Training leaves the calibration to the calibration steps.
    EXPECT_EQ(model.getDisThre(), 0.25);
    EXPECT_EQ(model.getName(), "hub-A");
    EXPECT_EQ(model.getTrueSampleDisMean(), -1.0);
    EXPECT_EQ(model.getFalseSampleMinDis(), -1.0);
    model.setDisThre(DBL_MAX);
    EXPECT_LT(model.compare(p.heldOut, nullptr, 3, true, 0, 0.0, 0.0), DBL_MAX);
}

TEST(Training, KeepsASpokeCountThatIsSetAndStoresItsEstimateOtherwise)
{
    const std::vector<cv::Mat> own = picturesOf(0, 2).own;
    for (int preset : {5, 7, 0}) {
        SCOPED_TRACE(testing::Message() << "preset " << preset);
        ImageCompareModel model;
        model.setRepeatNum(preset);
        model.train(own);
        // Unset, the count is estimated from the trained base: the hub's five spokes.
        EXPECT_EQ(model.getRepeatNum(), preset >= 1 ? preset : 5);
    }
}

TEST(Training, SkipsUnusablePicturesAndTrainsColourPicturesAsGrey)
{
    const HubPictures p = picturesOf(0);
    ImageCompareModel plain;
    plain.train(p.own);

    cv::Mat sixteenBit;
    p.own.front().convertTo(sixteenBit, CV_16U, 256.0);
    // Unusable pictures first: the square side must still come from the first usable one.
    std::vector<cv::Mat> withUnusable = {cv::Mat(200, 200, CV_8U, cv::Scalar(90)), sixteenBit, cv::Mat(),
                                         cv::Mat(219, 500, CV_8U, cv::Scalar(90))};
    withUnusable.insert(withUnusable.end(), p.own.begin(), p.own.end());
    std::vector<cv::Mat> colour;
    for (const cv::Mat &grey : p.own) {
        cv::Mat bgr;
        cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
        colour.push_back(bgr);
    }

    for (const auto &[description, samples] :
         std::vector<std::pair<const char *, std::vector<cv::Mat>>>{{"with unusable pictures", withUnusable},
                                                                    {"colour", colour}}) {
        SCOPED_TRACE(description);
        const QtMessageGuard guard(kWatchNothing);
        ImageCompareModel model;
        model.train(samples);
        EXPECT_TRUE(samePicture(model.getBaseImage(), plain.getBaseImage()));
        EXPECT_TRUE(samePicture(model.getWeightMat(), plain.getWeightMat()));
        EXPECT_TRUE(samePicture(model.getInsideWeightImage(), plain.getInsideWeightImage()));
        EXPECT_EQ(model.compare(p.heldOut, nullptr, 3, true, 0, 0.0, 0.0),
                  plain.compare(p.heldOut, nullptr, 3, true, 0, 0.0, 0.0));
        EXPECT_EQ(countOf(guard.messages(), "skipped"), samples.size() - p.own.size());
    }
}

TEST(Training, AFailedTrainingKeepsThePreviousState)
{
    const HubPictures p = picturesOf(0);
    ImageCompareModel model;
    model.train(p.own);
    const cv::Mat base = model.getBaseImage().clone();
    const cv::Mat weights = model.getWeightMat().clone();
    const double distance = model.compare(p.heldOut, nullptr, 3, true, 0, 0.0, 0.0);
    ASSERT_LT(distance, DBL_MAX);

    cv::Mat sixteenBit;
    p.own.front().convertTo(sixteenBit, CV_16U, 256.0);
    const std::vector<std::pair<const char *, std::vector<cv::Mat>>> failures = {
        {"no picture", {}},
        {"only a 16-bit picture", {sixteenBit}},
        {"only a picture without room for the hub crop", {cv::Mat(200, 200, CV_8U, cv::Scalar(90))}},
        {"a constant picture first", {cv::Mat(kSide, kSide, CV_8U, cv::Scalar(128)), p.own.front()}},
        {"a black picture after good ones", {p.own[0], p.own[1], cv::Mat(kSide, kSide, CV_8U, cv::Scalar(0))}},
    };
    for (const auto &[description, samples] : failures) {
        SCOPED_TRACE(description);
        const QtMessageGuard guard(kWatchNothing);
        model.train(samples);
        EXPECT_TRUE(samePicture(model.getBaseImage(), base));
        EXPECT_TRUE(samePicture(model.getWeightMat(), weights));
        EXPECT_EQ(model.compare(p.heldOut, nullptr, 3, true, 0, 0.0, 0.0), distance);
        EXPECT_EQ(countOf(guard.messages(), "model unchanged"), 1);
    }

    ImageCompareModel untrained;
    untrained.train({cv::Mat(kSide, kSide, CV_8U, cv::Scalar(128))});
    EXPECT_TRUE(untrained.getBaseImage().empty());
}

TEST(Training, TrainingAgainReplacesTheModelAndItsPerLevelCopies)
{
    const HubPictures first = picturesOf(0, 2);
    const HubPictures second = picturesOf(5, 2);
    ImageCompareModel model;
    model.setRepeatNum(5);
    model.train(first.own);
    const double before = model.compare(second.heldOut, nullptr, 3, false, 0, 0.0, 0.0);
    model.setRepeatNum(7);
    model.train(second.own);
    const double after = model.compare(second.heldOut, nullptr, 3, false, 0, 0.0, 0.0);

    ImageCompareModel direct;
    direct.setRepeatNum(7);
    direct.train(second.own);
    EXPECT_EQ(after, direct.compare(second.heldOut, nullptr, 3, false, 0, 0.0, 0.0));
    EXPECT_LT(after, before);
}

// ---------------------------------------------------------------- circles of the hub centre

// Answers each hub centre with the next list of a script, or with the circle
// detector when there is no script; keeps every crop it is shown.
class ObservedCircles : public ImageCompareModel
{
public:
    explicit ObservedCircles(std::vector<std::vector<DetectedCircle>> script = {})
        : m_script(std::move(script))
    {
    }

    mutable std::vector<cv::Mat> crops;
    mutable std::vector<std::vector<DetectedCircle>> answers;

protected:
    std::vector<DetectedCircle> hubCentreCircles(const cv::Mat &crop) const override
    {
        crops.push_back(crop.clone());
        answers.push_back(m_script.empty() ? ImageCompareModel::hubCentreCircles(crop) : m_script[crops.size() - 1]);
        return answers.back();
    }

private:
    std::vector<std::vector<DetectedCircle>> m_script;
};

std::vector<DetectedCircle> circlesOfRadii(std::initializer_list<double> radii)
{
    std::vector<DetectedCircle> circles;
    for (double r : radii)
        circles.push_back(DetectedCircle{110.0, 110.0, r});
    return circles;
}

TEST(Training, InsideCircleNumIsTheMeanCountOfSmallCirclesPerHubCentre)
{
    const HubPictures p = picturesOf(0);
    // Counted: radii strictly between 0.012 and 0.023 of the largest circle's radius.
    ObservedCircles model({circlesOfRadii({100.0, 2.0, 1.0, 50.0}),         // 1: 2.0 in (1.2, 2.3)
                           circlesOfRadii({100.0, 2.2, 1.5, 2.3, 1.2}),     // 2: the band's ends are out
                           circlesOfRadii({3.0, 200.0, 4.0, 2.4, 4.6})});   // 2: in (2.4, 4.6)
    model.train(p.own);
    EXPECT_EQ(model.getInsideCircleNum(), static_cast<double>(5.0f / 3.0f));

    ObservedCircles none({{}, circlesOfRadii({100.0}), circlesOfRadii({0.5})});
    none.train(p.own);
    EXPECT_EQ(none.getInsideCircleNum(), 0.0);
}

TEST(Training, TheCircleDetectorSeesTheCentredCropOfEachSample)
{
    const HubPictures p = picturesOf(0, 1);
    SyntheticHubParams wide = resizedTo(p.hub, 450);
    wide.rotationDeg = 40.0;
    const cv::Mat wider = drawSyntheticHub(wide)(cv::Rect(0, 4, 450, 441)).clone(); // 450 x 441
    ObservedCircles model;
    model.train({p.own.front(), wider});
    ASSERT_EQ(model.crops.size(), 2u);
    EXPECT_TRUE(samePicture(model.crops[0], p.own.front()(cv::Rect(110, 110, 220, 220))));
    // Corners trunc(450 / 2.0 - 110) = 115 and trunc(441 / 2.0 - 110) = 110.
    EXPECT_TRUE(samePicture(model.crops[1], wider(cv::Rect(115, 110, 220, 220))));
    // The detector's own answers, counted as training counts them.
    for (size_t k = 0; k < model.crops.size(); ++k) {
        const std::vector<DetectedCircle> direct = CircleDetector(model.crops[k].clone()).getCircles();
        ASSERT_EQ(direct.size(), model.answers[k].size());
        EXPECT_FALSE(direct.empty()) << "the bore and the lug holes are circles";
    }
}

// ---------------------------------------------------------------- a training worked through

constexpr int kTinySide = 224; // outer and inner pictures of side 76

// The trained pictures of a model, read back from its model file (the compare
// bases have no getter).
struct TrainedPictures
{
    cv::Mat base;
    cv::Mat compareBase;
    cv::Mat weights;
    cv::Mat insideBase;
    cv::Mat insideCompareBase;
    cv::Mat insideWeights;
};

TrainedPictures picturesOfModel(ImageCompareModel &model)
{
    const QTemporaryDir dir;
    const std::string file = QFile::encodeName(dir.filePath(QStringLiteral("model.yml"))).toStdString();
    EXPECT_TRUE(model.save(file));
    cv::FileStorage fs(file, cv::FileStorage::READ);
    TrainedPictures p;
    fs["alignBaseImage"] >> p.base;
    fs["compareBaseImage"] >> p.compareBase;
    fs["weightMat"] >> p.weights;
    fs["insideBaseimage"] >> p.insideBase;
    fs["insideCompareBaseImage"] >> p.insideCompareBase;
    fs["insideWeightimage"] >> p.insideWeights;
    return p;
}

cv::Mat meanOf(const std::vector<cv::Mat> &pictures)
{
    cv::Mat sum = cv::Mat::zeros(pictures.front().size(), CV_32F);
    for (const cv::Mat &p : pictures)
        sum += p;
    return sum / static_cast<double>(pictures.size());
}

cv::Mat minimumOf(const std::vector<cv::Mat> &pictures)
{
    cv::Mat lowest = pictures.front().clone();
    for (const cv::Mat &p : pictures)
        lowest = cv::min(lowest, p);
    return lowest;
}

// `source` normalised under the ring and weights, clamped at 0 and matched per
// degree to `compareBase` with the effective weights ring x valid x weights.
cv::Mat matchedToCompareBase(const cv::Mat &source, const cv::Mat &ring, const cv::Mat &ringWeights,
                             const cv::Mat &weights, const cv::Mat &compareBase)
{
    cv::Mat m = source.clone();
    const cv::Mat effective = ringWeights.mul(ComparePictures::validShare(source, 256)).mul(weights);
    EXPECT_TRUE(ComparePictures::normalizeWeighted(m, ring, weights, 127, 50, 256));
    m.setTo(0.0f, m < 0.0f);
    TrelmoUtils::matchAngularProfile(m, effective, TrelmoUtils::imageCenter(m), 1.0f, compareBase);
    return m;
}

// Training step by step for samples that need no turn (each sample matches the
// first one best unturned), from the normalisations on.
TrainedPictures trainedWithoutTurns(const std::vector<cv::Mat> &samples, int spokes)
{
    std::vector<cv::Mat> outer;
    std::vector<cv::Mat> inner;
    for (const cv::Mat &s : samples) {
        outer.push_back(ComparePictures::resizeSample(s));
        inner.push_back(ComparePictures::resizeSample(s(cv::Rect(s.cols / 2 - 110, s.rows / 2 - 110, 220, 220))));
    }
    const cv::Point2f centre(38.0f, 38.0f);
    const cv::Mat ring = ringMask(outer.front(), centre, -1.0f, -1.0f, CV_8U);
    const cv::Mat ringWeights = ringMask(outer.front(), centre, -1.0f, -1.0f, CV_32F);
    std::vector<cv::Mat> normalisedOuter;
    std::vector<cv::Mat> normalisedInner;
    for (size_t k = 0; k < samples.size(); ++k) {
        normalisedOuter.push_back(outer[k].clone());
        normalisedInner.push_back(inner[k].clone());
        EXPECT_TRUE(ComparePictures::normalizeImage(normalisedOuter.back(), ring, 127, 50, 256));
        EXPECT_TRUE(ComparePictures::normalizeImage(normalisedInner.back(), ring, 127, 50, 256));
    }
    TrainedPictures t;
    t.base = meanOf(normalisedOuter);
    t.insideBase = meanOf(normalisedInner);

    // Outer weights: the smallest normalised value brought to mean 127 and
    // deviation 150 under the ring, below 10 dropped, then made symmetric.
    cv::Mat outerWeights = minimumOf(normalisedOuter) / 255.0;
    TrelmoUtils::normalizeMeanStd(outerWeights, outerWeights, 127.0, 150.0, ring);
    outerWeights.setTo(0.0f, outerWeights < 10.0f);
    TrainingWeights::symmetrizeWeight(outerWeights, outerWeights, spokes);
    // Inner weights: the smallest value scaled to mean 127 under the ring.
    cv::Mat innerWeights = minimumOf(normalisedInner) / 255.0;
    innerWeights *= 127.0 / cv::mean(innerWeights, ring)[0];
    innerWeights.setTo(0.0f, innerWeights < 0.0f);

    std::vector<cv::Mat> weightedOuter;
    std::vector<cv::Mat> weightedInner;
    for (size_t k = 0; k < samples.size(); ++k) {
        weightedOuter.push_back(outer[k].clone());
        weightedInner.push_back(inner[k].clone());
        EXPECT_TRUE(ComparePictures::normalizeWeighted(weightedOuter.back(), ring, outerWeights, 127, 50, 256));
        EXPECT_TRUE(ComparePictures::normalizeWeighted(weightedInner.back(), ring, innerWeights, 127, 50, 256));
    }
    t.compareBase = meanOf(weightedOuter);
    t.insideCompareBase = meanOf(weightedInner);

    // Final weights: lowered by each sample's differences from the compare bases.
    t.weights = outerWeights.clone();
    t.insideWeights = innerWeights.clone();
    for (size_t k = 0; k < samples.size(); ++k) {
        cv::Mat m = matchedToCompareBase(outer[k], ring, ringWeights, outerWeights, t.compareBase);
        m.setTo(0.0f, m < 10.0f);
        const cv::Mat i = matchedToCompareBase(inner[k], ring, ringWeights, innerWeights, t.insideCompareBase);
        TrainingWeights::lowerWeights(TrainingWeights::largeOuterDifferences(m, t.compareBase), 255.0, t.weights);
        TrainingWeights::lowerWeights(
            TrainingWeights::weightedInnerDifferences(i, t.insideCompareBase, ringWeights, innerWeights), 255.0,
            t.insideWeights);
    }
    // Comparisons keep the inner compare base at 0 or above.
    t.insideCompareBase.setTo(0.0f, t.insideCompareBase < 0.0f);
    return t;
}

// The gap of two pictures, relative to the expected picture's size: the largest
// (NORM_INF) or the mean (NORM_L1) difference.
// The gap of two pictures, relative to the expected picture's size: the largest
// (NORM_INF) or the mean (NORM_L1) difference, under `mask` when it is given.
double relativeGap(const cv::Mat &actual, const cv::Mat &expected, int norm, const cv::Mat &mask = cv::Mat())
{
    if (actual.size() != expected.size() || actual.type() != expected.type())
        return DBL_MAX;
    return cv::norm(actual, expected, norm, mask) / std::max(1.0, cv::norm(expected, norm, mask));
}

// A four-spoke hub whose valve hole lies on the compared rings, so that one turn
// matches best, and a second picture of it with other noise and a little more light.
std::vector<cv::Mat> twoTinySamples()
{
    SyntheticHubParams hub = searchHub(4, kTinySide);
    const cv::Mat first = drawSyntheticHub(hub);
    hub.seed = 7;
    hub.gain = 1.04f;
    return {first, drawSyntheticHub(hub)};
}

TEST(GoldenTraining, TwoSamplesGiveTheBasesAndWeightsWorkedOutStepByStep)
{
    const std::vector<cv::Mat> samples = twoTinySamples();
    ImageCompareModel model;
    model.setRepeatNum(4);
    model.train(samples);
    ASSERT_FALSE(model.getBaseImage().empty());
    EXPECT_EQ(model.getAverageDiameter(), 76.0);
    EXPECT_EQ(model.getRepeatNum(), 4);

    const TrainedPictures trained = picturesOfModel(model);
    const TrainedPictures expected = trainedWithoutTurns(samples, 4);
    const std::vector<std::tuple<const char *, cv::Mat, cv::Mat>> pictures = {
        {"outer base", trained.base, expected.base},
        {"outer compare base", trained.compareBase, expected.compareBase},
        {"outer weights", trained.weights, expected.weights},
        {"inner base", trained.insideBase, expected.insideBase},
        {"inner compare base", trained.insideCompareBase, expected.insideCompareBase},
        {"inner weights", trained.insideWeights, expected.insideWeights}};
    for (const auto &[name, actual, worked] : pictures)
        EXPECT_LT(relativeGap(actual, worked, cv::NORM_INF), 1e-5) << name;
}

TEST(GoldenTraining, ASampleTakenAtAnotherTurnTrainsTheSameModel)
{
    const std::vector<cv::Mat> samples = twoTinySamples();
    ImageCompareModel straight;
    straight.setRepeatNum(4);
    straight.train(samples);
    const TrainedPictures reference = picturesOfModel(straight);
    // The spoke step, under which the hub but its valve hole looks the same, and half of it.
    for (const float degrees : {90.0f, 45.0f}) {
        SCOPED_TRACE(testing::Message() << "second sample turned by " << degrees << " degrees");
        const cv::Mat turned =
            TrelmoUtils::rotateAboutPoint(samples[1], TrelmoUtils::imageCenter(samples[1]), degrees);
        ImageCompareModel withTurn;
        withTurn.setRepeatNum(4);
        withTurn.train({samples[0], turned});
        // The turned sample is turned back before it takes part: the pictures
        // agree but for the resampling of the turns. The final inner weights are
        // left out: each sample's largest difference scales them, which a
        // resampled pixel changes.
        const TrainedPictures t = picturesOfModel(withTurn);
        const cv::Mat ring = withTurn.getMaskImage();
        const auto gap = [&ring](const cv::Mat &a, const cv::Mat &b) { return relativeGap(a, b, cv::NORM_L1, ring); };
        EXPECT_LT(gap(t.base, reference.base), 0.02) << "outer base";
        EXPECT_LT(gap(t.compareBase, reference.compareBase), 0.02) << "outer compare base";
        // The weights come from the smaller of two resampled pictures: a looser match.
        EXPECT_LT(gap(t.weights, reference.weights), 0.1) << "outer weights";
        EXPECT_LT(gap(t.insideBase, reference.insideBase), 0.02) << "inner base";
        EXPECT_LT(gap(t.insideCompareBase, reference.insideCompareBase), 0.02)
            << "inner compare base";
    }
}

} // namespace
