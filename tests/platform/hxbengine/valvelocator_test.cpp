/*
 * Measures ValveLocator on drawn hubs whose true valve angle and centre are known. Bands are
 * calibrated once per design through bandAt() and then passed to locate(), which has to find the
 * hole on disturbed, coloured, shifted and rimless pictures. Radii in a band are fractions of the
 * wheel's radius, so one band serves pictures in which the wheel differs in size. Other tests
 * cover hubs without a hole and input that cannot be searched, where the error code, the angle and
 * the score have to tell the failure.
 */
#include "valvehubs.h"
#include "valvelocator.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace PositioningConstants;

// Each design's band, calibrated once per binary on its untouched picture by a click on
// the true valve centre, as the task designer does.
const std::vector<ValveBand> &designBands()
{
    static const std::vector<ValveBand> bands = [] {
        std::vector<ValveBand> all;
        for (const ValveHubDesign &design : valveHubDesigns()) {
            const std::optional<ValveBand> band =
                ValveLocator().bandAt(drawSyntheticHub(design.params), syntheticValveCentre(design.params));
            // A design that fails to calibrate still gets an entry, an unset band, so that indices
            // here keep matching those of valveHubDesigns(). The validity check in the first test
            // then reports it.
            all.push_back(band.value_or(ValveBand()));
        }
        return all;
    }();
    return bands;
}

// Sorts its own copy, so the caller's order is kept. With an even count it takes the upper of the
// two middle values: 0.1, 0.2, 0.3, 0.4 gives index 2, which is 0.3. An empty list gives 0.0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

TEST(ValveLocator, BandOfEveryDesignHoldsItsValveHole)
{
    const std::vector<ValveHubDesign> designs = valveHubDesigns();
    for (size_t i = 0; i < designs.size(); ++i) {
        SCOPED_TRACE(designs[i].name);
        const ValveBand &band = designBands()[i];
        ASSERT_TRUE(band.isValid());
        // The detected rim lies a pixel or two inside the drawn outer edge.
        const double pitch = designs[i].params.valvePitchRadius / designs[i].params.rimOuterRadius;
        EXPECT_LT(band.inner, pitch);
        EXPECT_GT(band.outer, pitch);
        EXPECT_NEAR(band.holeRadius, designs[i].params.valveHoleRadius / designs[i].params.rimOuterRadius, 0.005);
        // The ring stays on the rim, clear of the dark windows between the spokes.
        EXPECT_GT(band.inner * designs[i].params.rimOuterRadius, designs[i].params.rimInnerRadius);
    }
}

TEST(ValveLocator, FindsTheValveOnTwoHundredDisturbedHubs)
{
    const ValveLocator locator;
    std::vector<double> angleErrors;
    int accurate = 0;
    const std::vector<ValveHubCase> cases = valveHubCases(200, 20);
    for (const ValveHubCase &c : cases) {
        const ValveLocation location = locator.locate(drawSyntheticHub(c.params), designBands()[c.design]);
        // A miss is a failure in itself and is left out of the statistics, because its angle of
        // 361 or more is no direction and would distort the median.
        if (!location.found()) {
            ADD_FAILURE() << "not found: design " << c.design << " rotation " << c.params.rotationDeg << " score "
                          << location.score;
            continue;
        }
        const double angleError = angleDifference(location.angle, syntheticValveAngle(c.params));
        const cv::Point2f truth = syntheticValveCentre(c.params);
        const double centreError = std::hypot(location.centre.x - truth.x, location.centre.y - truth.y);
        angleErrors.push_back(angleError);
        EXPECT_GE(location.angle, 0.0);
        EXPECT_LT(location.angle, 360.0);
        EXPECT_GT(location.score, 0.5);
        // Both limits must hold, under 1 degree and under 2 pixels. Up to two of the 200 hubs may
        // exceed them, whereas a single hub that is not found already fails the test.
        if (angleError < 1.0 && centreError < 2.0)
            ++accurate;
    }
    EXPECT_GE(accurate, 198) << "of " << cases.size();
    EXPECT_LT(median(angleErrors), 0.3);
}

TEST(ValveLocator, AnglesRunCounterClockwiseFromTheRightAndStayBelow360)
{
    const ValveHubDesign design = valveHubDesigns().front();
    // 359.8 and 0.2 lie on either side of the seam, only 0.4 degrees apart. Near it a small error
    // can carry the result across, yet it must stay from 0 up to but not including 360.
    for (float valveAngle : {0.0f, 90.0f, 180.0f, 270.0f, 359.8f, 0.2f}) {
        SCOPED_TRACE(valveAngle);
        SyntheticHubParams p = design.params;
        p.valveAngleDeg = valveAngle;
        const ValveLocation location = ValveLocator().locate(drawSyntheticHub(p), designBands().front());
        ASSERT_TRUE(location.found());
        EXPECT_GE(location.angle, 0.0);
        EXPECT_LT(location.angle, 360.0);
        EXPECT_LT(angleDifference(location.angle, valveAngle), 0.3);
    }
}

TEST(ValveLocator, HubWithoutValveHoleIsNotFound)
{
    const std::vector<ValveHubCase> cases = valveHubCases(10, 21);
    // The case is taken by value because its hole is switched off before drawing.
    for (ValveHubCase c : cases) {
        SCOPED_TRACE(c.design);
        c.params.valveHole = false;
        const ValveLocation location = ValveLocator().locate(drawSyntheticHub(c.params), designBands()[c.design]);
        EXPECT_EQ(location.error, PositioningError::kValveNotFound);
        EXPECT_GE(location.angle, 361.0);
        EXPECT_LT(location.score, kMinScore);
        // The wheel itself is still found, so the failure comes from the missing hole and not from
        // a lost rim.
        EXPECT_TRUE(location.wheel.rimFound);
    }
}

TEST(ValveLocator, ColourPicturesGiveTheGreyResult)
{
    const cv::Mat grey = drawSyntheticHub(valveHubCases(1, 22).front().params);
    const ValveLocation fromGrey = ValveLocator().locate(grey, designBands().front());
    ASSERT_TRUE(fromGrey.found());
    // Both conversions repeat the grey value in each colour channel, so turning them back into
    // grey gives the same pixels. That is why the angles must be equal and not just close.
    for (int code : {cv::COLOR_GRAY2BGR, cv::COLOR_GRAY2BGRA}) {
        cv::Mat colour;
        cv::cvtColor(grey, colour, code);
        const ValveLocation fromColour = ValveLocator().locate(colour, designBands().front());
        ASSERT_TRUE(fromColour.found());
        EXPECT_DOUBLE_EQ(fromColour.angle, fromGrey.angle);
    }
}

// One call that locate() must refuse, with the code it has to give.
struct UnusableCase
{
    const char *description;
    cv::Mat picture;
    ValveBand band;
    int error;
};

TEST(ValveLocator, PicturesAndBandsThatCannotBeSearchedFailWithTheirCodes)
{
    const cv::Mat hub = drawSyntheticHub(SyntheticHubParams());
    const ValveBand band = designBands().front();
    cv::Mat wide, twoChannels, floating;
    // Scaling by 256 spreads the 8-bit values over the 16-bit range without overflow: 255 becomes
    // 65280. The picture is thus refused for its depth, not for being dark.
    hub.convertTo(wide, CV_16U, 256.0);
    cv::merge(std::vector<cv::Mat>{hub, hub}, twoChannels);
    hub.convertTo(floating, CV_32F);
    // Each case spoils either the picture or the band and leaves the other usable, so the code
    // points to one cause. Comparisons with NAN are false, so a check that only looks for an inner
    // edge above the outer one would let it through. A hole radius of 0.002 is below one pixel on
    // any wheel with a radius under 500 pixels.
    const std::vector<UnusableCase> cases = {
        {"empty", cv::Mat(), band, PositioningError::kEmptyPicture},
        {"16 bits", wide, band, PositioningError::kUnusablePicture},
        {"float", floating, band, PositioningError::kUnusablePicture},
        {"two channels", twoChannels, band, PositioningError::kUnusablePicture},
        {"too small", hub(cv::Rect(0, 0, kMinPictureSide - 1, 200)), band, PositioningError::kUnusablePicture},
        {"unset band", hub, ValveBand(), PositioningError::kUnusableBand},
        {"inverted band", hub, ValveBand{0.9, 0.8, 0.01}, PositioningError::kUnusableBand},
        {"not a number", hub, ValveBand{0.8, NAN, 0.01}, PositioningError::kUnusableBand},
        {"hole under a pixel", hub, ValveBand{0.8, 0.9, 0.002}, PositioningError::kUnusableBand},
    };
    for (const UnusableCase &c : cases) {
        SCOPED_TRACE(c.description);
        const ValveLocation location = ValveLocator().locate(c.picture, c.band);
        EXPECT_EQ(location.error, c.error);
        EXPECT_EQ(location.angle, kFailedAngle);
        EXPECT_FALSE(location.found());
    }
}

TEST(ValveLocator, WithoutRimTheBandIsTakenOnThePicturesInscribedCircle)
{
    // A bright plate with one hole, 150 px right of the middle: no circle but the hole's own.
    cv::Mat plate(400, 400, CV_8U, cv::Scalar(190));
    // The picture's inscribed circle has a radius of 200 around (200, 200). The hole at x = 350 is
    // 150 / 200 = 0.75 of that away, inside the ring from 0.7 to 0.8, and its radius is 5 / 200 =
    // 0.025.
    cv::circle(plate, cv::Point(350, 200), 5, cv::Scalar(20), cv::FILLED, cv::LINE_AA);
    cv::GaussianBlur(plate, plate, cv::Size(), 0.8);
    const ValveLocation location = ValveLocator().locate(plate, ValveBand{0.7, 0.8, 5.0 / 200.0});
    ASSERT_TRUE(location.found());
    EXPECT_FALSE(location.wheel.rimFound);
    EXPECT_DOUBLE_EQ(location.wheel.radius, 200.0);
    // The hole lies level with the middle and to its right, which is angle 0.
    EXPECT_LT(angleDifference(location.angle, 0.0), 0.5);
    EXPECT_LT(std::hypot(location.centre.x - 350.0, location.centre.y - 200.0), 0.5);
}

TEST(ValveLocator, RingReachingOutOfThePictureIsSearchedWhereItIsInside)
{
    SyntheticHubParams p = valveHubDesigns().front().params;
    // The hub moves 60 pixels to the right, so the ring leaves the picture on that side, while the
    // valve at 180 degrees sits on the left and stays visible.
    p.centreOffset = cv::Point2f(60.0f, 0.0f);
    p.valveAngleDeg = 180.0f;
    const ValveLocation location = ValveLocator().locate(drawSyntheticHub(p), designBands().front());
    ASSERT_TRUE(location.found());
    EXPECT_LT(angleDifference(location.angle, 180.0), 1.0);
}

TEST(ValveLocator, BandAtAClickNeedsAHoleThere)
{
    const SyntheticHubParams p = valveHubDesigns().front().params;
    const cv::Mat hub = drawSyntheticHub(p);
    const cv::Point2f valve = syntheticValveCentre(p);
    // A click a few pixels off the hole's middle gives the same band within a pixel.
    const std::optional<ValveBand> offCentre = ValveLocator().bandAt(hub, valve + cv::Point2f(3.0f, -2.0f));
    ASSERT_TRUE(offCentre.has_value());
    // Band values are fractions of the rim radius, so one pixel is 1 / rimOuterRadius in their
    // unit.
    const double pixel = 1.0 / p.rimOuterRadius;
    EXPECT_NEAR(offCentre->inner, designBands().front().inner, pixel);
    EXPECT_NEAR(offCentre->outer, designBands().front().outer, pixel);

    SyntheticHubParams plain = p;
    plain.valveHole = false;
    // The click is at the same spot, but nothing is drawn there, so no band may come back. An
    // empty picture gives none either.
    EXPECT_FALSE(ValveLocator().bandAt(drawSyntheticHub(plain), valve).has_value());
    EXPECT_FALSE(ValveLocator().bandAt(cv::Mat(), valve).has_value());
}

} // namespace
