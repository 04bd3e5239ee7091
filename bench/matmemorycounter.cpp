/*
 * New buffers come from the standard allocator but are tagged with this one, so their release
 * returns here and both ends adjust one shared total.
 */
#include "matmemorycounter.h"

namespace {

cv::MatAllocator *standard()
{
    return cv::Mat::getStdAllocator();
}

} // namespace

cv::UMatData *MatMemoryCounter::allocate(int dims, const int *sizes, int type, void *data, size_t *step,
                                         cv::AccessFlag flags, cv::UMatUsageFlags usage) const
{
    cv::UMatData *u = standard()->allocate(dims, sizes, type, data, step, flags, usage);
    if (u) {
        // Buffers must come back through this allocator to be counted out.
        u->currAllocator = this;
        // Memory the caller supplies is not counted; the standard allocator marks it
        // USER_ALLOCATED, which makes deallocate skip it too.
        if (!data)
            add(static_cast<std::ptrdiff_t>(u->size));
    }
    return u;
}

bool MatMemoryCounter::allocate(cv::UMatData *u, cv::AccessFlag flags, cv::UMatUsageFlags usage) const
{
    return standard()->allocate(u, flags, usage);
}

void MatMemoryCounter::deallocate(cv::UMatData *u) const
{
    // The size must be read first, because the standard deallocate destroys u.
    if (u && !(u->flags & cv::UMatData::USER_ALLOCATED))
        add(-static_cast<std::ptrdiff_t>(u->size));
    standard()->deallocate(u);
}

std::ptrdiff_t MatMemoryCounter::restartPeak() const
{
    const std::ptrdiff_t now = m_current.load();
    m_peak.store(now);
    return now;
}

MatMemoryCounter &MatMemoryCounter::instance()
{
    static MatMemoryCounter counter;
    return counter;
}

void MatMemoryCounter::add(std::ptrdiff_t bytes) const
{
    const std::ptrdiff_t now = m_current.fetch_add(bytes) + bytes;
    std::ptrdiff_t seen = m_peak.load();
    // A failed exchange reloads seen, so the loop ends once the peak is at least now: total 100,
    // peak 120, add 50 gives peak 150.
    while (now > seen && !m_peak.compare_exchange_weak(seen, now)) {
    }
}
