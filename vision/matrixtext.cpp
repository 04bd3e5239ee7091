/*
 * Turns a matrix into rows of numbers and parses such text back. The public functions choose an
 * element type from the matrix type and leave the loops to the templates writeRows and readRows.
 * More types can be read than written: CV_32FC3 and CV_32FC4 are accepted by stringToMat alone.
 */
#include "matrixtext.h"

#include <sstream>
#include <type_traits>

namespace TrelmoUtils {

namespace {

// Printed is the type handed to the stream. A uchar sent directly would come out as a character,
// 65 as "A", so bytes pass as int.
template <typename Element, typename Printed>
void writeRows(std::ostringstream &out, const cv::Mat &m)
{
    const int valuesPerRow = m.cols * m.channels();
    for (int y = 0; y < m.rows; ++y) {
        // The pointer is fetched anew for each row because a view into a larger matrix has gaps
        // between its rows.
        const Element *row = m.ptr<Element>(y);
        for (int i = 0; i < valuesPerRow; ++i)
            out << static_cast<Printed>(row[i]) << ' ';
        out << '\n';
    }
}

// Reads rows × valuesPerRow numbers into m's elements; false on a missing or
// bad token. Bytes are read as integers and must fit a byte.
template <typename Element>
bool readRows(std::istringstream &in, cv::Mat &m, int valuesPerRow)
{
    for (int y = 0; y < m.rows; ++y) {
        Element *row = m.ptr<Element>(y);
        for (int i = 0; i < valuesPerRow; ++i) {
            if (in.eof())
                return false;
            // Extracting into a uchar would take one character instead of a number. Going through
            // int also lets -1 and 256 be refused rather than wrapped.
            if constexpr (std::is_same_v<Element, uchar>) {
                int value = 0;
                if (!(in >> value) || value < 0 || value > 255)
                    return false;
                row[i] = static_cast<uchar>(value);
            } else {
                if (!(in >> row[i]))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

std::string matToString(const cv::Mat &m)
{
    std::ostringstream out;
    switch (m.type()) {
    case CV_8UC1:
    case CV_8UC3:
    case CV_8UC4:
        writeRows<uchar, int>(out, m);
        break;
    case CV_32FC1:
        writeRows<float, float>(out, m);
        break;
    default:
        return std::string();
    }
    return out.str();
}

cv::Mat stringToMat(const std::string &text, int rows, int valuesPerRow, int type)
{
    const int depth = CV_MAT_DEPTH(type);
    const int channels = CV_MAT_CN(type);
    const bool served = (depth == CV_8U || depth == CV_32F) && (channels == 1 || channels == 3 || channels == 4);
    // Seven values per row with three channels are refused here, so the division below is exact.
    if (!served || rows < 1 || valuesPerRow < 1 || valuesPerRow % channels != 0)
        return cv::Mat();
    cv::Mat m(rows, valuesPerRow / channels, type);
    std::istringstream in(text);
    const bool complete = depth == CV_8U ? readRows<uchar>(in, m, valuesPerRow) : readRows<float>(in, m, valuesPerRow);
    return complete ? m : cv::Mat();
}

} // namespace TrelmoUtils
