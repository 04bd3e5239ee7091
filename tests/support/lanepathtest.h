#pragma once

#include "ringlanes.h"

#include <gtest/gtest.h>

#include <ostream>

// A test run once on each path of the ring lanes, that path forced for the
// test's duration and the automatic choice back afterwards; the AVX2 run is
// skipped, with the reason, on a processor without AVX2 and FMA.
class LanePathTest : public testing::TestWithParam<RingLanes::Path>
{
protected:
    void SetUp() override
    {
        m_before = RingLanes::current();
        if (!RingLanes::force(GetParam()))
            GTEST_SKIP() << "this processor has no AVX2 with FMA; only the SSE2 path runs here";
    }

    void TearDown() override { RingLanes::force(m_before); }

private:
    RingLanes::Path m_before = RingLanes::Path::Sse2;
};

inline const char *lanePathName(RingLanes::Path path)
{
    return path == RingLanes::Path::Avx2 ? "Avx2" : "Sse2";
}

namespace RingLanes {
inline void PrintTo(Path path, std::ostream *os)
{
    *os << lanePathName(path);
}
} // namespace RingLanes

// Instantiates a LanePathTest suite for both paths, named after them.
#define HX_INSTANTIATE_LANE_PATHS(suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Paths, suite, testing::Values(RingLanes::Path::Sse2, RingLanes::Path::Avx2),             \
                             [](const testing::TestParamInfo<RingLanes::Path> &info) {                                 \
                                 return std::string(lanePathName(info.param));                                          \
                             })
