/*
 * Measures how far a picture differs from itself at each whole-degree turn, and reads a spoke
 * count or a rotation centre from that profile. The count comes from the profile of the blurred
 * picture about its centre, standardised and passed to the period detection. The centre comes from
 * recomputing the profile at each point of a small grid and keeping the point with the smallest
 * sum. With 5 even spokes the valleys lie 72 degrees apart.
 */
#include "spokecount.h"

#include "compareconstants.h"
#include "periodtest.h"
#include "ringmasks.h"

#include "trelmoutils.h"

#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <numeric>
#include <set>

namespace {

constexpr int kBlurSize = 3; // pixels
constexpr double kBlurSigma = 5.0; // pixels
constexpr float kReferenceTurnDegrees = 1.0f;
// Centres tried about a start point: from -kCentreReach to +kCentreReach pixels in steps of kCentreStep.
constexpr float kCentreReach = 2.0f;
constexpr float kCentreStep = 0.5f;
// Both ends count: 2 x 2.0 / 0.5 + 1 = 9, so the last step lands on +2. It must change together
// with the reach and the step.
constexpr int kCentreSteps = 9;

cv::Mat turned(const cv::Mat &picture, cv::Point2f centre, float angle)
{
    const cv::Mat rotation = cv::getRotationMatrix2D(centre, angle, 1.0);
    cv::Mat result;
    cv::warpAffine(picture, result, rotation, picture.size(), cv::INTER_CUBIC, cv::BORDER_CONSTANT, cv::Scalar(0));
    return result;
}

} // namespace

void rotationProfile(const cv::Mat &picture, std::vector<float> &profile, cv::Point2f centre)
{
    CV_Assert(!picture.empty() && picture.channels() == 1);
    if (centre.x < 0.0f || centre.y < 0.0f)
        centre = TrelmoUtils::imageCenter(picture);
    cv::Mat weighted;
    picture.convertTo(weighted, CV_32F);
    const cv::Mat weight = ringWeight(picture, centre);
    weighted = weighted.mul(weight);
    const double weightSum = cv::sum(weight)[0];
    const cv::Mat reference = turned(turned(weighted, centre, kReferenceTurnDegrees), centre, -kReferenceTurnDegrees);
    // Whole degrees are exact in float, so repeated adding does not drift and the closing full
    // turn is reached.
    for (float a = 0.0f; a <= CompareConstants::kFullTurnDegrees; a += 1.0f) {
        const double difference = cv::norm(reference, turned(weighted, centre, a), cv::NORM_L2);
        profile.push_back(weightSum > 0.0 ? static_cast<float>(difference / weightSum) : 0.0f);
    }
}

cv::Point2f findRotationCentre(const cv::Mat &picture, cv::Point2f start)
{
    cv::Point2f best = start;
    double bestSum = DBL_MAX;
    for (int row = 0; row < kCentreSteps; ++row) {
        for (int col = 0; col < kCentreSteps; ++col) {
            const cv::Point2f centre(start.x - kCentreReach + col * kCentreStep,
                                     start.y - kCentreReach + row * kCentreStep);
            // A fresh vector for each centre, because rotationProfile appends: values left from
            // the previous centre would enter this sum. The 81 centres take 363 turns each, 29403
            // in all, so a finer grid soon becomes costly.
            std::vector<float> profile;
            rotationProfile(picture, profile, centre);
            const double sum = std::accumulate(profile.begin(), profile.end(), 0.0);
            if (sum < bestSum) {
                bestSum = sum;
                best = centre;
            }
        }
    }
    return best;
}

int estimateSpokeCount(const cv::Mat &picture)
{
    cv::Mat blurred;
    cv::GaussianBlur(picture, blurred, cv::Size(kBlurSize, kBlurSize), kBlurSigma, kBlurSigma);
    std::vector<float> profile;
    rotationProfile(blurred, profile, TrelmoUtils::imageCenter(blurred));
    cv::Mat standardised;
    // The cv::Mat built here wraps the vector's memory without copying it, so profile must stay
    // alive and keep its size during the call.
    TrelmoUtils::normalizeMeanStd(cv::Mat(1, static_cast<int>(profile.size()), CV_32F, profile.data()), standardised,
                                  0.0, 1.0);
    std::set<int> counts;
    candidateCounts(counts);
    return detectPeriod(standardised, counts, CompareConstants::kValleyHalfWindow);
}
