/*
 * Checks the drawn hub pictures against what the recognition tests rely on: contrast, exact
 * repetition for equal parameters, turning in OpenCV's sense, and clear differences between hub
 * models. otherModels supplies the variants that several tests run through, and the masked
 * comparison helpers reduce two pictures to one number without letting the dark corners dilute it.
 * The tests do not depend on each other; the last one also writes a picture file to look at.
 */
#include "synthetichub.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct NamedParams
{
    std::string name;
    SyntheticHubParams params;
};

SyntheticHubParams withShape(SpokeShape shape)
{
    SyntheticHubParams p;
    p.spokeShape = shape;
    return p;
}

// The hub models a recogniser must tell apart from the default five straight spokes.
std::vector<NamedParams> otherModels()
{
    std::vector<NamedParams> models;
    SyntheticHubParams p;
    p.spokeCount = 6;
    models.push_back({"six spokes", p});
    // Starting again from the defaults keeps the six spokes out of this model, so that each entry
    // differs from the default only in its own feature.
    p = SyntheticHubParams();
    p.spokeWidth = 18.0f;
    models.push_back({"thin spokes", p});
    models.push_back({"tapered", withShape(SpokeShape::Tapered)});
    models.push_back({"split", withShape(SpokeShape::Split)});
    models.push_back({"twisted", withShape(SpokeShape::Twisted)});
    SyntheticHubParams mirrored = withShape(SpokeShape::Mirrored);
    // An even count lets the sense of the twist alternate all the way round; with five spokes, the
    // first and the last are neighbours and would both curve the same way.
    mirrored.spokeCount = 10;
    models.push_back({"ten mirrored", mirrored});
    p = SyntheticHubParams();
    p.lugHoleCount = 4;
    p.boreRadius = 32.0f;
    models.push_back({"four lugs, wide bore", p});
    return models;
}

cv::Mat discMask(cv::Size size, float radius)
{
    cv::Mat inside = cv::Mat::zeros(size, CV_8U);
    // The disc sits on the whole pixel size / 2 and its radius is cut to an integer, so 106.5
    // selects a radius of 106.
    cv::circle(inside, cv::Point(size.width / 2, size.height / 2), static_cast<int>(radius), cv::Scalar(255),
               cv::FILLED);
    return inside;
}

// Mean absolute grey difference inside a centred disc.
double meanDifference(const cv::Mat &a, const cv::Mat &b, float radius)
{
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    return cv::mean(difference, discMask(a.size(), radius))[0];
}

double meanDifferenceInsideRim(const cv::Mat &a, const cv::Mat &b, const SyntheticHubParams &p)
{
    // The 4 pixels beyond the rim take in its soft outer edge, where a shifted or resized hub
    // would show.
    return meanDifference(a, b, p.rimOuterRadius + 4.0f);
}

// Correlation coefficient of two pictures inside the rim: 1 for the same hub
// under any gain and offset.
double correlationInsideRim(const cv::Mat &a, const cv::Mat &b, const SyntheticHubParams &p)
{
    const cv::Mat inside = discMask(a.size(), p.rimOuterRadius + 4.0f);
    cv::Mat fa;
    cv::Mat fb;
    a.convertTo(fa, CV_64F);
    b.convertTo(fb, CV_64F);
    // Removing the mean inside the mask cancels an offset, and the division by both norms at the
    // end cancels a gain. Pixels outside the mask are shifted too, but the weight sets them to
    // zero before the products are summed.
    fa -= cv::mean(fa, inside);
    fb -= cv::mean(fb, inside);
    cv::Mat weight;
    inside.convertTo(weight, CV_64F, 1.0 / 255.0);
    const cv::Mat wa = fa.mul(weight);
    const cv::Mat wb = fb.mul(weight);
    return wa.dot(wb) / std::sqrt(wa.dot(wa) * wb.dot(wb));
}

cv::Mat turned(const cv::Mat &picture, double angleDeg)
{
    // This must be the same point that drawSyntheticHub turns the hub about, size / 2 on both
    // axes. Using (size - 1) / 2 would displace the turned picture against a hub drawn turned.
    const cv::Point2f centre(static_cast<float>(picture.cols / 2.0), static_cast<float>(picture.rows / 2.0));
    cv::Mat result;
    cv::warpAffine(picture, result, cv::getRotationMatrix2D(centre, angleDeg, 1.0), picture.size(), cv::INTER_CUBIC,
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    return result;
}

TEST(SyntheticHub, PicturesAreSquareGreyWithContrastAndBelow230)
{
    std::vector<NamedParams> cases = otherModels();
    cases.push_back({"default", SyntheticHubParams()});
    // The rim highlight alone passes the limit here: 214 * 1.1 + 12 = 247.4 before uneven light,
    // blur and noise, so this case depends on the cap at 229.
    SyntheticHubParams harsh;
    harsh.gain = 1.1f;
    harsh.offset = 12.0f;
    harsh.gradient = 0.15f;
    harsh.noiseSigma = 4.0f;
    cases.push_back({"bright, uneven light, noisy", harsh});
    SyntheticHubParams odd = resizedTo(SyntheticHubParams(), 301);
    // Set after the resize, so the width of 8 is in pixels of the 301-pixel picture and is not
    // scaled down again. 24 is the highest spoke count that drawSyntheticHub accepts.
    odd.spokeCount = 24;
    odd.spokeWidth = 8.0f;
    cases.push_back({"odd size, 24 spokes", odd});
    cases.push_back({"small", resizedTo(SyntheticHubParams(), 76)});
    for (const NamedParams &c : cases) {
        SCOPED_TRACE(c.name);
        const cv::Mat picture = drawSyntheticHub(c.params);
        ASSERT_EQ(picture.type(), CV_8UC1);
        EXPECT_EQ(picture.size(), cv::Size(c.params.size, c.params.size));
        double darkest = 0.0;
        double brightest = 0.0;
        cv::minMaxLoc(picture, &darkest, &brightest);
        EXPECT_LT(brightest, 230.0);
        EXPECT_GT(brightest, 170.0);
        EXPECT_LT(darkest, 40.0);
    }
}

TEST(SyntheticHub, SameParametersGiveSamePictureAndSeedsVaryTheNoise)
{
    const SyntheticHubParams base;
    const SyntheticHubParams first = withRandomDisturbances(base, 7);
    // The infinity norm is the largest difference of any pixel, so zero means the pictures are
    // identical.
    EXPECT_EQ(cv::norm(drawSyntheticHub(first), drawSyntheticHub(withRandomDisturbances(base, 7)), cv::NORM_INF), 0.0);
    const cv::Mat other = drawSyntheticHub(withRandomDisturbances(base, 8));
    EXPECT_GT(cv::norm(drawSyntheticHub(first), other, cv::NORM_L1), 0.0);
    // Disturbances change the picture, not the hub.
    EXPECT_GT(correlationInsideRim(drawSyntheticHub(first), drawSyntheticHub(base), base), 0.95);
}

TEST(SyntheticHub, HubDrawnTurnedEqualsPictureTurnedCounterClockwise)
{
    for (const NamedParams &model : otherModels()) {
        // The angles cover both senses of rotation, and two of them fall between pixel positions,
        // so the turned picture has to be interpolated.
        for (double angle : {37.5, -90.0, 123.25}) {
            SCOPED_TRACE(model.name + " at " + std::to_string(angle));
            SyntheticHubParams turnedParams = model.params;
            turnedParams.rotationDeg = angle;
            const double difference = meanDifferenceInsideRim(drawSyntheticHub(turnedParams),
                                                              turned(drawSyntheticHub(model.params), angle),
                                                              model.params);
            // Interpolation softens edges a little, so the pictures are not equal bit for bit; a
            // mean of one grey level leaves room for that but not for a turn in the wrong sense.
            EXPECT_LT(difference, 1.0);
        }
    }
}

TEST(SyntheticHub, ValveHoleIsTheDarkSpotOnTheRimWhereReported)
{
    SyntheticHubParams p;
    p.valveAngleDeg = 0.0f;
    p.rotationDeg = 90.0;
    p.centreOffset = cv::Point2f(0.3f, -0.4f);
    // Turned a quarter counter-clockwise, a valve on the right ends above the centre.
    const cv::Point2f above = syntheticValveCentre(p);
    // Worked through: the hole starts at (188, 0) from the centre, the quarter turn moves it to
    // (0, -188), and the shifted centre (220.3, 219.6) puts it at (220.3, 31.6).
    EXPECT_NEAR(above.x, p.size / 2.0 + 0.3, 1e-3);
    EXPECT_NEAR(above.y, p.size / 2.0 - 0.4 - p.valvePitchRadius, 1e-3);

    for (double rotation : {0.0, 90.0, 200.5}) {
        SCOPED_TRACE(rotation);
        p.rotationDeg = rotation;
        const cv::Mat picture = drawSyntheticHub(p);
        const cv::Point2f valve = syntheticValveCentre(p);
        // Mat::at takes the row first, so y comes before x.
        EXPECT_LT(picture.at<uchar>(cvRound(valve.y), cvRound(valve.x)), 40);
        // The same ring position a few degrees on is bright rim.
        SyntheticHubParams beside = p;
        // At a pitch radius of 188, 8 degrees is about 26 pixels along the ring, well clear of a
        // hole of radius 5.
        beside.valveAngleDeg += 8.0f;
        const cv::Point2f rim = syntheticValveCentre(beside);
        EXPECT_GT(picture.at<uchar>(cvRound(rim.y), cvRound(rim.x)), 150);
    }
}

TEST(SyntheticHub, HubWithoutValveHoleDiffersOnlyWhereTheHoleWas)
{
    SyntheticHubParams p = withRandomDisturbances(SyntheticHubParams(), 11);
    p.rotationDeg = 47.0;
    const cv::Mat withHole = drawSyntheticHub(p);
    p.valveHole = false;
    const cv::Mat withoutHole = drawSyntheticHub(p);

    // The position does not depend on valveHole, so it is still valid although the flag is now
    // false.
    const cv::Point2f valve = syntheticValveCentre(p);
    EXPECT_GT(withoutHole.at<uchar>(cvRound(valve.y), cvRound(valve.x)), 150);
    // The edge ramp and the blur reach a few pixels beyond the hole's radius; the same noise
    // seed keeps everything else equal to the last bit.
    cv::Mat outside = cv::Mat(p.size, p.size, CV_8U, cv::Scalar(255));
    cv::circle(outside, cv::Point(cvRound(valve.x), cvRound(valve.y)), cvRound(p.valveHoleRadius + 6.0f),
               cv::Scalar(0), cv::FILLED);
    cv::Mat difference;
    cv::absdiff(withHole, withoutHole, difference);
    EXPECT_EQ(cv::countNonZero(difference & outside), 0);
    // Guards against a flag without effect, for which the check above would pass as well. A hole
    // of radius 5 covers about 78 pixels, so more than 50 must change.
    EXPECT_GT(cv::countNonZero(difference), 50);
}

TEST(SyntheticHub, OtherModelsDifferAtEveryRotation)
{
    // Compared at half size to keep the full turn quick.
    const SyntheticHubParams base;
    cv::Mat reference;
    cv::resize(drawSyntheticHub(base), reference, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
    // Only the two radii that the masks use are halved. The other lengths keep their full size, so
    // these parameters must not be used for drawing.
    SyntheticHubParams halfSize = base;
    halfSize.rimOuterRadius *= 0.5f;
    halfSize.hubRadius *= 0.5f;
    for (const NamedParams &model : otherModels()) {
        SCOPED_TRACE(model.name);
        cv::Mat candidate;
        cv::resize(drawSyntheticHub(model.params), candidate, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
        // Starts above any possible mean, as 8-bit pictures differ by at most 255.
        double closestWheel = 1e9;
        double closestCentre = 1e9;
        // The smallest difference over the turn is kept, so a model counts as different only if
        // even its best alignment with the reference is poor.
        for (int angle = 0; angle < 360; angle += 2) {
            const cv::Mat candidateTurned = turned(candidate, angle);
            closestWheel = std::min(closestWheel, meanDifferenceInsideRim(reference, candidateTurned, halfSize));
            // The hub disc is measured by itself because a change in lug holes or bore is diluted
            // over the wheel: with mask radii 42 and 106 the disc is about 16 % of the area, so a
            // difference of 3 there adds only about 0.5 to the wheel's mean.
            closestCentre = std::min(closestCentre, meanDifference(reference, candidateTurned, halfSize.hubRadius));
        }
        // A turned copy of the same hub stays below 1 (the test above).
        EXPECT_TRUE(closestWheel > 3.0 || closestCentre > 3.0) << closestWheel << ", " << closestCentre;
    }
}

TEST(SyntheticHub, ParametersOutsideTheirRangesThrow)
{
    // The nearest counts on either side of the accepted range 3..24.
    for (int spokes : {2, 25}) {
        SyntheticHubParams p;
        p.spokeCount = spokes;
        EXPECT_THROW(drawSyntheticHub(p), cv::Exception) << spokes << " spokes";
    }
    // The radii must grow from bore to hub to inner rim to outer rim; here the inner rim is 206
    // and the outer 205.
    SyntheticHubParams inverted;
    inverted.rimInnerRadius = inverted.rimOuterRadius + 1.0f;
    EXPECT_THROW(drawSyntheticHub(inverted), cv::Exception);
}

TEST(SyntheticHub, WritesASampleSheetIntoTheBuildFolder)
{
    std::vector<NamedParams> tiles = otherModels();
    tiles.insert(tiles.begin(), {"default", SyntheticHubParams()});
    SyntheticHubParams disturbed = withRandomDisturbances(SyntheticHubParams(), 3);
    // Both values are set after withRandomDisturbances because it overwrites the gradient, drawing
    // at most 0.06; 0.12 makes the uneven light easy to see.
    disturbed.rotationDeg = 17.0;
    disturbed.gradient = 0.12f;
    tiles.push_back({"disturbed", disturbed});
    const int columns = 3;
    const int side = SyntheticHubParams().size;
    // Rounds up so that a partly filled last row gets its space: 9 tiles give 3 rows, 10 would
    // give 4.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    cv::Mat sheet = cv::Mat::zeros(rows * side, columns * side, CV_8U);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // The tile is copied into a view of the sheet, so each tile must have exactly the default
        // side length. Tile 7 goes to row 2, column 1.
        drawSyntheticHub(tiles[i].params).copyTo(sheet(cv::Rect(column * side, row * side, side, side)));
    }
    // imwrite does not create folders, so the build folder has to exist when the test runs.
    EXPECT_TRUE(cv::imwrite(std::string(HX_TEST_BINDIR) + "/synthetic_hubs.png", sheet));
}

} // namespace
