#include "matdiagnostics.h"

#include <iostream>
#include <string>

namespace TrelmoUtils {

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

} // namespace TrelmoUtils
