#include "angularprofile.h"

#include "synthetichub.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Every pixel's angle (degrees, clockwise on the screen) and radius about a
// centre, as the engine computes them.
void polarMaps(cv::Size size, cv::Point2f centre, cv::Mat &angles, cv::Mat &radii)
{
    cv::Mat dx(size, CV_32F);
    cv::Mat dy(size, CV_32F);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            dx.at<float>(y, x) = static_cast<float>(x) - centre.x;
            dy.at<float>(y, x) = static_cast<float>(y) - centre.y;
        }
    }
    cv::cartToPolar(dx, dy, radii, angles, true);
}

// A small hub picture as the engine sees it: float grey values.
cv::Mat hubPicture()
{
    SyntheticHubParams p = resizedTo(SyntheticHubParams(), 200);
    p.noiseSigma = 2.0f;
    cv::Mat picture;
    drawSyntheticHub(p).convertTo(picture, CV_32F);
    return picture;
}

// Weight 1 on the ring between the radii, else 0.
cv::Mat ringWeights(cv::Size size, cv::Point2f centre, float inner, float outer)
{
    cv::Mat angles;
    cv::Mat radii;
    polarMaps(size, centre, angles, radii);
    cv::Mat weights;
    cv::Mat((radii >= inner) & (radii <= outer)).convertTo(weights, CV_32F, 1.0 / 255.0);
    return weights;
}

struct ArcCase
{
    std::string name;
    double radius;
    double angleDeg;
    std::map<int, double> shares; // degree → share of the pixel's weighted value; others 0
};

TEST(AngularProfile, OnePixelSpreadsItsValueOverTheDegreesOfItsArc)
{
    const double inner = 1.0 / 5.72958; // one whole degree of the arc at radius 10
    const std::vector<ArcCase> cases = {
        // The arc lies inside degree 45, which receives both end additions.
        {"arc within one degree", 100.0, 45.5, {{45, 2.745}}},
        // lo = -2.365 truncates to -2: degree 358 takes 1.365 of the span and 357 nothing.
        {"arc across 0 from below", 10.0, 0.5,
         {{358, 1.365 / 5.72958}, {359, inner}, {0, inner}, {1, inner}, {2, inner}, {3, 0.365 / 5.72958}}},
        {"arc across 360 from above", 10.0, 359.5,
         {{356, 0.365 / 5.72958}, {357, inner}, {358, inner}, {359, inner}, {0, inner}, {1, inner},
          {2, 0.365 / 5.72958}}},
    };
    const float value = 3.0f;
    const float weight = 0.5f;
    for (const ArcCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Only pixel (1, 1) carries weight; the centre sits where that pixel
        // has the wanted radius and angle.
        cv::Mat values(3, 3, CV_32F, cv::Scalar(value));
        cv::Mat weights = cv::Mat::zeros(3, 3, CV_32F);
        weights.at<float>(1, 1) = weight;
        const cv::Point2f centre(static_cast<float>(1.0 - c.radius * std::cos(c.angleDeg * kRadiansPerDegree)),
                                 static_cast<float>(1.0 - c.radius * std::sin(c.angleDeg * kRadiansPerDegree)));
        cv::Mat profile;
        cv::Mat weightProfile;
        angularProfile(values, weights, profile, weightProfile, centre, 1.0f);
        ASSERT_EQ(profile.size(), cv::Size(360, 1));
        ASSERT_EQ(weightProfile.size(), cv::Size(360, 1));
        for (int degree = 0; degree < 360; ++degree) {
            const auto found = c.shares.find(degree);
            const double share = found == c.shares.end() ? 0.0 : found->second;
            // cv::cartToPolar's angles are good to about 0.01 degree.
            EXPECT_NEAR(profile.at<float>(degree), value * weight * share, 3e-3) << "degree " << degree;
            EXPECT_NEAR(weightProfile.at<float>(degree), weight * share, 2e-3) << "degree " << degree;
        }
    }
}

// Regression: a pixel closer than 0.16 px to a sub-pixel centre subtends more
// than the full circle; its arc wrapped onto some degrees twice (and a hair
// from the centre looped over millions of degrees). It spreads evenly now.
TEST(AngularProfile, PixelNearerThanASixthPixelToTheCentreSpreadsEvenlyOverTheCircle)
{
    cv::Mat values(1, 1, CV_32F, cv::Scalar(36.0));
    cv::Mat weights(1, 1, CV_32F, cv::Scalar(1.0));
    for (const float distance : {0.1f, 1e-4f}) {
        SCOPED_TRACE(distance);
        cv::Mat profile;
        cv::Mat weightProfile;
        angularProfile(values, weights, profile, weightProfile, cv::Point2f(distance, 0.0f), 1.0f);
        for (int degree = 0; degree < 360; ++degree) {
            ASSERT_NEAR(profile.at<float>(degree), 0.1f, 1e-4f) << "degree " << degree;
            ASSERT_NEAR(weightProfile.at<float>(degree), 1.0f / 360.0f, 1e-6f) << "degree " << degree;
        }
    }
}

TEST(AngularProfile, SkipsTheCentrePixelAndReturnsThePolarMaps)
{
    cv::Mat values(5, 7, CV_32F, cv::Scalar(50.0));
    cv::Mat weights = cv::Mat::zeros(5, 7, CV_32F);
    weights.at<float>(2, 3) = 1.0f;
    const cv::Point2f centre(3.0f, 2.0f);
    cv::Mat profile;
    cv::Mat weightProfile;
    cv::Mat angleMap;
    cv::Mat radiusMap;
    angularProfile(values, weights, profile, weightProfile, centre, 1.0f, &angleMap, &radiusMap);
    EXPECT_EQ(cv::norm(profile, cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(weightProfile, cv::NORM_INF), 0.0);

    cv::Mat expectedAngles;
    cv::Mat expectedRadii;
    polarMaps(values.size(), centre, expectedAngles, expectedRadii);
    ASSERT_EQ(angleMap.size(), values.size());
    ASSERT_EQ(radiusMap.size(), values.size());
    EXPECT_LT(cv::norm(angleMap, expectedAngles, cv::NORM_INF), 1e-4);
    EXPECT_LT(cv::norm(radiusMap, expectedRadii, cv::NORM_INF), 1e-5);
    // Clockwise on the screen: the pixel below the centre is at 90 degrees.
    EXPECT_NEAR(angleMap.at<float>(4, 3), 90.0f, 0.02f);
}

TEST(AngularProfile, EmptyPictureGivesProfilesOfZeros)
{
    cv::Mat profile;
    cv::Mat weightProfile;
    cv::Mat angleMap(2, 2, CV_32F);
    angularProfile(cv::Mat(), cv::Mat(), profile, weightProfile, cv::Point2f(0.0f, 0.0f), 1.0f, &angleMap);
    EXPECT_EQ(profile.size(), cv::Size(360, 1));
    EXPECT_EQ(cv::norm(profile, cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(weightProfile, cv::NORM_INF), 0.0);
    EXPECT_TRUE(angleMap.empty());
}

TEST(AngularProfile, RejectsBinWidthsThatDoNotCoverEveryDegree)
{
    const cv::Mat values(4, 4, CV_32F, cv::Scalar(1.0));
    cv::Mat profile;
    cv::Mat weightProfile;
    for (const float width : {2.0f, 0.0f, -1.0f})
        EXPECT_THROW(angularProfile(values, values, profile, weightProfile, {2.0f, 2.0f}, width), cv::Exception)
            << width;
}

// Regression: cv::cartToPolar returns exactly 360 for a hair below the x axis,
// which indexed one past the last degree.
TEST(ScaleByAngleProfile, AngleOf360CountsAsDegreeZero)
{
    cv::Mat img(1, 3, CV_32F, cv::Scalar(1.0));
    const cv::Mat angleMap = (cv::Mat_<float>(1, 3) << 0.5f, 359.99f, 360.0f);
    cv::Mat ratio(1, 360, CV_32F, cv::Scalar(1.0));
    ratio.at<float>(0) = 2.0f;
    ratio.at<float>(359) = 3.0f;
    scaleByAngleProfile(img, ratio, angleMap);
    const cv::Mat expected = (cv::Mat_<float>(1, 3) << 2.0f, 3.0f, 2.0f);
    EXPECT_EQ(cv::norm(img, expected, cv::NORM_INF), 0.0);

    EXPECT_THROW(scaleByAngleProfile(img, cv::Mat(1, 359, CV_32F, cv::Scalar(1.0)), angleMap), cv::Exception);
}

// A small hub picture about its centre, with its polar maps and ring weights.
class MatchAngularProfileTest : public ::testing::Test
{
protected:
    MatchAngularProfileTest() : reference(hubPicture()), weights(ringWeights(reference.size(), centre, 15.0f, 95.0f))
    {
        polarMaps(reference.size(), centre, angles, radii);
    }

    const cv::Point2f centre{100.0f, 100.0f};
    const cv::Mat reference;
    cv::Mat weights;
    cv::Mat angles;
    cv::Mat radii;
};

TEST_F(MatchAngularProfileTest, PictureMatchedWithItselfIsUnchanged)
{
    cv::Mat img = reference.clone();
    matchAngularProfile(img, weights, centre, 1.0f, img);
    EXPECT_EQ(cv::norm(img, reference, cv::NORM_INF), 0.0);
}

TEST_F(MatchAngularProfileTest, TakesOverTheReferenceMeanPerDegree)
{
    // The same hub under light that changes with the direction.
    cv::Mat img = reference.clone();
    for (int y = 0; y < img.rows; ++y) {
        for (int x = 0; x < img.cols; ++x)
            img.at<float>(y, x) *= static_cast<float>(1.0 + 0.3 * std::cos(angles.at<float>(y, x) * kRadiansPerDegree));
    }
    matchAngularProfile(img, weights, centre, 1.0f, reference);
    for (int y = 0; y < img.rows; ++y) {
        for (int x = 0; x < img.cols; ++x) {
            if (radii.at<float>(y, x) >= 20.0f && radii.at<float>(y, x) <= 95.0f) {
                ASSERT_NEAR(img.at<float>(y, x), reference.at<float>(y, x), 0.02f * reference.at<float>(y, x))
                    << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(MatchAngularProfileTest, SectorWithoutWeightStaysFiniteAndComesOutZero)
{
    weights.setTo(0.0f, (angles >= 90.0f) & (angles <= 180.0f));
    cv::Mat img = reference * 1.3 + 5.0;
    matchAngularProfile(img, weights, centre, 1.0f, reference);
    EXPECT_TRUE(cv::checkRange(img));
    for (int y = 0; y < img.rows; ++y) {
        for (int x = 0; x < img.cols; ++x) {
            const float a = angles.at<float>(y, x);
            if (a > 100.0f && a < 170.0f && radii.at<float>(y, x) > 10.0f) {
                ASSERT_EQ(img.at<float>(y, x), 0.0f) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(NormalizeAngularProfile, BringsEveryDegreeToTheTargetMean)
{
    SyntheticHubParams p = resizedTo(SyntheticHubParams(), 200);
    p.gradient = 0.3f;
    cv::Mat img = drawSyntheticHub(p);
    const cv::Point2f centre(100.0f, 100.0f);
    normalizeAngularProfile(img, cv::Mat(), centre, 1.0f, 100.0f);
    ASSERT_EQ(img.type(), CV_32FC1);

    // A float picture is scaled in its own buffer.
    const uchar *buffer = img.data;
    normalizeAngularProfile(img, cv::Mat(), centre, 1.0f, 100.0f);
    EXPECT_EQ(img.data, buffer);

    cv::Mat profile;
    cv::Mat weightProfile;
    angularProfile(img, cv::Mat::ones(img.size(), CV_32F), profile, weightProfile, centre, 1.0f);
    for (int degree = 0; degree < 360; ++degree)
        EXPECT_NEAR(profile.at<float>(degree) / weightProfile.at<float>(degree), 100.0f, 3.0f) << degree;
}

} // namespace
