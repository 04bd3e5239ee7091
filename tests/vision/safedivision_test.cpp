/*
 * Pins down the rule of safeDivide: a divisor of at least 1e-7 divides as usual, a smaller or
 * negative one gives 1, and 0 over such a divisor gives 0. Rows worked out by hand show the rule,
 * and random matrices compare each finite pair of cells with the same formula. Where an operand is
 * infinite or NaN, only a finite result is asked for, through expectAllFinite.
 */
#include "safedivision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace TrelmoUtils;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// reshape(1) spreads the channels over the columns, so a 20 × 30 matrix of two channels is walked
// as 20 × 60 floats. A failed ASSERT leaves this helper only; the calling test goes on.
void expectAllFinite(const cv::Mat &m)
{
    ASSERT_EQ(m.depth(), CV_32F);
    const cv::Mat cells = m.reshape(1);
    for (int y = 0; y < cells.rows; ++y) {
        for (int x = 0; x < cells.cols; ++x)
            ASSERT_TRUE(std::isfinite(cells.at<float>(y, x))) << "at " << y << ", " << x;
    }
}

TEST(SafeDivide, SmallDivisorsGiveOneAndZeroOverZeroGivesZero)
{
    const cv::Mat a = (cv::Mat_<float>(1, 5) << 3.0f, 5.0f, 2.0f, 0.0f, 4.0f);
    // In order: zero, negative, ordinary, 0 / 0, and a positive divisor that is still under 1e-7.
    const cv::Mat b = (cv::Mat_<float>(1, 5) << 0.0f, -2.0f, 4.0f, 0.0f, 5e-8f);
    const cv::Mat q = safeDivide(a, b);
    const cv::Mat expected = (cv::Mat_<float>(1, 5) << 1.0f, 1.0f, 0.5f, 0.0f, 1.0f);
    ASSERT_EQ(q.type(), CV_32FC1);
    EXPECT_EQ(cv::norm(q, expected, cv::NORM_INF), 0.0);
}

TEST(SafeDivide, NoNaNOrInfinityForAnyMixOfZeroDividendsAndDivisors)
{
    cv::RNG rng(3);
    cv::Mat a(20, 30, CV_32FC2);
    cv::Mat b(20, 30, CV_32FC2);
    // Once floored, the draws are whole numbers from -2 to 2, so about 1 pair in 25 is 0 / 0.
    rng.fill(a, cv::RNG::UNIFORM, -2, 3);
    rng.fill(b, cv::RNG::UNIFORM, -2, 3);
    // Integer-valued draws make exact zeros common; add non-finite inputs too.
    a.forEach<cv::Vec2f>([](cv::Vec2f &v, const int *) { v = cv::Vec2f(std::floor(v[0]), std::floor(v[1])); });
    b.forEach<cv::Vec2f>([](cv::Vec2f &v, const int *) { v = cv::Vec2f(std::floor(v[0]), std::floor(v[1])); });
    a.at<cv::Vec2f>(0, 0) = cv::Vec2f(kInf, kNaN);
    b.at<cv::Vec2f>(0, 1) = cv::Vec2f(kInf, kNaN);

    const cv::Mat q = safeDivide(a, b);
    ASSERT_EQ(q.type(), CV_32FC2);
    expectAllFinite(q);
    const cv::Mat qa = a.reshape(1);
    const cv::Mat qb = b.reshape(1);
    const cv::Mat qq = q.reshape(1);
    for (int y = 0; y < qq.rows; ++y) {
        for (int x = 0; x < qq.cols; ++x) {
            const float dividend = qa.at<float>(y, x);
            const float divisor = qb.at<float>(y, x);
            // The formula below says nothing about infinity or NaN; those cells were covered by
            // expectAllFinite.
            if (!std::isfinite(dividend) || !std::isfinite(divisor))
                continue;
            const float expected = divisor >= 1e-7f ? dividend / divisor : (dividend == 0.0f ? 0.0f : 1.0f);
            EXPECT_EQ(qq.at<float>(y, x), expected) << dividend << " / " << divisor;
        }
    }
}

TEST(SafeDivide, ScalarDividendFollowsTheSameRule)
{
    const cv::Mat b = (cv::Mat_<float>(1, 4) << 0.0f, -1.0f, 4.0f, 1e-8f);
    const cv::Mat q = safeDivide(2.0f, b);
    const cv::Mat expected = (cv::Mat_<float>(1, 4) << 1.0f, 1.0f, 0.5f, 1.0f);
    EXPECT_EQ(cv::norm(q, expected, cv::NORM_INF), 0.0);

    const cv::Mat zero = safeDivide(0.0f, b);
    expectAllFinite(zero);
    EXPECT_EQ(cv::norm(zero, cv::NORM_INF), 0.0);

    const cv::Mat infinite = safeDivide(2.0f, (cv::Mat_<float>(1, 2) << kInf, kNaN));
    expectAllFinite(infinite);
}

TEST(SafeDivide, RejectsOperandsOfDifferentShape)
{
    EXPECT_THROW(safeDivide(cv::Mat(2, 3, CV_32F, cv::Scalar(1)), cv::Mat(3, 2, CV_32F, cv::Scalar(1))),
                 cv::Exception);
    // The shapes agree here, but float against double must throw as well.
    EXPECT_THROW(safeDivide(cv::Mat(2, 3, CV_32F, cv::Scalar(1)), cv::Mat(2, 3, CV_64F, cv::Scalar(1))),
                 cv::Exception);
}

} // namespace
