#pragma once

#include <opencv2/core.hpp>

#include <map>
#include <utility>

// Comparison of colours: masks from tables of colour ranges, and distances in
// the HSV colour cone.
namespace TrelmoUtils {

// Colour ranges by key: lower and upper bound per channel, both inclusive as
// in cv::inRange. The keys only name the entries.
using ColorRangeTable = std::map<int, std::pair<cv::Scalar, cv::Scalar>>;

// 255 where a pixel of src lies inside at least one range of the table, else
// 0; CV_8UC1 of src's size (all 0 for an empty table). An empty src gives an
// empty matrix.
cv::Mat inRangeUnion(const cv::Mat &src, const ColorRangeTable &ranges);

// Distance of two HSV pixels (three bytes each: hue 0..179 in two-degree steps,
// saturation and value 0..255) in the colour cone: each pixel is the point
// (r cos h, r sin h, V) with r = 2 S V / 255, so dark and unsaturated colours
// lie close together and all colours of value 0 on the cone's tip.
double hsvDistance(const uchar *p, const uchar *q);

// hsvDistance of every pixel of the CV_8UC3 HSV src to `reference`: CV_32FC1
// of src's size. Any other src gives an empty matrix.
cv::Mat hsvDistanceMap(const cv::Mat &src, const cv::Vec3b &reference);

// hsvDistanceMap to the mean colour of `sample` (an HSV region, CV_8UC3; each
// channel's mean truncated). An empty or non-CV_8UC3 sample or src gives an
// empty matrix.
cv::Mat hsvDistanceToSample(const cv::Mat &src, const cv::Mat &sample);

// hsvDistanceToSample with src as its own sample.
cv::Mat hsvDistanceToMean(const cv::Mat &src);

} // namespace TrelmoUtils
