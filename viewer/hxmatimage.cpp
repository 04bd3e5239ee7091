/*
 * Converts pictures between OpenCV's BGR channel order and Qt's formats by wrapping the source
 * pixels without a copy, then copying or converting them into memory the result owns.
 */
#include "hxmatimage.h"

#include <opencv2/imgproc.hpp>

namespace hxMatImage {

QImage toQImage(const cv::Mat &mat)
{
    if (mat.empty() || mat.depth() != CV_8U)
        return QImage();
    const auto wrap = [&mat](QImage::Format format) {
        // The matrix's step is passed as the line length: a BGR region 100 pixels wide inside a
        // 640 pixel wide matrix has rows 1920 bytes apart, not 300.
        return QImage(mat.data, mat.cols, mat.rows, static_cast<int>(mat.step), format);
    };
    // Each branch ends in a deep copy: the wrapped picture only borrows the matrix's pixels.
    switch (mat.channels()) {
    case 1:
        return wrap(QImage::Format_Grayscale8).copy();
    case 3:
        return wrap(QImage::Format_BGR888).convertToFormat(QImage::Format_RGB888);
    case 4: {
        // Format_RGBA8888 is byte-ordered on every machine, ARGB32 is not.
        cv::Mat rgba;
        cv::cvtColor(mat, rgba, cv::COLOR_BGRA2RGBA);
        return QImage(rgba.data, rgba.cols, rgba.rows, static_cast<int>(rgba.step), QImage::Format_RGBA8888)
            .convertToFormat(QImage::Format_ARGB32);
    }
    default:
        return QImage();
    }
}

cv::Mat toMat(const QImage &image)
{
    if (image.isNull())
        return cv::Mat();
    // The const_cast only satisfies the constructor; the pixels are read, then cloned before the
    // wrapper goes.
    if (image.format() == QImage::Format_Grayscale8)
        return cv::Mat(image.height(), image.width(), CV_8UC1, const_cast<uchar *>(image.constBits()),
                       static_cast<size_t>(image.bytesPerLine()))
            .clone();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                          static_cast<size_t>(rgb.bytesPerLine()));
    cv::Mat bgr;
    // Writes into newly allocated memory, so `bgr` outlives `rgb` without a clone.
    cv::cvtColor(wrapped, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

} // namespace hxMatImage
