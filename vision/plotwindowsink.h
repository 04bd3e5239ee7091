#pragma once

#include "plots.h"

#include <memory>

namespace TrelmoUtils {

// Debugging aid: while it lives, shows the vision library's plots in highgui
// windows named after the plot. Plots may arrive on any thread; they wait until
// the GUI thread calls showPending(), so no plotting thread ever waits for a
// window.
class PlotWindowSink
{
public:
    // Installs itself as the plot sink; the sink it replaces comes back when
    // this one is destroyed.
    PlotWindowSink();
    ~PlotWindowSink();
    PlotWindowSink(const PlotWindowSink &) = delete;
    PlotWindowSink &operator=(const PlotWindowSink &) = delete;

    // On the GUI thread: shows every plot that arrived since the last call in
    // its window, in order (a later plot replaces an earlier one in the same
    // window), lets highgui paint for a millisecond and returns how many
    // plots were shown.
    int showPending();

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue;
    PlotSink m_replaced;
};

} // namespace TrelmoUtils
