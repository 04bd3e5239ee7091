#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Shape measures of one contour (a closed polygon of pixel points) and its
// masked crop.
namespace TrelmoUtils {

using Contour = std::vector<cv::Point>;

// The long side over the short side; 0 when the short side is 0.
double aspectRatio(cv::Size size);

// The area the contour covers counted in pixels: its polygon area plus its
// perimeter (a pixel contour's border pixels lie half outside the polygon).
// 0 for an empty contour, 1 for a single point.
float contourPixelArea(const Contour &contour);

// The polygon area over the area of the circle through the corners of the
// bounding box (radius sqrt(w² / 4 + h² / 4), quarters in integers): about
// 0.53 for an axis-aligned square, less for thin or ragged shapes. 0 when that
// circle is smaller than 1e-5.
float circleFillRatio(const Contour &contour);

// The pixels of src (CV_8UC1) inside the contour's bounding box that lie on or
// inside the contour, others 0: a new image of the box's size. *box (may be
// null) receives the box. A box that does not lie inside src, an empty
// contour or another type gives an empty matrix.
cv::Mat maskedContourCrop(const cv::Mat &src, const Contour &contour, cv::Rect *box = nullptr);

} // namespace TrelmoUtils
