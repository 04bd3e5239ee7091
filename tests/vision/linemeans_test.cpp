/*
 * Checks rowMean and columnMean twice: on a small byte matrix worked out by hand, and on random
 * matrices against referenceMean, which adds up one line element by element. The random test runs
 * through five depths and one to four channels. Both sides are brought to double before they are
 * compared, so one set of assertions serves every type.
 */
#include "linemeans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace TrelmoUtils;

TEST(LineMeans, RowMeansOfBytesAreTruncated)
{
    // Row 0 adds up to 7 and 7 / 3 = 2.33 is stored as 2; row 1 gives 1 / 3, stored as 0.
    const cv::Mat src = (cv::Mat_<uchar>(2, 3) << 1, 2, 4, 0, 0, 1);
    const cv::Mat means = rowMean(src);
    ASSERT_EQ(means.type(), CV_8UC1);
    ASSERT_EQ(means.size(), cv::Size(1, 2));
    EXPECT_EQ(means.at<uchar>(0), 2);
    EXPECT_EQ(means.at<uchar>(1), 0);
    EXPECT_TRUE(rowMean(cv::Mat(2, 3, CV_16U, cv::Scalar(1))).empty());
    EXPECT_TRUE(columnMean(cv::Mat::zeros(2, 3, CV_8UC(5))).empty());
}

// Slow reference: the element's mean in double, then stored as the type does.
double referenceMean(const cv::Mat &m, int line, int channel, bool ofRow)
{
    // With one channel per element, channel c of pixel x lies in column x * channels + c: channel
    // 1 of pixel 2 in a three-channel matrix is column 7.
    const cv::Mat cells = m.reshape(1);
    const int channels = m.channels();
    const int count = ofRow ? m.cols : m.rows;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const int y = ofRow ? line : i;
        const int x = (ofRow ? i : line) * channels + channel;
        cv::Mat one;
        cells(cv::Rect(x, y, 1, 1)).convertTo(one, CV_64F);
        sum += one.at<double>(0, 0);
    }
    const double mean = sum / count;
    // OpenCV numbers its depths with the floating types last, so this test picks out CV_32F and
    // CV_64F. For integers trunc cuts towards zero: -2.7 becomes -2, where floor would give -3.
    return m.depth() >= CV_32F ? mean : std::trunc(mean);
}

TEST(LineMeans, EveryServedDepthAndChannelCountAgreesWithAReference)
{
    cv::RNG rng(12);
    for (const int depth : {CV_8U, CV_16S, CV_32S, CV_32F, CV_64F}) {
        for (int channels = 1; channels <= 4; ++channels) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", " + std::to_string(channels) + " channels");
            cv::Mat src(5, 7, CV_MAKETYPE(depth, channels));
            // The signed and floating types get negative values too, so that truncation is also
            // tried below zero.
            rng.fill(src, cv::RNG::UNIFORM, depth == CV_8U ? 0 : -100, 200);
            const cv::Mat rows = rowMean(src);
            const cv::Mat columns = columnMean(src);
            ASSERT_EQ(rows.type(), src.type());
            ASSERT_EQ(rows.size(), cv::Size(1, 5));
            ASSERT_EQ(columns.size(), cv::Size(7, 1));
            cv::Mat rows64;
            cv::Mat columns64;
            rows.reshape(1).convertTo(rows64, CV_64F);
            columns.reshape(1).convertTo(columns64, CV_64F);
            for (int c = 0; c < channels; ++c) {
                for (int y = 0; y < 5; ++y)
                    EXPECT_NEAR(rows64.at<double>(y, c), referenceMean(src, y, c, true), 1e-4) << y;
                for (int x = 0; x < 7; ++x)
                    EXPECT_NEAR(columns64.at<double>(0, x * channels + c), referenceMean(src, x, c, false), 1e-4) << x;
            }
        }
    }
}

} // namespace
