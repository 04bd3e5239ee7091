#pragma once

#include <opencv2/core.hpp>

#include <QImage>

// Pictures handed between OpenCV and Qt. Both directions copy the pixels: a result
// never shares memory with its source, so either side may change or free its picture
// afterwards (a picture crossing threads needs exactly that).
namespace hxMatImage {

// An 8-bit grey matrix as Format_Grayscale8, BGR as Format_RGB888, BGRA as
// Format_ARGB32 (not premultiplied). Any other matrix, or an empty one, gives a null
// picture. Matrices with gaps between rows (a region of a larger one) are fine.
QImage toQImage(const cv::Mat &mat);

// A grey picture (Format_Grayscale8) as CV_8UC1; any other picture as CV_8UC3 in BGR
// order, its alpha dropped. A null picture gives an empty matrix.
cv::Mat toMat(const QImage &image);

} // namespace hxMatImage
