#pragma once

#include <opencv2/core.hpp>

#include <string>

// One matrix per OpenCV storage file (YAML or XML, chosen by the file name's
// extension as cv::FileStorage does), under a node name.
namespace TrelmoUtils {

// Writes m under `node` into the file `fileName` (UTF-8), replacing the file.
// False when the node name is not a storage key (a letter or '_', then
// letters, digits, '_' or '-') or the file cannot be written; the reason goes
// to std::cout.
bool saveMat(const cv::Mat &m, const std::string &fileName, const std::string &node);

// The matrix stored under `node` in `fileName`; an empty matrix when the node
// is missing, or the file cannot be opened or read (the reason goes to
// std::cout).
cv::Mat loadMat(const std::string &fileName, const std::string &node);

} // namespace TrelmoUtils
