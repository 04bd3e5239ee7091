#pragma once

#include <opencv2/core.hpp>

#include <atomic>
#include <cstddef>

// Counts the bytes of every matrix buffer allocated through it and keeps the
// peak; the buffers come from OpenCV's own allocator. Install it with
// cv::Mat::setDefaultAllocator before the matrices to be counted are made;
// matrices made earlier free through their own allocator.
class MatMemoryCounter : public cv::MatAllocator
{
public:
    cv::UMatData *allocate(int dims, const int *sizes, int type, void *data, size_t *step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usage) const override;
    bool allocate(cv::UMatData *u, cv::AccessFlag flags, cv::UMatUsageFlags usage) const override;
    void deallocate(cv::UMatData *u) const override;

    // Starts a new peak from what is allocated now; returns that amount in bytes.
    std::ptrdiff_t restartPeak() const;
    // The largest amount allocated at once since the last restart, in bytes.
    std::ptrdiff_t peak() const { return m_peak.load(); }

    // The process's one counter.
    static MatMemoryCounter &instance();

private:
    void add(std::ptrdiff_t bytes) const;

    mutable std::atomic<std::ptrdiff_t> m_current{0};
    mutable std::atomic<std::ptrdiff_t> m_peak{0};
};

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
