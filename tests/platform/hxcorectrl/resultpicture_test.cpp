/*
 * Checks the two steps from the engine's ring mask to the marked picture. ringShares turns a mask
 * into an inner and an outer radius, given as shares of the side, and resultPicture draws those
 * rings with a red mark at the found angle. The masks come from ringMask itself, so a change in
 * the ring it produces shows up here.
 */
#include "resultpicture.h"

#include "ringmasks.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool isMarkRed(const QImage &picture, QPoint at)
{
    const QColor c = picture.pixelColor(at);
    return c.red() > 200 && c.green() < 120 && c.blue() < 120;
}

TEST(ResultPicture, TheRingSharesAreThoseOfTheEnginesRingMask)
{
    for (int side : {344, 400}) {
        SCOPED_TRACE(side);
        const cv::Mat base(side, side, CV_32FC1, cv::Scalar(0));
        const cv::Mat mask = ringMask(base, cv::Point2f(side / 2.0f, side / 2.0f), -1.0f, -1.0f, CV_8U);
        double inner = 0.0;
        double outer = 0.0;
        ASSERT_TRUE(ringShares(mask, &inner, &outer));
        // Two pixels of tolerance, as a share of the side: 0.005 for 400.
        EXPECT_NEAR(inner, 0.178, 2.0 / side);
        EXPECT_NEAR(outer, 0.425, 2.0 / side);
    }
    double inner = 0.0;
    double outer = 0.0;
    EXPECT_FALSE(ringShares(cv::Mat(), &inner, &outer));
    EXPECT_FALSE(ringShares(cv::Mat::zeros(50, 50, CV_8UC1), &inner, &outer));
}

TEST(ResultPicture, TheMarkCrossesTheRingAtTheAngleCounterClockwise)
{
    QImage frame(400, 300, QImage::Format_Grayscale8);
    frame.fill(40);
    const double inner = 0.2;
    const double outer = 0.4;
    // The points take shares of width and height separately: 80 and 160 of 400, midway 120, so x
    // is 200 + 120 = 320; 60 and 120 of 300, midway 90, so y is 150 - 90 = 60.
    const struct
    {
        double angle;
        QPoint onMark;   // half way across the ring
        QPoint offMark;  // the same place on the opposite side
    } cases[] = {
        {0.0, {320, 150}, {80, 150}},
        {90.0, {200, 60}, {200, 240}},
        {180.0, {80, 150}, {320, 150}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        const QImage marked = resultPicture(frame, inner, outer, c.angle);
        ASSERT_EQ(marked.size(), frame.size());
        EXPECT_EQ(marked.format(), QImage::Format_RGB32);
        EXPECT_TRUE(isMarkRed(marked, c.onMark));
        EXPECT_FALSE(isMarkRed(marked, c.offMark));
    }
    // NAN stands for no angle: the rings are still drawn, the mark is not.
    const QImage unmarked = resultPicture(frame, inner, outer, NAN);
    EXPECT_FALSE(isMarkRed(unmarked, {320, 150}));
    EXPECT_NE(unmarked.pixelColor(200 + 80, 150), QColor(40, 40, 40)) << "the inner ring is drawn";
    EXPECT_EQ(frame.pixelColor(200 + 80, 150), QColor(40, 40, 40)) << "the frame itself stays as it was";
}

} // namespace
