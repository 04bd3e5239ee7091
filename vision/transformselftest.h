#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The self-test of the point-set estimators: the unit square mapped by known
// transforms, each with the transform the estimators must recover.
namespace TrelmoUtils {

// One case: the unit square (0, 0), (1, 0), (1, 1), (0, 1) as src, its image
// under `expected` as dst. `similarity`: the transform is rigid, so
// estimateSimilarity must recover it too (estimateLinearTransform always).
struct TransformSelfTestCase
{
    std::string name;
    std::vector<cv::Point2d> src;
    std::vector<cv::Point2d> dst;
    cv::Matx33d expected;
    bool similarity;
};

// The cases: a quarter turn, a turn by 45 degrees with scale sqrt 2, a
// scaling by 2, a shift by (1, 1), 10,000 random rigid transforms (whole
// degrees, shifts in [0, 1)), a shear and 10,000 random affine transforms
// (entries in [0, 1)). The random ones are drawn from cv::RNG(seed).
std::vector<TransformSelfTestCase> transformSelfTestCases(uint64_t seed = 0x5eed);

// Runs both estimators on every case and compares every entry of their
// results with the expectation; true when all lie within `tolerance`. Each
// case that fails is named on std::cout.
bool transformEstimationSelfTest(double tolerance = 1e-9, uint64_t seed = 0x5eed);

} // namespace TrelmoUtils
