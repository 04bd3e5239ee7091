#include "synthetichub.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;

// Grey levels of the surfaces before the camera disturbances. The brightest
// stays well below 230 so that gain and lighting rarely reach the clip.
constexpr float kBackgroundGrey = 18.0f;
constexpr float kWindowGrey = 30.0f; // what shows between the spokes
constexpr float kRimGrey = 196.0f;
constexpr float kRimInnerLipGrey = 208.0f;
constexpr float kRimHighlightGrey = 214.0f;
constexpr float kSpokeGreyAtHub = 184.0f;
constexpr float kSpokeGreyDropToRim = 16.0f;
constexpr float kSpokeRidgeGrey = 8.0f; // brighter along a spoke's middle
constexpr float kHubGrey = 188.0f;
constexpr float kHubGrooveGrey = 150.0f;
constexpr float kCapRingGrey = 205.0f;
constexpr float kBoreGrey = 14.0f;
constexpr float kLugHoleGrey = 22.0f;
constexpr float kValveHoleGrey = 16.0f;
constexpr float kBrightestGrey = 229.0f;

// Ring details, in pixels of the hub model.
constexpr float kRimInnerLipWidth = 3.0f;
constexpr float kRimHighlightFrom = 6.0f; // inward from the outer rim edge
constexpr float kRimHighlightTo = 3.0f;
constexpr float kHubGrooveFrom = 5.0f; // inward from the hub disc's edge
constexpr float kHubGrooveTo = 3.0f;
constexpr float kCapRingFrom = 3.0f; // outward from the bore
constexpr float kCapRingTo = 9.0f;
// Spokes reach this far under the hub disc and the rim, which cover their ends.
constexpr float kSpokeOverlap = 4.0f;
// Split spokes fork at this share of the way from the hub to the rim.
constexpr float kSplitForkAt = 0.35f;

// Every picture's edges are this soft (Gaussian sigma, pixels).
constexpr double kBaseBlurSigma = 0.6;

constexpr int kSmallestSize = 16;
constexpr int kFewestSpokes = 3;
constexpr int kMostSpokes = 24;

float coverage(float insideDistance)
{
    // A one-pixel ramp across the edge: the share of a pixel inside the shape.
    return std::clamp(0.5f + insideDistance, 0.0f, 1.0f);
}

float ringInsideDistance(float radius, float from, float to)
{
    return std::min(radius - from, to - radius);
}

float blend(float value, float tone, float share)
{
    return value + (tone - value) * share;
}

// Degrees wrapped onto [-180, 180).
float wrapDegrees(float degrees)
{
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    return d - 180.0f;
}

// One spoke, or one arm of a split spoke, as the angle of its middle line and
// its half width at a given radius of the spoke zone.
struct SpokeLine
{
    float angleDeg;
    float halfWidth;
};

// The hub model, evaluated in its own frame: screen axes (x right, y down),
// lengths in model pixels, angles counter-clockwise on the screen.
class HubModel
{
public:
    explicit HubModel(const SyntheticHubParams &p) : m_p(p)
    {
        const float lugStep = p.lugHoleCount > 0 ? 360.0f / static_cast<float>(p.lugHoleCount) : 0.0f;
        for (int j = 0; j < p.lugHoleCount; ++j)
            m_lugCentres.push_back(polarPoint(p.lugPitchRadius, p.lugPhaseDeg + lugStep * static_cast<float>(j)));
        m_valveCentre = polarPoint(p.valvePitchRadius, p.valveAngleDeg);
    }

    static cv::Point2f polarPoint(float radius, float angleDeg)
    {
        const double a = angleDeg * kRadiansPerDegree;
        return cv::Point2f(static_cast<float>(radius * std::cos(a)), static_cast<float>(-radius * std::sin(a)));
    }

    // The grey level at point q; `pixelsPerUnit` turns model lengths into
    // picture pixels so that every edge ramp is one picture pixel wide.
    float greyAt(cv::Point2f q, float pixelsPerUnit) const
    {
        const float radius = std::sqrt(q.x * q.x + q.y * q.y);
        const float angleDeg = static_cast<float>(std::atan2(-q.y, q.x) / kRadiansPerDegree);
        auto share = [pixelsPerUnit](float insideDistance) { return coverage(insideDistance * pixelsPerUnit); };

        float grey = blend(kBackgroundGrey, kWindowGrey, share(m_p.rimOuterRadius - radius));
        grey = spokes(grey, radius, angleDeg, share);
        grey = blend(grey, kRimGrey, share(ringInsideDistance(radius, m_p.rimInnerRadius, m_p.rimOuterRadius)));
        grey = blend(grey, kRimInnerLipGrey,
                     share(ringInsideDistance(radius, m_p.rimInnerRadius, m_p.rimInnerRadius + kRimInnerLipWidth)));
        grey = blend(grey, kRimHighlightGrey,
                     share(ringInsideDistance(radius, m_p.rimOuterRadius - kRimHighlightFrom,
                                              m_p.rimOuterRadius - kRimHighlightTo)));
        grey = blend(grey, kHubGrey, share(m_p.hubRadius - radius));
        grey = blend(grey, kHubGrooveGrey,
                     share(ringInsideDistance(radius, m_p.hubRadius - kHubGrooveFrom, m_p.hubRadius - kHubGrooveTo)));
        grey = blend(grey, kCapRingGrey,
                     share(ringInsideDistance(radius, m_p.boreRadius + kCapRingFrom, m_p.boreRadius + kCapRingTo)));
        grey = blend(grey, kBoreGrey, share(m_p.boreRadius - radius));
        for (const cv::Point2f &lug : m_lugCentres)
            grey = blend(grey, kLugHoleGrey, share(m_p.lugHoleRadius - static_cast<float>(cv::norm(q - lug))));
        if (m_p.valveHole)
            grey = blend(grey, kValveHoleGrey,
                         share(m_p.valveHoleRadius - static_cast<float>(cv::norm(q - m_valveCentre))));
        return grey;
    }

private:
    template <typename Share>
    float spokes(float grey, float radius, float angleDeg, const Share &share) const
    {
        if (radius < m_p.hubRadius - kSpokeOverlap || radius > m_p.rimInnerRadius + kSpokeOverlap)
            return grey;
        const float t = std::clamp((radius - m_p.hubRadius) / (m_p.rimInnerRadius - m_p.hubRadius), 0.0f, 1.0f);
        const float step = 360.0f / static_cast<float>(m_p.spokeCount);
        float best = 0.0f; // the largest coverage by any spoke
        float bestRidge = 0.0f;
        SpokeLine lines[2];
        for (int i = 0; i < m_p.spokeCount; ++i) {
            const int lineCount = spokeLines(i, m_p.spokePhaseDeg + step * static_cast<float>(i), t, radius, lines);
            for (int l = 0; l < lineCount; ++l) {
                const float offsetDeg = std::abs(wrapDegrees(angleDeg - lines[l].angleDeg));
                if (offsetDeg >= 90.0f)
                    continue;
                const float offsetRad = static_cast<float>(offsetDeg * kRadiansPerDegree);
                // sin(x) >= 2x / pi: a cheap test that the point is far from this line.
                if (radius * offsetRad * 2.0f / static_cast<float>(kPi) > lines[l].halfWidth + 2.0f)
                    continue;
                const float lateral = radius * std::sin(offsetRad);
                const float c = share(lines[l].halfWidth - lateral);
                if (c > best) {
                    best = c;
                    bestRidge = std::max(0.0f, 1.0f - lateral / lines[l].halfWidth);
                }
            }
        }
        const float tone = kSpokeGreyAtHub - kSpokeGreyDropToRim * t + kSpokeRidgeGrey * bestRidge;
        return blend(grey, tone, best);
    }

    // The middle lines of spoke `index` (starting at baseDeg) at radius share t.
    int spokeLines(int index, float baseDeg, float t, float radius, SpokeLine *lines) const
    {
        const float halfWidth = 0.5f * m_p.spokeWidth;
        switch (m_p.spokeShape) {
        case SpokeShape::Straight:
            break;
        case SpokeShape::Tapered:
            lines[0] = {baseDeg, halfWidth * (1.0f - (1.0f - m_p.taperRatio) * t)};
            return 1;
        case SpokeShape::Twisted:
            lines[0] = {baseDeg + m_p.twistDeg * t, halfWidth};
            return 1;
        case SpokeShape::Mirrored: {
            const float sense = index % 2 == 0 ? 1.0f : -1.0f;
            lines[0] = {baseDeg + sense * m_p.twistDeg * t, halfWidth};
            return 1;
        }
        case SpokeShape::Split:
            if (t < kSplitForkAt)
                break;
            {
                // The arms start side by side, together as wide as the trunk.
                const float armHalfWidth = 0.5f * halfWidth;
                const float startDeg = static_cast<float>(armHalfWidth / std::max(radius, 1.0f) / kRadiansPerDegree);
                const float spreadDeg = 0.5f * m_p.splitAngleDeg * (t - kSplitForkAt) / (1.0f - kSplitForkAt);
                lines[0] = {baseDeg - startDeg - spreadDeg, armHalfWidth};
                lines[1] = {baseDeg + startDeg + spreadDeg, armHalfWidth};
                return 2;
            }
        }
        lines[0] = {baseDeg, halfWidth};
        return 1;
    }

    const SyntheticHubParams &m_p;
    std::vector<cv::Point2f> m_lugCentres;
    cv::Point2f m_valveCentre;
};

cv::Point2f hubCentre(const SyntheticHubParams &p)
{
    return cv::Point2f(static_cast<float>(p.size / 2.0), static_cast<float>(p.size / 2.0)) + p.centreOffset;
}

void checkParams(const SyntheticHubParams &p)
{
    CV_Assert(p.size >= kSmallestSize);
    CV_Assert(p.spokeCount >= kFewestSpokes && p.spokeCount <= kMostSpokes && p.spokeWidth > 0.0f);
    CV_Assert(p.boreRadius > 0.0f && p.boreRadius < p.hubRadius && p.hubRadius < p.rimInnerRadius
              && p.rimInnerRadius < p.rimOuterRadius);
    CV_Assert(p.lugHoleCount >= 0 && p.lugHoleRadius > 0.0f && p.valveHoleRadius > 0.0f);
    CV_Assert(p.taperRatio > 0.0f && p.scale > 0.0f && p.noiseSigma >= 0.0f && p.blurSigma >= 0.0f);
}

} // namespace

cv::Mat drawSyntheticHub(const SyntheticHubParams &params)
{
    checkParams(params);
    const HubModel model(params);
    const cv::Point2f centre = hubCentre(params);
    // Picture offsets back into the model frame: undo the counter-clockwise
    // turn (OpenCV's rotation matrix maps model to picture) and the scale.
    const double a = params.rotationDeg * kRadiansPerDegree;
    const float cosA = static_cast<float>(std::cos(a) / params.scale);
    const float sinA = static_cast<float>(std::sin(a) / params.scale);
    const double g = params.gradientAngleDeg * kRadiansPerDegree;
    const cv::Point2f lightDirection(static_cast<float>(std::cos(g)), static_cast<float>(-std::sin(g)));

    cv::Mat grey(params.size, params.size, CV_32F);
    for (int y = 0; y < params.size; ++y) {
        float *row = grey.ptr<float>(y);
        for (int x = 0; x < params.size; ++x) {
            const cv::Point2f p(static_cast<float>(x) - centre.x, static_cast<float>(y) - centre.y);
            const cv::Point2f q(cosA * p.x - sinA * p.y, sinA * p.x + cosA * p.y);
            const float lighting = 1.0f + params.gradient * p.dot(lightDirection) / params.rimOuterRadius;
            row[x] = model.greyAt(q, params.scale) * lighting * params.gain + params.offset;
        }
    }

    const double sigma = std::sqrt(kBaseBlurSigma * kBaseBlurSigma + double(params.blurSigma) * params.blurSigma);
    cv::GaussianBlur(grey, grey, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
    if (params.noiseSigma > 0.0f) {
        cv::Mat noise(grey.size(), CV_32F);
        cv::RNG rng(params.seed);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, params.noiseSigma);
        grey += noise;
    }
    cv::Mat picture;
    cv::min(grey, kBrightestGrey, grey);
    grey.convertTo(picture, CV_8U);
    return picture;
}

cv::Point2f syntheticValveCentre(const SyntheticHubParams &params)
{
    const cv::Point2f q = HubModel::polarPoint(params.valvePitchRadius * params.scale, params.valveAngleDeg);
    const double a = params.rotationDeg * kRadiansPerDegree;
    const float cosA = static_cast<float>(std::cos(a));
    const float sinA = static_cast<float>(std::sin(a));
    return hubCentre(params) + cv::Point2f(cosA * q.x + sinA * q.y, -sinA * q.x + cosA * q.y);
}

SyntheticHubParams resizedTo(SyntheticHubParams params, int size)
{
    const float factor = static_cast<float>(size) / static_cast<float>(params.size);
    for (float *length : {&params.rimOuterRadius, &params.rimInnerRadius, &params.spokeWidth, &params.hubRadius,
                          &params.boreRadius, &params.lugPitchRadius, &params.lugHoleRadius, &params.valvePitchRadius,
                          &params.valveHoleRadius})
        *length *= factor;
    params.size = size;
    return params;
}

SyntheticHubParams withRandomDisturbances(SyntheticHubParams params, uint64_t seed)
{
    cv::RNG rng(seed);
    params.gain = rng.uniform(0.95f, 1.05f);
    params.offset = rng.uniform(-6.0f, 6.0f);
    params.gradient = rng.uniform(0.0f, 0.06f);
    params.gradientAngleDeg = rng.uniform(0.0f, 360.0f);
    params.noiseSigma = rng.uniform(1.5f, 3.0f);
    params.blurSigma = rng.uniform(0.0f, 0.6f);
    params.centreOffset = cv::Point2f(rng.uniform(-0.5f, 0.5f), rng.uniform(-0.5f, 0.5f));
    params.scale = rng.uniform(0.99f, 1.01f);
    const uint64_t high = rng.next();
    const uint64_t low = rng.next();
    params.seed = high << 32 | low;
    return params;
}
