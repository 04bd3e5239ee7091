#include "matdiagnostics.h"

#include <gtest/gtest.h>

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
    ~CoutCapture() { std::cout.rdbuf(m_previous); }
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf *m_previous;
};

TEST(MatDiagnostics, PrintsIndentAndMatrixShapeWithoutLineEnd)
{
    CoutCapture capture;
    printIndent(2, 4);
    printMatInfo(cv::Mat(3, 5, CV_32FC2), 1, 4);
    EXPECT_EQ(capture.text(), std::string(8, ' ') + "    rows: 3, cols: 5, channels: 2, elementSize: 8; ");
}

} // namespace
