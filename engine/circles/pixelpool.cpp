/*
 * Keeps x and y in two parallel vectors that grow but never shrink. Writing and copying leave
 * used() alone until the caller commits. After clear() old values remain in the vectors, so
 * validity is judged by m_size and not by their length.
 */
#include "pixelpool.h"

#include <algorithm>

void PixelPool::reserve(size_t points)
{
    m_xs.reserve(points);
    m_ys.reserve(points);
}

void PixelPool::clear()
{
    m_size = 0;
    m_used = 0;
}

bool PixelPool::holds(int offset, int count) const
{
    // The signs are checked first, since a negative offset would become huge as size_t.
    return offset >= 0 && count >= 0 && static_cast<size_t>(offset) + count <= m_size;
}

void PixelPool::ensureSize(size_t size)
{
    if (m_xs.size() < size) {
        m_xs.resize(size);
        m_ys.resize(size);
    }
    m_size = std::max(m_size, size);
}

void PixelPool::write(int at, const cv::Point *points, int count)
{
    ensureSize(static_cast<size_t>(at) + count);
    for (int i = 0; i < count; ++i) {
        m_xs[at + i] = points[i].x;
        m_ys[at + i] = points[i].y;
    }
}

void PixelPool::copyRun(int from, int count, int to)
{
    // Index access after resizing: the source stays valid although the storage may move.
    ensureSize(static_cast<size_t>(to) + count);
    for (int i = 0; i < count; ++i) {
        m_xs[to + i] = m_xs[from + i];
        m_ys[to + i] = m_ys[from + i];
    }
}
