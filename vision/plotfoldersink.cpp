/*
 * Writes incoming plots to numbered PNG files through a callback installed with setPlotSink.
 * Constructor and destructor swap the sink in and out, so nested sinks must be destroyed in
 * reverse order of creation.
 */
#include "plotfoldersink.h"

#include "plots.h"

#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <iostream>
#include <mutex>
#include <system_error>
#include <utility>

namespace TrelmoUtils {

// Owned jointly by the object and the installed callback, so a plot still running while the object
// is destroyed keeps valid state.
struct PlotFolderSink::State
{
    std::filesystem::path folder;
    std::mutex mutex;
    int written = 0;
    PlotSink replaced;
};

PlotFolderSink::PlotFolderSink(const std::string &folder) : m_state(std::make_shared<State>())
{
    m_state->folder = std::filesystem::path(folder);
    std::error_code error;
    std::filesystem::create_directories(m_state->folder, error);
    // A failure here does not stop the construction; later writes into the missing folder are
    // reported one by one.
    if (error)
        std::cout << "PlotFolderSink: cannot make " << folder << ": " << error.message() << std::endl;
    std::shared_ptr<State> state = m_state;
    m_state->replaced = setPlotSink([state](const std::string &window, const cv::Mat &picture) {
        // Held across the write, so two threads cannot take the same number.
        std::lock_guard<std::mutex> lock(state->mutex);
        // The count is shared by all windows and rises on success only: plot8uVec-1.png may be
        // followed by plot32fVec-2.png, and a failed number is used again.
        const std::filesystem::path file = state->folder / (window + "-" + std::to_string(state->written + 1) + ".png");
        bool saved = false;
        try {
            saved = cv::imwrite(file.string(), picture);
        } catch (const cv::Exception &e) {
            std::cout << "PlotFolderSink: " << e.what() << std::endl;
        }
        if (saved)
            ++state->written;
        else
            std::cout << "PlotFolderSink: cannot write " << file.string() << std::endl;
    });
}

PlotFolderSink::~PlotFolderSink()
{
    setPlotSink(std::move(m_state->replaced));
}

int PlotFolderSink::written() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->written;
}

} // namespace TrelmoUtils
