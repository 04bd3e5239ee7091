#pragma once

#include <opencv2/core/types.hpp>

#include <vector>

// Pixel coordinates (x = column, y = row, as doubles) of the detector's arcs and candidates.
// Runs are written at the end of the committed part; a run that a record keeps is committed,
// any other run is overwritten by the next one. Records hold offsets, so the pool may grow.
class PixelPool
{
public:
    void reserve(size_t points);
    // Empties the pool and keeps its memory.
    void clear();
    // Number of committed entries, the position of the next run.
    int used() const { return m_used; }
    // Makes the entries from used() to used() + count part of the pool.
    void commit(int count) { m_used += count; }
    // True when [offset, offset + count) holds written entries.
    bool holds(int offset, int count) const;

    // Writes points at position at, growing the pool as needed.
    void write(int at, const cv::Point *points, int count);
    // Copies count entries from position from to position to; the ranges must not overlap.
    void copyRun(int from, int count, int to);

    // Coordinates from position offset on; valid until the next write or copy.
    const double *xs(int offset) const { return m_xs.data() + offset; }
    const double *ys(int offset) const { return m_ys.data() + offset; }

private:
    void ensureSize(size_t size);

    std::vector<double> m_xs;
    std::vector<double> m_ys;
    size_t m_size = 0; // entries written; the vectors may hold more from before a clear()
    int m_used = 0;
};
