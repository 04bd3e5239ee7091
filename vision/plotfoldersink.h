#pragma once

#include <memory>
#include <string>

namespace TrelmoUtils {

// Debugging aid: while it lives, writes every plot of the vision library as a
// PNG file "<window>-<n>.png" (n counting from 1) into a folder, from the
// plotting thread.
class PlotFolderSink
{
public:
    // Installs itself as the plot sink, making `folder` when it is missing;
    // the sink it replaces comes back when this one is destroyed. A picture
    // that cannot be written is reported on std::cout and not counted.
    explicit PlotFolderSink(const std::string &folder);
    ~PlotFolderSink();
    PlotFolderSink(const PlotFolderSink &) = delete;
    PlotFolderSink &operator=(const PlotFolderSink &) = delete;

    // How many plots have been written so far.
    int written() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace TrelmoUtils
