#include "plotwindowsink.h"

#include <opencv2/highgui.hpp>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TrelmoUtils {

namespace {

constexpr int kPaintMilliseconds = 1;

} // namespace

struct PlotWindowSink::Queue
{
    std::mutex mutex;
    std::vector<std::pair<std::string, cv::Mat>> plots;
};

PlotWindowSink::PlotWindowSink() : m_queue(std::make_shared<Queue>())
{
    // The sink holds the queue itself, so a plot that arrives while this
    // object goes away still has somewhere to wait.
    std::shared_ptr<Queue> queue = m_queue;
    m_replaced = setPlotSink([queue](const std::string &window, const cv::Mat &picture) {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->plots.emplace_back(window, picture.clone());
    });
}

PlotWindowSink::~PlotWindowSink()
{
    setPlotSink(std::move(m_replaced));
}

int PlotWindowSink::showPending()
{
    std::vector<std::pair<std::string, cv::Mat>> plots;
    {
        std::lock_guard<std::mutex> lock(m_queue->mutex);
        plots.swap(m_queue->plots);
    }
    for (const auto &[window, picture] : plots)
        cv::imshow(window, picture);
    if (!plots.empty())
        cv::waitKey(kPaintMilliseconds);
    return static_cast<int>(plots.size());
}

} // namespace TrelmoUtils
