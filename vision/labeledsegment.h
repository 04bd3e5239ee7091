#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <utility>

namespace TrelmoUtils {

// A segment from `start` to `end` (both inclusive) that carries a measured
// value and a text label; plain value semantics.
template <typename PointT>
class BasicLabeledSegment
{
public:
    BasicLabeledSegment(PointT startPoint, PointT endPoint) : start(startPoint), end(endPoint) {}

    float getValue() const { return m_value; }
    void setValue(float value) { m_value = value; }
    std::string getLabel() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }

    PointT start;
    PointT end;

private:
    float m_value = 0.0f;
    std::string m_label;
};

// Integer end points (pixels).
using LabeledSegment = BasicLabeledSegment<cv::Point>;
// Float end points.
using LabeledSegment2f = BasicLabeledSegment<cv::Point2f>;

} // namespace TrelmoUtils
