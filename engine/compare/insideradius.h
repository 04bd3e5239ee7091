#pragma once

#include <opencv2/core.hpp>

class ImageCompareModel;

// The radius of the hub disc of a wheel picture, in pixels of the model's outer
// side: the picture (8-bit grey) brought to the size of the model's outer base
// picture, its pixels above grey 30 closed (9 x 9) and opened (1 x 13), filled
// in the middle (radius rows x 0.05) and cut to the disc of radius cols x 0.22
// about the centre; the smallest distance from the centre to the outline of the
// largest region (most outline points) minus 2. FLT_MAX when no region is left.
// The model must hold a base picture.
float estimateInsideRadius(const ImageCompareModel &model, const cv::Mat &picture);
