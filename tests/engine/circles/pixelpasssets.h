#pragma once

#include "circlepixelpasses.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The vector pass sets the differential tests run, each forced; a set this processor lacks is
// null, and its tests skip.
struct PixelPassSet
{
    const char *name;
    const CirclePixelPasses *(*passes)();
};

inline void PrintTo(const PixelPassSet &set, std::ostream *os)
{
    *os << set.name;
}

inline const PixelPassSet kVectorPassSets[] = {
    {"SSE2", [] { return &sse2CirclePixelPasses(); }},
    {"AVX2", [] { return avx2CirclePixelPasses(); }},
};

inline std::string passSetName(const testing::TestParamInfo<PixelPassSet> &info)
{
    return info.param.name;
}

// A test over every vector pass set; passes() is the forced set.
class PixelPassSetTest : public testing::TestWithParam<PixelPassSet>
{
protected:
    void SetUp() override
    {
        m_passes = GetParam().passes();
        if (!m_passes)
            GTEST_SKIP() << GetParam().name << " is not supported by this processor";
    }

    const CirclePixelPasses &passes() const { return *m_passes; }

private:
    const CirclePixelPasses *m_passes = nullptr;
};
