#include "locatorworkspaces.h"

#include <utility>

LocatorWorkspaces::LocatorWorkspaces(const CirclePixelPasses &passes)
    : m_passes(passes)
{
}

LocatorWorkspaces::Lease LocatorWorkspaces::borrow()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<LocatorWorkspace> workspace = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(workspace));
        }
    }
    return Lease(*this, std::make_unique<LocatorWorkspace>(m_passes));
}

LocatorWorkspaces::Lease::Lease(LocatorWorkspaces &owner, std::unique_ptr<LocatorWorkspace> workspace)
    : m_owner(owner)
    , m_workspace(std::move(workspace))
{
}

LocatorWorkspaces::Lease::~Lease()
{
    const std::lock_guard<std::mutex> lock(m_owner.m_mutex);
    m_owner.m_idle.push_back(std::move(m_workspace));
}
