/*
 * Checks contour selection, blob filtering, hull masks, gap closing and circle drawing on small
 * synthetic pictures whose areas and shapes can be worked out by hand. Selection tests pass
 * outlines straight to selectContours, while filterBlobs, removeSmallBlobs and closeAroundContours
 * change a picture in place, so those tests compare it with a copy or with known pixel counts. The
 * area limits are probed on both sides because the functions differ: selectContours accepts an
 * area equal to its minimum, removeSmallContours drops one. The tests share no state and can run
 * in any order.
 */
#include "blobfilters.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace TrelmoUtils;

// The rectangle must not be empty: with no foreground the contour list stays empty and front() is
// undefined.
Contour rectangleContour(cv::Rect r)
{
    // Every boundary point, as the contour finder keeps them.
    cv::Mat m = cv::Mat::zeros(r.y + r.height + 2, r.x + r.width + 2, CV_8U);
    m(r).setTo(255);
    std::vector<Contour> contours;
    // CHAIN_APPROX_SIMPLE would reduce a rectangle to its four corners, and selectContours skips
    // four-point contours, so the cases below would fail for the wrong reason.
    cv::findContours(m, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    return contours.front();
}

struct SelectCase
{
    std::string name;
    Contour contour;
    int minArea;
    double minLength;
    double minAspect;
    double maxFill;
    bool kept;
};

TEST(SelectContours, KeepsContoursBigEnoughNotTooFullAndElongatedEnough)
{
    const Contour bar = rectangleContour(cv::Rect(5, 5, 40, 4));
    const Contour block = rectangleContour(cv::Rect(5, 5, 20, 20));
    // Area and length are alternatives, while fill and aspect must both hold. The bar's polygon
    // covers 39 × 3 = 117, below 1000, so its length decides: 30 lets it pass and 50 does not. The
    // length compared is therefore not the closed outline, which measures 2 × (39 + 3) = 84.
    const std::vector<SelectCase> cases = {
        {"a block passing every test", block, 100, 1000.0, 1.0, 1.0, true},
        {"four points are skipped whatever their size", {{0, 0}, {90, 0}, {90, 90}, {0, 90}}, 0, 0.0, 0.0, 1.0, false},
        {"a thin bar below minArea passes by its length", bar, 1000, 30.0, 0.0, 1.0, true},
        {"too small and too short", bar, 1000, 50.0, 0.0, 1.0, false},
        {"too full", block, 0, 0.0, 0.0, 0.5, false},
        {"not elongated enough", block, 0, 0.0, 2.0, 1.0, false},
        {"elongated enough", bar, 0, 0.0, 8.0, 1.0, true},
    };
    for (const SelectCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts with one contour, so a size of 2 or 1 also shows that results are
        // appended and earlier entries survive.
        std::vector<Contour> kept = {Contour{{1, 1}}};
        selectContours({c.contour}, cv::Mat(), kept, c.minArea, c.minLength, c.minAspect, c.maxFill);
        EXPECT_EQ(kept.size(), c.kept ? 2u : 1u);
    }
}

TEST(SelectContours, MeasuresPolygonAreaWithoutAnImageAndForegroundPixelsWithOne)
{
    const Contour block = rectangleContour(cv::Rect(5, 5, 20, 20));
    // The polygon through the boundary pixels' centres covers 19 × 19 = 361.
    std::vector<Contour> kept;
    // A minimum length of 1e9 closes the way in by length, leaving the area alone to decide.
    selectContours({block}, cv::Mat(), kept, 362, 1e9, 0.0, 1.0);
    EXPECT_TRUE(kept.empty());
    selectContours({block}, cv::Mat(), kept, 361, 1e9, 0.0, 1.0);
    EXPECT_EQ(kept.size(), 1u);
    // With the picture the 400 foreground pixels count, fewer with a hole.
    cv::Mat image = cv::Mat::zeros(40, 40, CV_8U);
    image(cv::Rect(5, 5, 20, 20)).setTo(255);
    kept.clear();
    selectContours({block}, image, kept, 400, 1e9, 0.0, 1.0);
    EXPECT_EQ(kept.size(), 1u);
    // The hole leaves 400 - 9 = 391 pixels, although the contour passed in is unchanged.
    image(cv::Rect(10, 10, 3, 3)).setTo(0);
    kept.clear();
    selectContours({block}, image, kept, 400, 1e9, 0.0, 1.0);
    EXPECT_TRUE(kept.empty());
}

TEST(SelectContours, HandsOutTheLargestPassingContour)
{
    const Contour small = rectangleContour(cv::Rect(2, 2, 10, 10));
    const Contour large = rectangleContour(cv::Rect(20, 20, 15, 15));
    std::vector<Contour> kept;
    Contour best;
    // The large contour stands in the middle, so taking the first or last passing one would fail;
    // the repeated small one is kept twice.
    selectContours({small, large, small}, cv::Mat(), kept, 0, 0.0, 0.0, 1.0, &best);
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(best, large);
}

TEST(FilterBlobs, KeepsOnlyPassingBlobsAndNeverAddsForeground)
{
    cv::Mat image = cv::Mat::zeros(60, 60, CV_8U);
    image(cv::Rect(5, 5, 30, 4)).setTo(255);   // bar: elongated
    image(cv::Rect(40, 40, 12, 12)).setTo(255); // block: not elongated
    image(cv::Rect(10, 30, 8, 8)).setTo(200);
    image.at<uchar>(32, 12) = 0;                // a hole the filter must not fill
    const cv::Mat before = image.clone();
    Contour best;
    // The bar's aspect is about 30 / 4 = 7.5, above 3; both squares are near 1 and vanish.
    filterBlobs(image, 0, 0.0, 3.0, 1.0, &best);
    EXPECT_EQ(cv::countNonZero(image), 30 * 4);
    EXPECT_EQ(cv::norm(image(cv::Rect(5, 5, 30, 4)), before(cv::Rect(5, 5, 30, 4)), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::boundingRect(best), cv::Rect(5, 5, 30, 4));

    cv::Mat all = before.clone();
    // With limits that everything passes, the grey value 200 and the hole must survive too.
    filterBlobs(all, 0, 0.0, 0.0, 1.0);
    EXPECT_EQ(cv::norm(all, before, cv::NORM_INF), 0.0);
}

TEST(RemoveSmall, DropsContoursAndBlobsNotStrictlyAboveTheArea)
{
    std::vector<Contour> contours = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {2, 0}, {2, 2}}};
    // The square's area is exactly 100 and the triangle's is 2, so a limit of 100 removes both.
    removeSmallContours(contours, 100.0);
    EXPECT_TRUE(contours.empty());
    contours = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {2, 0}, {2, 2}}};
    removeSmallContours(contours, 99.0);
    EXPECT_EQ(contours.size(), 1u);

    cv::Mat image = cv::Mat::zeros(40, 40, CV_8U);
    image(cv::Rect(2, 2, 20, 20)).setTo(128);
    image(cv::Rect(30, 30, 3, 3)).setTo(255);
    removeSmallBlobs(image, 10.0);
    EXPECT_EQ(cv::countNonZero(image), 400);
    // Unlike filterBlobs, the surviving blob comes out as 255, not its original 128.
    EXPECT_EQ(image.at<uchar>(10, 10), 255);
}

TEST(ConvexHullMask, FillsTheHullOfEveryBlob)
{
    cv::Mat src = cv::Mat::zeros(40, 40, CV_8U);
    // An L shape: its hull also covers the corner between the arms.
    src(cv::Rect(5, 5, 4, 20)).setTo(255);
    src(cv::Rect(5, 21, 20, 4)).setTo(255);
    cv::Mat hull;
    convexHullMask(src, hull);
    ASSERT_EQ(hull.size(), src.size());
    // Row 20, column 9 lies between the arms; row 10, column 20 lies beyond the hull's slanted
    // edge.
    EXPECT_EQ(hull.at<uchar>(20, 9), 255);
    EXPECT_EQ(src.at<uchar>(20, 9), 0);
    EXPECT_EQ(hull.at<uchar>(10, 20), 0);
    cv::Mat notABlobImage;
    convexHullMask(cv::Mat(4, 4, CV_32F), notABlobImage);
    EXPECT_TRUE(notABlobImage.empty());
}

TEST(CloseAroundContours, ThePatchWasPastedBackOnePixelUpAndLeft)
{
    // A vertical bar broken by a gap of 3 rows.
    cv::Mat image = cv::Mat::zeros(60, 40, CV_8U);
    image(cv::Rect(20, 10, 3, 12)).setTo(255);
    image(cv::Rect(20, 25, 3, 12)).setTo(255);
    std::vector<Contour> contours;
    cv::findContours(image.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat closed = image.clone();
    closeAroundContours(closed, contours, 0.5f);
    cv::Mat expected = image.clone();
    // 12 rows, the gap of 3 and 12 more make 27; the exact comparison also fails if the result is
    // displaced by a pixel.
    expected(cv::Rect(20, 10, 3, 27)).setTo(255);
    EXPECT_EQ(cv::norm(closed, expected, cv::NORM_INF), 0.0);

    cv::Mat untouched = image.clone();
    closeAroundContours(untouched, contours, 0.0f);
    EXPECT_EQ(cv::norm(untouched, image, cv::NORM_INF), 0.0);
}

TEST(CircleImage, OneCircleOnAZeroImageOrNoneWhenItCannotBeDrawn)
{
    const cv::Mat filled = circleImage(21, 21, CV_8UC1, cv::Point(10, 10), 5.9, cv::Scalar(255), cv::FILLED, cv::LINE_8, 0);
    ASSERT_EQ(filled.size(), cv::Size(21, 21));
    // Radius 5.9 reaches distance 5 but not 6, so the fraction is cut off, not rounded.
    EXPECT_EQ(filled.at<uchar>(10, 15), 255);
    EXPECT_EQ(filled.at<uchar>(10, 16), 0);
    // Negative radius, zero thickness, a shift above OpenCV's limit of 16 and a NaN radius each
    // give a blank picture of the requested size instead of an exception.
    for (const auto &[radius, thickness, shift] :
         {std::tuple{-1.0, 1, 0}, std::tuple{5.0, 0, 0}, std::tuple{5.0, 1, 17}, std::tuple{static_cast<double>(NAN), 1, 0}}) {
        const cv::Mat none = circleImage(8, 8, CV_8UC1, cv::Point(4, 4), radius, cv::Scalar(255), thickness, cv::LINE_8, shift);
        ASSERT_EQ(none.size(), cv::Size(8, 8));
        EXPECT_EQ(cv::countNonZero(none), 0);
    }
    EXPECT_TRUE(circleImage(0, 8, CV_8UC1, cv::Point(4, 4), 2.0, cv::Scalar(255), 1, cv::LINE_8, 0).empty());
}

} // namespace
