// The circle detector beside OpenCV's Hough transform on the same synthetic pictures: time per
// picture, and the circles found against the drawn ones (recall, false detections per picture).
#include "circledetector.h"
#include "syntheticcircles.h"

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A detection matches a drawn circle when centre and radius are this close (pixels).
constexpr double kMatchTolerance = 2.0;
// Pictures per scene, each with its own noise.
constexpr int kPictures = 8;

struct Scene
{
    std::vector<cv::Mat> pictures;
    std::vector<std::vector<cv::Vec3d>> truth;
};

enum SceneKind { hubCentre = 0, circleScene = 1 };

const Scene &scene(int kind)
{
    static const std::vector<Scene> scenes = [] {
        std::vector<Scene> all(2);
        cv::RNG rng(1234);
        for (int i = 0; i < kPictures; ++i) {
            for (int k = 0; k < 2; ++k) {
                std::vector<cv::Vec3d> truth;
                all[k].pictures.push_back(k == hubCentre ? drawHubCentre(rng, truth) : drawCircleScene(rng, truth));
                all[k].truth.push_back(truth);
            }
        }
        return all;
    }();
    return scenes[kind];
}

// Adds the matched drawn circles and the unmatched detections of one picture.
void score(const std::vector<cv::Vec3d> &found, const std::vector<cv::Vec3d> &truth, int &matched, int &falseFound)
{
    std::vector<bool> used(truth.size(), false);
    for (const cv::Vec3d &f : found) {
        bool hit = false;
        for (size_t t = 0; t < truth.size() && !hit; ++t) {
            if (!used[t] && std::hypot(f[0] - truth[t][0], f[1] - truth[t][1]) <= kMatchTolerance
                && std::fabs(f[2] - truth[t][2]) <= kMatchTolerance) {
                used[t] = true;
                hit = true;
            }
        }
        hit ? ++matched : ++falseFound;
    }
}

// Adds the matched drawn circles and the unmatched detections of all pictures of a scene to the
// counters and times the detector, picture after picture.
template <typename Detect>
void runDetector(benchmark::State &state, Detect detect)
{
    const Scene &s = scene(static_cast<int>(state.range(0)));
    int matched = 0, falseFound = 0, drawn = 0;
    for (size_t i = 0; i < s.pictures.size(); ++i) {
        score(detect(s.pictures[i]), s.truth[i], matched, falseFound);
        drawn += static_cast<int>(s.truth[i].size());
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detect(s.pictures[i]));
        i = (i + 1) % s.pictures.size();
    }
    state.counters["recall"] = static_cast<double>(matched) / drawn;
    state.counters["false_per_picture"] = static_cast<double>(falseFound) / s.pictures.size();
    state.SetLabel(state.range(0) == hubCentre ? "220x220 hub centre" : "640x480 scene");
}

void BM_CircleDetector(benchmark::State &state)
{
    runDetector(state, [](const cv::Mat &picture) {
        std::vector<cv::Vec3d> found;
        for (const DetectedCircle &c : CircleDetector(picture).getCircles())
            found.emplace_back(c.x, c.y, c.r);
        return found;
    });
}

// Second argument: the accumulator threshold (lower finds more circles and more false ones).
void BM_HoughCircles(benchmark::State &state)
{
    const double accumulatorThreshold = static_cast<double>(state.range(1));
    runDetector(state, [accumulatorThreshold](const cv::Mat &picture) {
        // Accumulator at full resolution, centres at least 8 pixels apart, Canny high threshold
        // 100, radii 5 to 120 pixels.
        std::vector<cv::Vec3f> circles;
        cv::HoughCircles(picture, circles, cv::HOUGH_GRADIENT, 1, 8, 100, accumulatorThreshold, 5, 120);
        std::vector<cv::Vec3d> found;
        for (const cv::Vec3f &c : circles)
            found.emplace_back(c[0], c[1], c[2]);
        return found;
    });
}

BENCHMARK(BM_CircleDetector)->Arg(hubCentre)->Arg(circleScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoughCircles)
    ->ArgsProduct({{hubCentre, circleScene}, {20, 40}})
    ->Unit(benchmark::kMillisecond);

} // namespace
