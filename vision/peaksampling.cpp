/*
 * Picks the smallest value near each of n evenly spaced places of a one-row profile, and repeats
 * the first sample at the end to close the circle. The windows themselves do not wrap around the
 * ends.
 */
#include "peaksampling.h"

#include <algorithm>
#include <cmath>

namespace TrelmoUtils {

void samplePeaks(const cv::Mat &profile, cv::Mat &peaks, std::vector<int> &positions, int n, int w)
{
    CV_Assert(profile.type() == CV_32FC1 && profile.rows == 1 && profile.cols >= 1);
    CV_Assert(n >= 1 && w >= 0);
    const int count = profile.cols;
    const float *values = profile.ptr<float>();
    positions.resize(static_cast<size_t>(n));
    // Spread over 0 .. C - 1, so the step is (C - 1) / n rather than C / n.
    const float step = static_cast<float>(count - 1) / n;
    peaks.create(1, n + 1, CV_32F);
    float *peakValues = peaks.ptr<float>();
    for (int i = 0; i < n; ++i) {
        // With 101 entries and n = 4 the step is 25, so the bases are 0, 25, 50 and 75; w = 10
        // makes the second window 15 .. 35.
        const int base = static_cast<int>(std::floor(step * i));
        const int lo = std::max(0, base - w);
        const int hi = std::min(count - 1, base + w);
        int smallest = lo;
        for (int j = lo + 1; j <= hi; ++j) {
            if (values[j] < values[smallest])
                smallest = j;
        }
        positions[static_cast<size_t>(i)] = smallest;
        peakValues[i] = values[smallest];
    }
    peakValues[n] = peakValues[0];
}

} // namespace TrelmoUtils
