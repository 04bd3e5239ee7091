#pragma once

#include "circlepixelpasses.h"

#include <memory>

struct EdgeDrawingBuffers;
struct CircleWorkLists;

// The memory of one circle detection, kept for the next: pictures of the size seen before need no
// fresh buffers. A workspace serves one detection at a time: a detector constructed on it uses it
// until the detector is destroyed, and another thread must not use it meanwhile.
class CircleDetectorWorkspace
{
public:
    // passes: the per-pixel passes the detections on this workspace run; they must outlive it.
    explicit CircleDetectorWorkspace(const CirclePixelPasses &passes = fastestCirclePixelPasses());
    ~CircleDetectorWorkspace();
    CircleDetectorWorkspace(const CircleDetectorWorkspace &) = delete;
    CircleDetectorWorkspace &operator=(const CircleDetectorWorkspace &) = delete;

    const CirclePixelPasses &passes() const { return m_passes; }
    // For the detector's own parts.
    EdgeDrawingBuffers &edgeBuffers() { return *m_edgeBuffers; }
    CircleWorkLists &lists() { return *m_lists; }

private:
    const CirclePixelPasses &m_passes;
    const std::unique_ptr<EdgeDrawingBuffers> m_edgeBuffers;
    const std::unique_ptr<CircleWorkLists> m_lists;
};
