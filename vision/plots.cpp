/*
 * Draws a vector of values as dots on a black square and passes the picture to one process-wide
 * sink. The byte and float entry points share the plotPicture template, and handToSink delivers
 * the result on the calling thread. A mutex guards the installed sink, which is copied under the
 * lock and called outside it.
 */
#include "plots.h"

#include "checkednumbers.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace TrelmoUtils {

namespace {

constexpr float kCanvasSideAtScale1 = 100.0f;
constexpr int kLargestCanvasSide = 10000;
constexpr uchar kPlotted = 255;

// A static inside the function is made on first use, so plotting already works while other files'
// globals are being initialised.
std::mutex &sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

PlotSink &installedSink()
{
    static PlotSink sink;
    return sink;
}

template <typename Value>
cv::Mat plotPicture(const cv::Mat &values, float scale)
{
    const bool isVector = values.rows == 1 || values.cols == 1;
    // Values are read through a single pointer, hence the need for continuous data. A column cut
    // from a wider matrix is refused unless it is cloned first.
    if (values.empty() || values.type() != cv::DataType<Value>::type || !isVector || !values.isContinuous())
        return cv::Mat();
    const int side = checked::truncatedInt(kCanvasSideAtScale1 * scale);
    if (side < 1 || side > kLargestCanvasSide)
        return cv::Mat();
    cv::Mat canvas = cv::Mat::zeros(side, side, CV_8UC1);
    const Value *v = values.ptr<Value>();
    const int n = std::max(values.rows, values.cols);
    for (int i = 0; i < n; ++i) {
        // An x or y of -1 lies outside the square, so the test below drops that point.
        const int x = checked::truncatedInt(static_cast<float>(i) * scale, -1);
        // Values grow upwards from the bottom row. With scale 0.5 the side is 50, and the value 20
        // at index 10 lands at x = 5, y = 49 - 10 = 39.
        const int y = checked::truncatedInt(static_cast<float>(side - 1) - static_cast<float>(v[i]) * scale, -1);
        if (x >= 0 && x < side && y >= 0 && y < side)
            canvas.at<uchar>(y, x) = kPlotted;
    }
    return canvas;
}

void handToSink(const std::string &window, const cv::Mat &picture)
{
    if (picture.empty())
        return;
    // Because a copy is called, a sink can still run on another thread shortly after setPlotSink
    // has replaced it. Whatever it uses must therefore outlive the replacement, for example
    // through a captured shared_ptr.
    PlotSink sink;
    {
        // The sink runs outside the lock, so it may plot or replace itself.
        std::lock_guard<std::mutex> lock(sinkMutex());
        sink = installedSink();
    }
    if (sink)
        sink(window, picture);
}

} // namespace

PlotSink setPlotSink(PlotSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    // The swap leaves the previous sink in the parameter, which is then returned, so a caller can
    // reinstall it later.
    std::swap(installedSink(), sink);
    return sink;
}

cv::Mat plotByteVectorPicture(const cv::Mat &values, float scale)
{
    return plotPicture<uchar>(values, scale);
}

cv::Mat plotFloatVectorPicture(const cv::Mat &values, float scale)
{
    return plotPicture<float>(values, scale);
}

void plotByteVector(const cv::Mat &values, float scale)
{
    handToSink("plot8uVec", plotByteVectorPicture(values, scale));
}

void plotFloatVector(const cv::Mat &values, float scale)
{
    handToSink("plot32fVec", plotFloatVectorPicture(values, scale));
}

} // namespace TrelmoUtils
