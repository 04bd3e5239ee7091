/*
 * Checks the geometry helpers: moving points by a matrix, building a placement matrix, comparing
 * mapped points, warping a picture to four corners and subtracting pictures of unlike size.
 * Expected values are small enough to work out by hand, or come from OpenCV where its convention
 * is the thing compared.
 */
#include "pointtransforms.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(TransformPointsByMat, CompletesAnAffineMatrixAndRefusesOtherSizes)
{
    std::vector<cv::Point2d> points = {{0, 0}, {3, 4}};
    // A 2x3 matrix gets the row 0, 0, 1 added. Here it means x + 5, y - 2, so (3, 4) becomes (8,
    // 2). The points are changed in place, and the next call starts from the moved ones.
    transformPointsByMat(points, (cv::Mat_<double>(2, 3) << 1, 0, 5, 0, 1, -2));
    EXPECT_EQ(points, (std::vector<cv::Point2d>{{5, -2}, {8, 2}}));

    // A projective matrix divides by the third component.
    transformPointsByMat(points, (cv::Mat_<float>(3, 3) << 1, 0, 0, 0, 1, 0, 0, 0, 2));
    EXPECT_EQ(points, (std::vector<cv::Point2d>{{2.5, -1}, {4, 1}}));

    testing::internal::CaptureStdout();
    // Three rows by two columns is no transformation: the message names rows before columns, and
    // the points keep their values.
    transformPointsByMat(points, cv::Mat::eye(3, 2, CV_64F));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "not supported transformation mat with its size as 3x2\n");
    EXPECT_EQ(points, (std::vector<cv::Point2d>{{2.5, -1}, {4, 1}}));
}

TEST(TransformPointsAffine, MapsEveryPointInSinglePrecision)
{
    // Three old entries for two source points: the result must have two, so dst is resized and not
    // just overwritten. (1, 2) gives x = -2 + 3 = 1 and y = 1 - 1 = 0.
    std::vector<cv::Point2f> dst = {{9, 9}, {9, 9}, {9, 9}};
    transformPointsAffine({{1, 2}, {0, 0}}, dst, cv::Matx23f(0, -1, 3, 1, 0, -1));
    EXPECT_EQ(dst, (std::vector<cv::Point2f>{{1, 0}, {3, -1}}));
}

TEST(PlacementMatrix, TakesTheCentreToTheTargetAndTurnsAgainstRotationMatrix2D)
{
    const cv::Point2f centre(12.0f, -3.0f);
    const cv::Matx23f plain = placementMatrix(centre, 0.0f, 1.0f, 40.0f, 7.0f);
    // Without turning or scaling only the shift is left: 40 - 12 = 28 and 7 - (-3) = 10.
    EXPECT_EQ(plain, cv::Matx23f(1, 0, 28, 0, 1, 10));
    for (const float angle : {30.0f, 90.0f, -135.0f}) {
        SCOPED_TRACE(angle);
        const cv::Matx23f placed = placementMatrix(centre, angle, 1.5f, centre.x, centre.y);
        // OpenCV counts positive angles counterclockwise on the screen, so the negated angle shows
        // that placementMatrix turns clockwise. Using the centre as its own target removes the
        // extra shift and makes both matrices comparable.
        const cv::Mat reference = cv::getRotationMatrix2D(centre, -angle, 1.5);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(placed(r, c), reference.at<double>(r, c), 1e-4) << r << ", " << c;
        }
        const cv::Vec2f mapped = placementMatrix(centre, angle, 1.5f, 5.0f, 6.0f) * cv::Vec3f(centre.x, centre.y, 1.0f);
        EXPECT_NEAR(mapped[0], 5.0f, 1e-4f);
        EXPECT_NEAR(mapped[1], 6.0f, 1e-4f);
    }
}

TEST(CheckTransform, ComparesThePointsBelowBothLengthsWithinTheTolerance)
{
    const std::vector<cv::Point2d> a = {{0, 0}, {1, 2}, {7, 7}};
    const std::vector<cv::Point2d> b = {{0, 0}, {1, 2}};
    // The third point of a has no partner in b and is ignored. A tolerance of 0 accepts equal
    // points, so the limit itself counts as within.
    EXPECT_TRUE(checkTransform(a, b, cv::Matx33d::eye(), 0.0));
    EXPECT_FALSE(checkTransform(a, {{0, 0}, {1, 2.001}}, cv::Matx33d::eye(), 0.0));
    EXPECT_TRUE(checkTransform(a, {{0, 0}, {1, 2.001}}, cv::Matx33d::eye(), 0.01));
    const cv::Matx33d shift(1, 0, 1, 0, 1, 0, 0, 0, 1);
    EXPECT_TRUE(checkTransform(a, {{1, 0}, {2, 2}}, shift, 0.0));
    // A point mapped onto no number is within no tolerance.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Any comparison with NaN is false, so a check that only looks for differences above the
    // tolerance would accept this.
    EXPECT_FALSE(checkTransform(a, b, cv::Matx33d(1, 0, nan, 0, 1, 0, 0, 0, 1), 1e9));
}

TEST(WarpToQuad, TheSourceCornersGiveTheSourceAndOtherCornersMoveIt)
{
    cv::Mat src = cv::Mat::zeros(30, 40, CV_8U);
    src(cv::Rect(10, 10, 8, 6)).setTo(200);
    // Corners are pixel positions, hence 39 and 29 for 40 x 30, in the order top left, top right,
    // bottom right, bottom left.
    const std::vector<cv::Point2f> same = {{0, 0}, {39, 0}, {39, 29}, {0, 29}};
    const cv::Mat unchanged = warpToQuad(src, same, cv::INTER_LINEAR);
    EXPECT_LE(cv::norm(unchanged, src, cv::NORM_INF), 1.0);
    const std::vector<cv::Point2f> shifted = {{5, 2}, {44, 2}, {44, 31}, {5, 31}};
    // Moving the corners by (5, 2) takes the block's first pixel from (10, 10) to (15, 12).
    // Nearest neighbour keeps grey values unmixed, so the edge between rows 11 and 12 stays sharp.
    const cv::Mat moved = warpToQuad(src, shifted, cv::INTER_NEAREST);
    EXPECT_EQ(moved.at<uchar>(12, 15), 200);
    EXPECT_EQ(moved.at<uchar>(11, 15), 0);
    EXPECT_TRUE(warpToQuad(cv::Mat(), same, cv::INTER_LINEAR).empty());
}

TEST(SubtractResized, SubtractsAfterBringingTheSecondToTheFirstsSize)
{
    const cv::Mat a(4, 6, CV_8U, cv::Scalar(100));
    const cv::Mat small(2, 3, CV_8U, cv::Scalar(30));
    const cv::Mat difference = subtractResized(a, small);
    ASSERT_EQ(difference.size(), a.size());
    EXPECT_EQ(cv::norm(difference, cv::Mat(4, 6, CV_8U, cv::Scalar(70)), cv::NORM_INF), 0.0);
    // Byte subtraction stops at zero: 30 - 100 gives 0 and does not wrap round.
    EXPECT_EQ(cv::countNonZero(subtractResized(small, a)), 0);
    EXPECT_TRUE(subtractResized(a, cv::Mat(4, 6, CV_32F)).empty());
    EXPECT_TRUE(subtractResized(a, cv::Mat()).empty());
}

} // namespace
