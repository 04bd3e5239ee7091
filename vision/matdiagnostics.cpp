#include "matdiagnostics.h"

#include <opencv2/imgproc.hpp>

#include <iostream>
#include <string>

namespace TrelmoUtils {

namespace {

const char *const kTemplateMatchMethodNames[] = {"TM_SQDIFF", "TM_CCORR", "TM_CCOEFF"};

} // namespace

void printIndent(int level, int width)
{
    if (level > 0 && width > 0)
        std::cout << std::string(static_cast<size_t>(level) * static_cast<size_t>(width), ' ');
}

void printMatInfo(const cv::Mat &m, int level, int width)
{
    printIndent(level, width);
    std::cout << "rows: " << m.rows << ", "
              << "cols: " << m.cols << ", "
              << "channels: " << m.channels() << ", "
              << "elementSize: " << m.elemSize() << "; ";
}

std::string templateMatchMethodName(int method)
{
    // The codes run in pairs: a method, then its normed form.
    if (method < cv::TM_SQDIFF || method > cv::TM_CCOEFF_NORMED)
        return std::string();
    const std::string name = kTemplateMatchMethodNames[method / 2];
    return method % 2 == 0 ? name : name + "_NORMED";
}

} // namespace TrelmoUtils
