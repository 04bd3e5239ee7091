/*
 * Saves one matrix to an OpenCV storage file and reads it back. In both directions a failed open
 * or a cv::Exception becomes a message on std::cout and a plain failure result. The node name is
 * checked on writing only.
 */
#include "matrixstorage.h"

#include <cctype>
#include <iostream>

namespace TrelmoUtils {

namespace {

bool isStorageKey(const std::string &node)
{
    if (node.empty() || !(std::isalpha(static_cast<unsigned char>(node[0])) || node[0] == '_'))
        return false;
    for (const char c : node) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return false;
    }
    return true;
}

} // namespace

bool saveMat(const cv::Mat &m, const std::string &fileName, const std::string &node)
{
    // Checked before the file is opened for writing, so a bad name such as "2nd" leaves an
    // existing file as it was.
    if (!isStorageKey(node)) {
        std::cout << "saveMat: \"" << node << "\" is no storage node name" << std::endl;
        return false;
    }
    try {
        cv::FileStorage storage(fileName, cv::FileStorage::WRITE);
        if (!storage.isOpened()) {
            std::cout << "saveMat: cannot write " << fileName << std::endl;
            return false;
        }
        storage << node << m;
        // Closes the file inside the try block, so an exception thrown while finishing it is still
        // reported.
        storage.release();
    } catch (const cv::Exception &e) {
        std::cout << "saveMat: cannot write " << fileName << ": " << e.what() << std::endl;
        return false;
    }
    return true;
}

cv::Mat loadMat(const std::string &fileName, const std::string &node)
{
    cv::Mat m;
    try {
        cv::FileStorage storage(fileName, cv::FileStorage::READ);
        if (!storage.isOpened()) {
            std::cout << "loadMat: cannot open " << fileName << std::endl;
            return cv::Mat();
        }
        // A missing node reads as an empty matrix without an exception, so that case prints
        // nothing.
        storage[node] >> m;
    } catch (const cv::Exception &e) {
        // A damaged file is refused by the parser.
        std::cout << "loadMat: cannot read " << fileName << ": " << e.what() << std::endl;
        return cv::Mat();
    }
    return m;
}

} // namespace TrelmoUtils
