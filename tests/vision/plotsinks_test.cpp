/*
 * Checks two ready-made sinks that take over plotting for as long as they exist: one writes each
 * picture to a folder, the other holds pictures back until the GUI thread asks for them. Both are
 * driven through the ordinary plot functions, so constructing the sink has to come before the
 * plots.
 */
#include "plotfoldersink.h"
#include "plotwindowsink.h"

#include <gtest/gtest.h>
#include <opencv2/highgui.hpp>
#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using namespace TrelmoUtils;

const cv::Mat kBytes = (cv::Mat_<uchar>(1, 3) << 0, 99, 100);

TEST(PlotFolderSink, WritesEveryPlotAsANumberedPictureAndRestoresTheSinkBefore)
{
    // The process id keeps parallel runs apart. Neither folder level exists yet, so the sink has
    // to create both.
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("hxvision-plots-" + std::to_string(::getpid())) / "made";
    int earlier = 0;
    const PlotSink previous = setPlotSink([&](const std::string &, const cv::Mat &) { ++earlier; });
    {
        // The inner scope matters: leaving it destroys the sink, which brings back the counting
        // lambda checked further down.
        PlotFolderSink sink(folder.string());
        plotByteVector(kBytes, 1.0f);
        plotFloatVector(cv::Mat_<float>(1, 2, 5.0f), 1.0f);
        plotByteVector(kBytes, 1.0f);
        EXPECT_EQ(sink.written(), 3);
    }
    // PNG loses nothing, and IMREAD_UNCHANGED keeps the single channel, so the picture read back
    // can be compared exactly. The number in the name runs on across window names: 1, 2, 3.
    const cv::Mat first = cv::imread((folder / "plot8uVec-1.png").string(), cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(cv::norm(first, plotByteVectorPicture(kBytes, 1.0f), cv::NORM_INF), 0.0);
    EXPECT_TRUE(std::filesystem::exists(folder / "plot32fVec-2.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "plot8uVec-3.png"));
    EXPECT_EQ(earlier, 0);
    plotByteVector(kBytes, 1.0f);
    EXPECT_EQ(earlier, 1);
    setPlotSink(previous);
    std::filesystem::remove_all(folder.parent_path());
}

TEST(PlotWindowSink, PlotsFromAnotherThreadWaitForTheGuiThreadToShowThem)
{
    PlotWindowSink sink;
    std::thread plotter([] {
        plotByteVector(kBytes, 1.0f);
        plotFloatVector(cv::Mat_<float>(1, 2, 5.0f), 2.0f);
    });
    // Joining first makes sure both plots are queued, so the count of 2 does not depend on timing.
    // The second call finds the queue emptied.
    plotter.join();
    EXPECT_EQ(sink.showPending(), 2);
    EXPECT_EQ(sink.showPending(), 0);
    EXPECT_GT(cv::getWindowProperty("plot8uVec", cv::WND_PROP_VISIBLE), 0.0);
    EXPECT_GT(cv::getWindowProperty("plot32fVec", cv::WND_PROP_VISIBLE), 0.0);
    // OpenCV reports a negative value for a window that does not exist, which shows that the two
    // checks above can fail.
    EXPECT_LT(cv::getWindowProperty("plotNothing", cv::WND_PROP_VISIBLE), 1.0);
    cv::destroyAllWindows();
}

} // namespace
