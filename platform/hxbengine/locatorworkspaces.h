#pragma once

#include "circledetectorworkspace.h"
#include "ringspot.h"

#include <memory>
#include <mutex>
#include <vector>

// What one search of the valve locator works in.
struct LocatorWorkspace
{
    explicit LocatorWorkspace(const CirclePixelPasses &passes)
        : circles(passes)
    {
    }

    CircleDetectorWorkspace circles;
    RingSpotBuffers ring;
};

// The workspaces of a locator and its copies. Each search borrows one and gives it back, so that
// searches on several threads at once have one each and a later search reuses the buffers of an
// earlier one; as many are kept as searches ran at once.
class LocatorWorkspaces
{
public:
    // passes: those of the circle detections; they must outlive this object.
    explicit LocatorWorkspaces(const CirclePixelPasses &passes);
    LocatorWorkspaces(const LocatorWorkspaces &) = delete;
    LocatorWorkspaces &operator=(const LocatorWorkspaces &) = delete;

    // A workspace lent to its holder until the lease ends.
    class Lease
    {
    public:
        ~Lease();
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        LocatorWorkspace &operator*() const { return *m_workspace; }
        LocatorWorkspace *operator->() const { return m_workspace.get(); }

    private:
        friend class LocatorWorkspaces;
        Lease(LocatorWorkspaces &owner, std::unique_ptr<LocatorWorkspace> workspace);

        LocatorWorkspaces &m_owner;
        std::unique_ptr<LocatorWorkspace> m_workspace;
    };

    // An idle workspace, or a new one when all are lent.
    Lease borrow();

private:
    const CirclePixelPasses &m_passes;
    std::mutex m_mutex; // guards m_idle
    std::vector<std::unique_ptr<LocatorWorkspace>> m_idle;
};
