/*
 * Trains models on synthetic hub pictures and checks the state that training leaves behind. Most
 * tests train one model, then compare its pictures, masks and distances for exact equality with a
 * reference: a second model, a copy taken beforehand or a value worked out by hand. A picture kept
 * out of training supplies the distances, which shows that the comparison side follows the new
 * state as well. The circle tests subclass the model instead, so they can feed in circle lists or
 * look at the crops that training passes on.
 */
#include "circledetector.h"
#include "imagecomparemodel.h"
#include "ringmasks.h"

#include "qtmessageguard.h"
#include "trainedmodels.h"

#include "trelmoutils.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 440; // pictures of this side give models of outer side 152

const QStringList kWatchNothing{QStringLiteral("<nothing is watched>")};

// One hub's parameters with its training pictures and one further picture that is never trained
// on.
struct HubPictures
{
    SyntheticHubParams hub;
    std::vector<cv::Mat> own;
    cv::Mat heldOut;
};

// The index goes into the recipe list unchecked. The two sets take different last arguments, for
// hub 0 these are 21 and 31, so the held-out picture is not simply a repeat of a training picture.
HubPictures picturesOf(size_t model, int count = 3)
{
    HubPictures p;
    p.hub = sixHubModels(kSide)[model].params;
    p.own = hubPictures(p.hub, count, 21 + model);
    p.heldOut = hubPictures(p.hub, 1, 31 + model).front();
    return p;
}

// Size and type are compared first because cv::norm requires both to match. Two empty pictures of
// the same type count as equal without reaching it. A maximum difference of 0 means that every
// element is equal.
bool samePicture(const cv::Mat &a, const cv::Mat &b)
{
    return a.size() == b.size() && a.type() == b.type() && (a.empty() || cv::norm(a, b, cv::NORM_INF) == 0.0);
}

// Counts messages, not occurrences: a message holding the fragment twice still adds one. The match
// is case-sensitive.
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
    // The expected masks are rebuilt from the model's own base pictures; the inner centre is 76 /
    // 2 = 38.
    const cv::Mat ring = ringMask(base, TrelmoUtils::imageCenter(base), -1.0f, -1.0f, CV_8U);
    EXPECT_TRUE(samePicture(model.getMaskImage(), ring));
    const cv::Mat innerRing = ringMask(model.getInsideBaseImage(), cv::Point2f(38.0f, 38.0f), -1.0f, -1.0f, CV_8U);
    EXPECT_TRUE(samePicture(model.getInsideMaskImage(), innerRing));

    // Training leaves the calibration to the calibration steps.
    EXPECT_EQ(model.getDisThre(), 0.25);
    EXPECT_EQ(model.getName(), "hub-A");
    EXPECT_EQ(model.getTrueSampleDisMean(), -1.0);
    EXPECT_EQ(model.getFalseSampleMinDis(), -1.0);
    // DBL_MAX is also the distance of a rejected frame, so anything smaller shows that the model
    // accepts a picture it was not trained on.
    model.setDisThre(DBL_MAX);
    EXPECT_LT(model.compare(p.heldOut, nullptr, 3, true, 0, 0.0, 0.0), DBL_MAX);
}

// The presets 5 and 7 are tried on the same pictures, so at least one of them is not the true
// count and must survive training all the same. Only 0 leaves room for the estimate.
TEST(Training, KeepsASpokeCountThatIsSetAndStoresItsEstimateOtherwise)
{
    const std::vector<cv::Mat> own = picturesOf(0, 2).own;
    for (int preset : {5, 7, 0}) {
        SCOPED_TRACE(testing::Message() << "preset " << preset);
        ImageCompareModel model;
        model.setRepeatNum(preset);
        model.train(own);
        if (preset >= 1)
            EXPECT_EQ(model.getRepeatNum(), preset);
        else // the estimate of the base picture: a count, or -1 / -2 when no single count fits
            EXPECT_NE(model.getRepeatNum(), 0);
    }
}

TEST(Training, SkipsUnusablePicturesAndTrainsColourPicturesAsGrey)
{
    const HubPictures p = picturesOf(0);
    ImageCompareModel plain;
    plain.train(p.own);

    cv::Mat sixteenBit;
    // The factor 256 takes 255 to 65280, which still fits into 16 bits, so the content stays
    // intact and only the depth makes the picture unusable.
    p.own.front().convertTo(sixteenBit, CV_16U, 256.0);
    // Unusable pictures first: the square side must still come from the first usable one.
    std::vector<cv::Mat> withUnusable = {cv::Mat(200, 200, CV_8U, cv::Scalar(90)), sixteenBit, cv::Mat(),
                                         cv::Mat(219, 500, CV_8U, cv::Scalar(90))};
    withUnusable.insert(withUnusable.end(), p.own.begin(), p.own.end());
    std::vector<cv::Mat> colour;
    for (const cv::Mat &grey : p.own) {
        cv::Mat bgr;
        // All three channels receive the grey value, so converting back gives the same grey and
        // the result can be compared exactly.
        cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
        colour.push_back(bgr);
    }

    for (const auto &[description, samples] :
         std::vector<std::pair<const char *, std::vector<cv::Mat>>>{{"with unusable pictures", withUnusable},
                                                                    {"colour", colour}}) {
        SCOPED_TRACE(description);
        // A fresh guard per case keeps the message counts apart.
        const QtMessageGuard guard(kWatchNothing);
        ImageCompareModel model;
        model.train(samples);
        EXPECT_TRUE(samePicture(model.getBaseImage(), plain.getBaseImage()));
        EXPECT_TRUE(samePicture(model.getWeightMat(), plain.getWeightMat()));
        EXPECT_TRUE(samePicture(model.getInsideWeightImage(), plain.getInsideWeightImage()));
        EXPECT_EQ(model.compare(p.heldOut, nullptr, 3, true, 0, 0.0, 0.0),
                  plain.compare(p.heldOut, nullptr, 3, true, 0, 0.0, 0.0));
        // One message per skipped picture: 7 - 3 = 4 in the first case, 3 - 3 = 0 for colour.
        EXPECT_EQ(countOf(guard.messages(), "skipped"), samples.size() - p.own.size());
    }
}

TEST(Training, AFailedTrainingKeepsThePreviousState)
{
    const HubPictures p = picturesOf(0);
    ImageCompareModel model;
    model.train(p.own);
    // Deep copies, since a plain cv::Mat copy shares its pixels and would change along with a
    // write in place.
    const cv::Mat base = model.getBaseImage().clone();
    const cv::Mat weights = model.getWeightMat().clone();
    const double distance = model.compare(p.heldOut, nullptr, 3, true, 0, 0.0, 0.0);
    // With DBL_MAX here, the equality below would also hold for a model that had come to reject
    // everything.
    ASSERT_LT(distance, DBL_MAX);

    cv::Mat sixteenBit;
    p.own.front().convertTo(sixteenBit, CV_16U, 256.0);
    // The last two cases contain usable pictures too: a constant or black picture makes the whole
    // training fail, whereas the unusable kinds are merely skipped when others remain.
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

// A per-level copy left over from the first training would make the distance differ from that of a
// model trained only on the second hub.
TEST(Training, TrainingAgainReplacesTheModelAndItsPerLevelCopies)
{
    const HubPictures first = picturesOf(0, 2);
    const HubPictures second = picturesOf(5, 2);
    ImageCompareModel model;
    model.setRepeatNum(5);
    model.train(first.own);
    const double before = model.compare(second.heldOut, nullptr, 3, false, 0, 0.0, 0.0);
    // Must come before training, which keeps a count that is already set; the 5 would otherwise
    // stay.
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

    // Mutable because the overridden method that records into them is const.
    mutable std::vector<cv::Mat> crops;
    mutable std::vector<std::vector<DetectedCircle>> answers;

protected:
    // The crop is stored first, so its index is crops.size() - 1. A script therefore needs a list
    // for every call, as the index is not checked.
    std::vector<DetectedCircle> hubCentreCircles(const cv::Mat &crop) const override
    {
        crops.push_back(crop.clone());
        answers.push_back(m_script.empty() ? ImageCompareModel::hubCentreCircles(crop) : m_script[crops.size() - 1]);
        return answers.back();
    }

private:
    std::vector<std::vector<DetectedCircle>> m_script;
};

// The shared centre is the middle of a 220 x 220 crop; the tests vary only the radius.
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
    // The expected mean is divided in float and then widened, because 5.0 / 3.0 in double is a
    // different number and the comparison is exact.
    EXPECT_EQ(model.getInsideCircleNum(), static_cast<double>(5.0f / 3.0f));

    // No circles, a largest circle alone, and a tiny circle that is itself the largest: each adds
    // 0 to the mean. The band is relative, so 0.5 is measured against its own radius.
    ObservedCircles none({{}, circlesOfRadii({100.0}), circlesOfRadii({0.5})});
    none.train(p.own);
    EXPECT_EQ(none.getInsideCircleNum(), 0.0);
}

TEST(Training, TheCircleDetectorSeesTheCentredCropOfEachSample)
{
    const HubPictures p = picturesOf(0, 1);
    SyntheticHubParams wide = resizedTo(p.hub, 450);
    wide.rotationDeg = 40.0;
    // Keeps rows 4 to 444 of the square drawing. The odd height puts the crop corner at 110.5,
    // which brings the truncation into play.
    const cv::Mat wider = drawSyntheticHub(wide)(cv::Rect(0, 4, 450, 441)).clone(); // 450 x 441
    ObservedCircles model;
    model.train({p.own.front(), wider});
    ASSERT_EQ(model.crops.size(), 2u);
    EXPECT_TRUE(samePicture(model.crops[0], p.own.front()(cv::Rect(110, 110, 220, 220))));
    // Corners trunc(450 / 2.0 - 110) = 115 and trunc(441 / 2.0 - 110) = 110.
    EXPECT_TRUE(samePicture(model.crops[1], wider(cv::Rect(115, 110, 220, 220))));
    // The detector's own answers, counted as training counts them.
    for (size_t k = 0; k < model.crops.size(); ++k) {
        // The detector gets a copy, so the recorded crop stays as it was. Only the number of
        // circles is compared with the recorded answer.
        const std::vector<DetectedCircle> direct = CircleDetector(model.crops[k].clone()).getCircles();
        ASSERT_EQ(direct.size(), model.answers[k].size());
        EXPECT_FALSE(direct.empty()) << "the bore and the lug holes are circles";
    }
}

} // namespace
