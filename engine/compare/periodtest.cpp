#include "periodtest.h"

#include "compareconstants.h"

#include "peaksampling.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>
#include <map>

namespace {

// Share of a segment's height by which a finer valley may lie below the chord.
constexpr double kShallowTolerance = 0.05;

// True when the n valleys bound clean segments: no value strictly between two
// neighbours at or below the lower of them, and from the second segment on no
// segment anti-correlated with the previous one. The segment across the wrap
// (last valley to first) is not tested.
bool segmentsAreClean(const cv::Mat &profile, const std::vector<int> &positions)
{
    const float *p = profile.ptr<float>();
    cv::Mat previous;
    for (size_t k = 0; k + 1 < positions.size(); ++k) {
        const int a = positions[k];
        const int b = positions[k + 1];
        // Valleys out of order (profiles shorter than the windows) cannot be a period.
        if (b <= a)
            return false;
        if (anyWithin(p + a + 1, p + b, -FLT_MAX, std::min(p[a], p[b])))
            return false;
        const cv::Mat segment = profile.colRange(a, b + 1);
        if (!previous.empty()) {
            cv::Mat compared = segment;
            if (segment.cols != previous.cols)
                cv::resize(segment, compared, cv::Size(previous.cols, 1), 0.0, 0.0, cv::INTER_LINEAR);
            if (cv::compareHist(previous, compared, cv::HISTCMP_CORREL) < 0.0)
                return false;
        }
        previous = segment;
    }
    return true;
}

} // namespace

void candidateCounts(std::set<int> &counts)
{
    counts.clear();
    for (int n = CompareConstants::kMinSpokeCount; n <= CompareConstants::kMaxSpokeCount; ++n)
        counts.insert(n);
}

int sampleAllCounts(const cv::Mat &profile, const std::set<int> &counts, int halfWindow)
{
    for (const int n : counts) {
        cv::Mat peaks;
        std::vector<int> positions;
        TrelmoUtils::samplePeaks(profile, peaks, positions, n, halfWindow);
    }
    return CompareConstants::kNoPeriod;
}

std::vector<int> evenlySpaced(int a, int b, int count)
{
    std::vector<int> positions;
    if (count < 1)
        return positions;
    const int step = (b - a) / count;
    for (int i = 0; i < count; ++i)
        positions.push_back(a + i * step);
    return positions;
}

bool anyWithin(const float *begin, const float *end, float lo, float hi)
{
    return std::any_of(begin, end, [lo, hi](float v) { return lo <= v && v <= hi; });
}

bool finerValleysShallow(const cv::Mat &profile, const std::vector<int> &coarse, const std::vector<int> &fine)
{
    const float *p = profile.ptr<float>();
    size_t j = 0;
    for (size_t i = 0; i + 1 < coarse.size(); ++i) {
        const int a0 = coarse[i];
        const int a1 = coarse[i + 1];
        size_t k = j;
        while (k < fine.size() && fine[k] < a1)
            ++k;
        const float p0 = p[a0];
        const float p1 = p[a1];
        const float top = *std::max_element(p + a0, p + a1 + 1);
        const float tol = static_cast<float>(kShallowTolerance * (top - std::min(p0, p1)));
        const float slope = (p1 - p0) / static_cast<float>(a1 - a0);
        for (size_t f = j + 1; f < k; ++f) {
            if (p[fine[f]] < p0 + slope * static_cast<float>(fine[f] - a0) + tol)
                return false;
        }
        j = k;
    }
    return true;
}

int detectPeriod(const cv::Mat &profile, const std::set<int> &candidates, int halfWindow, std::vector<int> *valleys)
{
    CV_Assert(profile.type() == CV_32FC1 && profile.rows == 1 && profile.isContinuous());
    std::set<int> accepted;
    std::map<int, std::vector<int>> acceptedValleys;
    cv::Mat peaks;
    std::vector<int> positions;
    for (auto n = candidates.rbegin(); n != candidates.rend(); ++n) {
        TrelmoUtils::samplePeaks(profile, peaks, positions, *n, halfWindow);
        if (!segmentsAreClean(profile, positions))
            continue;
        // A smaller count explains an accepted multiple whose extra valleys are
        // shallow; one deep extra valley refuses the smaller count.
        bool passes = true;
        std::vector<int> replaced;
        for (int m : accepted) {
            if (m % *n != 0)
                continue;
            if (!finerValleysShallow(profile, positions, acceptedValleys[m])) {
                passes = false;
                break;
            }
            replaced.push_back(m);
        }
        if (!passes)
            continue;
        for (int m : replaced)
            accepted.erase(m);
        accepted.insert(*n);
        acceptedValleys[*n] = positions;
        if (valleys)
            *valleys = positions;
    }
    if (accepted.empty())
        return CompareConstants::kNoPeriod;
    if (accepted.size() > 1)
        return CompareConstants::kSeveralPeriods;
    return *accepted.begin();
}
