/*
 * Turns a grey picture into a square icon in two scalings, a smooth enlargement by OpenCV followed
 * by a fast one by Qt. Unsuitable input and OpenCV errors both end in a null pixmap.
 */
#include "templatethumbnail.h"

#include "hxmatimage.h"
#include "hxmodeluilog.h"
#include "modeluiconstants.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

constexpr double kEnlargement = 1.5;
// Rows of an 8-bit picture this wide need no padding to start 4-byte aligned.
constexpr int kRowAlignment = 4;

} // namespace

QPixmap templateThumbnail(const cv::Mat &grey)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return QPixmap();
    const int height = std::max(1, int(grey.rows * kEnlargement));
    // The integer division drops the remainder: 101 columns become 151, then 37 x 4 = 148. One
    // column would give 0, hence the lower bound.
    const int width = std::max(kRowAlignment, int(grey.cols * kEnlargement) / kRowAlignment * kRowAlignment);
    cv::Mat enlarged;
    try {
        cv::resize(grey, enlarged, cv::Size(width, height), 0.0, 0.0, cv::INTER_LINEAR);
    } catch (const cv::Exception &e) {
        qCWarning(hxModelUiLog) << "template thumbnail:" << e.what();
        return QPixmap();
    }
    return QPixmap::fromImage(hxMatImage::toQImage(enlarged))
        .scaled(hxModelUi::kPictureIconSide, hxModelUi::kPictureIconSide, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
