/*
 * Tests the point-set estimators against matrices known in advance. Each case maps the corners of
 * the unit square by a matrix, and the estimators must recover that matrix from the two point
 * lists. The linear estimate runs on every case, the similarity estimate just on those flagged as
 * rotation plus shift.
 */
#include "transformselftest.h"

#include "pointtransforms.h"
#include "similarityestimation.h"

#include <opencv2/imgproc.hpp>

#include <iostream>

namespace TrelmoUtils {

namespace {

constexpr int kRandomCases = 10000;
constexpr int kDegreesPerTurn = 360;
constexpr int kShiftSteps = 1000;

const std::vector<cv::Point2d> &unitSquare()
{
    static const std::vector<cv::Point2d> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return square;
}

cv::Matx33d fromAffine(const cv::Mat &affine)
{
    cv::Mat values;
    // at<double> requires CV_64F elements, so another depth is converted before reading.
    affine.convertTo(values, CV_64F);
    return cv::Matx33d(values.at<double>(0, 0), values.at<double>(0, 1), values.at<double>(0, 2),
                       values.at<double>(1, 0), values.at<double>(1, 1), values.at<double>(1, 2), 0, 0, 1);
}

TransformSelfTestCase caseOf(std::string name, const cv::Matx33d &expected, bool similarity)
{
    std::vector<cv::Point2d> dst = unitSquare();
    transformPoints(dst, expected);
    return {std::move(name), unitSquare(), dst, expected, similarity};
}

bool within(const cv::Matx33d &actual, const cv::Matx33d &expected, double tolerance)
{
    for (int i = 0; i < 9; ++i) {
        // Written as a negated <= so that a NaN entry counts as a failure; a plain > would let it
        // pass.
        if (!(std::abs(actual.val[i] - expected.val[i]) <= tolerance))
            return false;
    }
    return true;
}

} // namespace

std::vector<TransformSelfTestCase> transformSelfTestCases(uint64_t seed)
{
    // The last argument is false where the matrix scales or shears, since estimateSimilarity
    // returns a pure rotation: for (1, -1; 1, 1) its entries would be about 0.707.
    std::vector<TransformSelfTestCase> cases = {
        caseOf("quarter turn", cv::Matx33d(0, -1, 0, 1, 0, 0, 0, 0, 1), true),
        caseOf("45 degrees and scale sqrt 2", cv::Matx33d(1, -1, 0, 1, 1, 0, 0, 0, 1), false),
        caseOf("scaling by 2", cv::Matx33d(2, 0, 0, 0, 2, 0, 0, 0, 1), false),
        caseOf("shift by (1, 1)", cv::Matx33d(1, 0, 1, 0, 1, 1, 0, 0, 1), true),
    };
    // One generator serves both loops in turn, so a seed fixes the whole list, and an extra draw
    // in the first loop would change all random cases after it.
    cv::RNG rng(seed);
    for (int i = 0; i < kRandomCases; ++i) {
        // The integer overload excludes its upper bound: whole degrees 0 to 359 here, and shifts
        // of 0 to 0.999 in steps of 0.001 below.
        const double degrees = rng.uniform(0, kDegreesPerTurn);
        cv::Mat rigid = cv::getRotationMatrix2D(cv::Point2f(0.0f, 0.0f), degrees, 1.0);
        rigid.at<double>(0, 2) = rng.uniform(0, kShiftSteps) / static_cast<double>(kShiftSteps);
        rigid.at<double>(1, 2) = rng.uniform(0, kShiftSteps) / static_cast<double>(kShiftSteps);
        cases.push_back(caseOf("random rigid " + std::to_string(i), fromAffine(rigid), true));
    }
    cases.push_back(caseOf("shear", cv::Matx33d(1, 1, 0, 0, 1, 0, 0, 0, 1), false));
    for (int i = 0; i < kRandomCases; ++i) {
        cv::Mat affine(2, 3, CV_64F);
        rng.fill(affine, cv::RNG::UNIFORM, 0.0, 1.0);
        cases.push_back(caseOf("random affine " + std::to_string(i), fromAffine(affine), false));
    }
    return cases;
}

bool transformEstimationSelfTest(double tolerance, uint64_t seed)
{
    bool passed = true;
    // A failure does not end the loop, so one run names every case that is off.
    for (const TransformSelfTestCase &c : transformSelfTestCases(seed)) {
        if (!within(estimateLinearTransform(c.src, c.dst), c.expected, tolerance)) {
            std::cout << "transform self-test: linear estimate of " << c.name << " is off" << std::endl;
            passed = false;
        }
        if (c.similarity && !within(estimateSimilarity(c.src, c.dst), c.expected, tolerance)) {
            std::cout << "transform self-test: similarity estimate of " << c.name << " is off" << std::endl;
            passed = false;
        }
    }
    return passed;
}

} // namespace TrelmoUtils
