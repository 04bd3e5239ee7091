// Timing of the vision library's per-picture steps at the engine's two picture
// sides (outer 344, inner 76), on one thread.
#include "trelmoutils.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

using namespace TrelmoUtils;

// A hub-like float picture: a bright rim, spokes and a centre disc on a dark
// ground, with noise.
cv::Mat hubLikePicture(int side)
{
    cv::Mat grey(side, side, CV_8U, cv::Scalar(20));
    const cv::Point centre(side / 2, side / 2);
    cv::circle(grey, centre, side * 46 / 100, cv::Scalar(200), side / 12);
    for (int spoke = 0; spoke < 5; ++spoke) {
        const double a = spoke * 2.0 * CV_PI / 5.0;
        const cv::Point tip(centre.x + static_cast<int>(side * 0.42 * std::cos(a)),
                            centre.y + static_cast<int>(side * 0.42 * std::sin(a)));
        cv::line(grey, centre, tip, cv::Scalar(180), std::max(1, side / 15));
    }
    cv::circle(grey, centre, side / 5, cv::Scalar(190), cv::FILLED);
    cv::Mat picture;
    grey.convertTo(picture, CV_32F);
    cv::Mat noise(picture.size(), CV_32F);
    cv::RNG(1).fill(noise, cv::RNG::NORMAL, 0.0, 3.0);
    return picture + noise;
}

// The engine's ring: 1 between 0.178 and 0.425 of the side, else 0.
cv::Mat ringMask(int side)
{
    cv::Mat mask = cv::Mat::zeros(side, side, CV_8U);
    const cv::Point centre(side / 2, side / 2);
    cv::circle(mask, centre, static_cast<int>(side * 0.425), cv::Scalar(255), cv::FILLED);
    cv::circle(mask, centre, static_cast<int>(side * 0.178), cv::Scalar(0), cv::FILLED);
    return mask;
}

cv::Mat ringWeights(int side)
{
    cv::Mat weights;
    ringMask(side).convertTo(weights, CV_32F, 1.0 / 255.0);
    return weights;
}

// The engine spreads whole comparisons over threads; each step runs on one.
void useOneThread()
{
    cv::setNumThreads(1);
}

void radialProfileBench(benchmark::State &state)
{
    useOneThread();
    const int side = static_cast<int>(state.range(0));
    const cv::Mat picture = hubLikePicture(side);
    const cv::Mat weights = ringWeights(side);
    const cv::Point2f centre = imageCenter(picture);
    for (auto _ : state)
        benchmark::DoNotOptimize(radialProfile(picture, centre, weights, 125.0f).data);
}

void matchAngularProfileBench(benchmark::State &state)
{
    useOneThread();
    const int side = static_cast<int>(state.range(0));
    const cv::Mat reference = hubLikePicture(side);
    const cv::Mat source = reference * 0.8 + 10.0;
    const cv::Mat weights = ringWeights(side);
    const cv::Point2f centre = imageCenter(reference);
    cv::Mat img(reference.size(), CV_32F);
    for (auto _ : state) {
        // The match works in place; the copy back costs a memcpy per run.
        source.copyTo(img);
        matchAngularProfile(img, weights, centre, 1.0f, reference);
        benchmark::DoNotOptimize(img.data);
    }
}

// The comparison's weight step: min-max to 0..255 under the ring, to 8 bits,
// then the bright tail clipped off the ring.
void normalizeAndClipBench(benchmark::State &state)
{
    useOneThread();
    const int side = static_cast<int>(state.range(0));
    const cv::Mat difference = cv::abs(hubLikePicture(side) - 100.0f);
    const cv::Mat ring = ringMask(side);
    for (auto _ : state) {
        cv::Mat grey;
        normalizeMinMax(difference, 0.0, 255.0, ring).convertTo(grey, CV_8U);
        benchmark::DoNotOptimize(clipBrightTail(grey, ring, 0.98f).data);
    }
}

BENCHMARK(radialProfileBench)->Arg(344)->Arg(76)->Unit(benchmark::kMicrosecond);
BENCHMARK(matchAngularProfileBench)->Arg(344)->Arg(76)->Unit(benchmark::kMicrosecond);
BENCHMARK(normalizeAndClipBench)->Arg(344)->Arg(76)->Unit(benchmark::kMicrosecond);

} // namespace
