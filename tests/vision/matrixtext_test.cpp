/*
 * Checks that matToString and stringToMat fit together: one writes a matrix as numbers separated
 * by spaces, the other builds a matrix from such text, given the rows, the numbers per row and the
 * type. Exact strings fix the format, random matrices go through both functions, and malformed
 * text must give an empty matrix.
 */
#include "matrixtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(MatToString, WritesEveryValueWithASpaceAndEveryRowWithALineEnd)
{
    EXPECT_EQ(matToString((cv::Mat_<uchar>(2, 2) << 1, 2, 3, 4)), "1 2 \n3 4 \n");
    // A stream's default precision is six significant digits, so 1 / 3 comes out as 0.333333 and
    // loses the rest.
    EXPECT_EQ(matToString((cv::Mat_<float>(1, 2) << 0.5f, 1.0f / 3.0f)), "0.5 0.333333 \n");
    cv::Mat colour(1, 2, CV_8UC3, cv::Scalar(1, 2, 3));
    EXPECT_EQ(matToString(colour), "1 2 3 1 2 3 \n");
    EXPECT_EQ(matToString(cv::Mat(2, 2, CV_16U, cv::Scalar(1))), "");
    EXPECT_EQ(matToString(cv::Mat(2, 2, CV_8UC2, cv::Scalar(1))), "");
}

// A matrix type to write and the type to read it back as. The two differ where text made from
// bytes is read into floats.
struct RoundTripCase
{
    std::string name;
    int type;
    int writtenType; // the type matToString writes
};

TEST(StringToMat, ReadsBackWhatMatToStringWrote)
{
    const std::vector<RoundTripCase> cases = {
        {"bytes", CV_8UC1, CV_8UC1},   {"floats", CV_32FC1, CV_32FC1}, {"three bytes", CV_8UC3, CV_8UC3},
        {"four bytes", CV_8UC4, CV_8UC4}, {"three floats from bytes", CV_32FC3, CV_8UC3},
        {"four floats from bytes", CV_32FC4, CV_8UC4},
    };
    cv::RNG rng(10);
    for (const RoundTripCase &c : cases) {
        SCOPED_TRACE(c.name);
        cv::Mat original(3, 5, c.writtenType);
        rng.fill(original, cv::RNG::UNIFORM, 0, 255);
        const std::string text = matToString(original);
        // stringToMat counts numbers and not pixels: 5 columns of three channels are 15 values per
        // row.
        const int valuesPerRow = original.cols * original.channels();
        const cv::Mat read = stringToMat(text, original.rows, valuesPerRow, c.type);
        ASSERT_EQ(read.type(), c.type);
        ASSERT_EQ(read.size(), original.size());
        cv::Mat expected;
        original.convertTo(expected, CV_MAT_DEPTH(c.type));
        // Six significant digits of a value in the hundreds leave an error of up to 0.0005, which
        // the tolerance of 0.00255 covers. Bytes must come back exactly.
        const double tolerance = CV_MAT_DEPTH(c.type) == CV_32F ? 1e-6 * 255 * 10 : 0.0;
        EXPECT_LE(cv::norm(read, expected, cv::NORM_INF), tolerance);
    }
}

// Text and shape arguments that stringToMat must answer with an empty matrix.
struct BadTextCase
{
    std::string name;
    std::string text;
    int rows;
    int valuesPerRow;
    int type;
};

TEST(StringToMat, ABadTokenWasReadAsANumber)
{
    // Each case breaks one rule. For CV_8UC3, 4 values per row cannot be split into pixels of
    // three, although the text holds all 8 numbers asked for.
    const std::vector<BadTextCase> cases = {
        {"fewer numbers than rows × values", "1 2 3 ", 2, 2, CV_8U},
        {"a word among the numbers", "1 2 x 4 ", 2, 2, CV_8U},
        {"a word among the floats", "1.5 nope 2 3 ", 2, 2, CV_32F},
        {"a byte beyond 255", "1 2 300 4 ", 2, 2, CV_8U},
        {"a negative byte", "1 -2 3 4 ", 2, 2, CV_8U},
        {"values that are no whole number of pixels", "1 2 3 4 5 6 7 8 ", 2, 4, CV_8UC3},
        {"a type that is not served", "1 2 3 4 ", 2, 2, CV_16U},
        {"no rows", "1 2 ", 0, 2, CV_8U},
    };
    for (const BadTextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(stringToMat(c.text, c.rows, c.valuesPerRow, c.type).empty());
    }
    // Surplus numbers are no error: the first four fill the matrix and the 5 is ignored.
    const cv::Mat extra = stringToMat("1 2 3 4 5 ", 2, 2, CV_8U);
    ASSERT_EQ(extra.size(), cv::Size(2, 2));
    EXPECT_EQ(extra.at<uchar>(1, 1), 4);
}

} // namespace
