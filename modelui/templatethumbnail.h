#pragma once

#include <opencv2/core.hpp>

#include <QPixmap>

// The icon of a template picture in the model manager's picture list: the grey picture enlarged
// 1.5 times (bilinear; the width rounded down to a multiple of 4, at least 4), scaled to 100 x 100
// without keeping its aspect ratio. A null pixmap for an empty or non-grey picture.
QPixmap templateThumbnail(const cv::Mat &grey);
