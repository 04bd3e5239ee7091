#include "framerecognition.h"

#include "compareconstants.h"
#include "hxenginelog.h"
#include "icomparemodel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace {

// How the station compares a frame with a model.
constexpr bool kCheckSize = true;
constexpr int kNoPenalty = 0;

double distanceTo(ICompareModel *model, const cv::Mat &frame)
{
    if (!model)
        return DBL_MAX;
    // Runs on a worker thread, where an escaping exception would end the process.
    try {
        return model->compare(frame, nullptr, CompareConstants::kSearchLevels, kCheckSize, kNoPenalty, 0.0, 0.0);
    } catch (const std::exception &e) {
        qCWarning(hxEngineLog) << "recognizeFrame: a comparison failed; counted as a rejection:" << e.what();
        return DBL_MAX;
    }
}

} // namespace

FrameRecognition recognizeFrame(const cv::Mat &frame, const std::vector<ICompareModel *> &models)
{
    FrameRecognition recognition;
    recognition.distances.assign(models.size(), DBL_MAX);
    // Each model's comparison runs on a thread of its own here rather than on
    // OpenCV's pool: a parallel loop that meets another one running runs its
    // body serially, which would line up every model behind one another.
    // Inside, each comparison still spreads its angles over the pool when the
    // pool is free.
    const size_t workers = std::min(models.size(), static_cast<size_t>(std::max(1, cv::getNumberOfCPUs())));
    std::atomic<size_t> next{0};
    const auto work = [&]() {
        for (size_t i = next++; i < models.size(); i = next++)
            recognition.distances[i] = distanceTo(models[i], frame);
    };
    if (workers <= 1) {
        work();
    } else {
        std::vector<std::thread> threads;
        for (size_t t = 0; t < workers; ++t)
            threads.emplace_back(work);
        for (std::thread &thread : threads)
            thread.join();
    }
    for (size_t i = 0; i < models.size(); ++i) {
        if (recognition.distances[i] < recognition.distance) {
            recognition.distance = recognition.distances[i];
            recognition.model = static_cast<int>(i);
        }
    }
    return recognition;
}
