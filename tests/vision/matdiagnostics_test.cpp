/*
 * Checks the text that printIndent and printMatInfo send to std::cout, and the names
 * templateMatchMethodName gives to OpenCV's template matching constants. The printed text is
 * caught by swapping the stream's buffer while a CoutCapture lives.
 */
#include "matdiagnostics.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <string>
#include <utility>

#include <iostream>
#include <sstream>
#include <string>

namespace {

using namespace TrelmoUtils;

// Captures std::cout for the lifetime of the object.
class CoutCapture
{
public:
    CoutCapture() : m_previous(std::cout.rdbuf(m_text.rdbuf())) {}
    // std::cout must get its old buffer back before m_text is destroyed, or it would write into
    // freed memory.
    ~CoutCapture() { std::cout.rdbuf(m_previous); }
    std::string text() const { return m_text.str(); }

private:
    // Declared before m_previous because members are built in this order, and the initializer of
    // m_previous already uses this stream's buffer.
    std::ostringstream m_text;
    std::streambuf *m_previous;
};

TEST(MatDiagnostics, PrintsIndentAndMatrixShapeWithoutLineEnd)
{
    CoutCapture capture;
    printIndent(2, 4);
    printMatInfo(cv::Mat(3, 5, CV_32FC2), 1, 4);
    // Each indent is level times width, 2 * 4 and then 1 * 4 spaces. Two floats of 4 bytes make
    // the element size 8.
    EXPECT_EQ(capture.text(), std::string(8, ' ') + "    rows: 3, cols: 5, channels: 2, elementSize: 8; ");
}

TEST(TemplateMatchMethodName, NamesTheSixMethodsAndNothingElse)
{
    const std::pair<int, std::string> cases[] = {
        {cv::TM_SQDIFF, "TM_SQDIFF"}, {cv::TM_SQDIFF_NORMED, "TM_SQDIFF_NORMED"}, {cv::TM_CCORR, "TM_CCORR"},
        {cv::TM_CCORR_NORMED, "TM_CCORR_NORMED"}, {cv::TM_CCOEFF, "TM_CCOEFF"},
        {cv::TM_CCOEFF_NORMED, "TM_CCOEFF_NORMED"}, {6, ""}, {-1, ""}};
    for (const auto &[method, name] : cases)
        EXPECT_EQ(templateMatchMethodName(method), name) << method;
}

} // namespace
