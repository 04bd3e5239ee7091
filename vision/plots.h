#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <string>

// Plots of a vector of values as a picture. The library only draws the plot;
// whoever wants to see it installs a plot sink, which receives every plot with
// the name of its window. By default there is no sink and a plot goes nowhere,
// so plotting never blocks or needs a display.
namespace TrelmoUtils {

// Receives one plot: the window name ("plot8uVec" or "plot32fVec") and the
// picture (CV_8UC1). May be called on any thread that plots.
using PlotSink = std::function<void(const std::string &window, const cv::Mat &picture)>;

// Installs `sink` (an empty function: no sink) for all later plots and
// returns the one it replaces. Safe to call from any thread.
PlotSink setPlotSink(PlotSink sink);

// The plot of `values` (CV_8UC1 for the byte form, CV_32FC1 for the float
// form; one row or one column, continuous): a black CV_8UC1 square of side
// (int)(100 × scale) on which value i sets the pixel at x = (int)(i × scale),
// y = (int)(side - 1 - value × scale), truncated in single precision; points
// that fall outside the square (and values that are not numbers) are left
// out. Any other input, or a side outside 1 .. 10000 pixels, gives an empty
// matrix.
cv::Mat plotByteVectorPicture(const cv::Mat &values, float scale);
cv::Mat plotFloatVectorPicture(const cv::Mat &values, float scale);

// Hands the plot to the installed sink under the window name "plot8uVec"
// (byte form) or "plot32fVec" (float form). Nothing is handed on for input
// that gives no picture, or when no sink is installed. Returns at once after
// the sink.
void plotByteVector(const cv::Mat &values, float scale);
void plotFloatVector(const cv::Mat &values, float scale);

} // namespace TrelmoUtils
