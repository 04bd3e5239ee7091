/*
 * Compares the frame with the whole list in one batch, then scans the distances for the smallest.
 */
#include "framerecognition.h"

#include "batchedcomparison.h"

FrameRecognition recognizeFrame(const cv::Mat &frame, const std::vector<ICompareModel *> &models)
{
    FrameRecognition recognition;
    recognition.details = compareWithEach(frame, models, CompareRequest());
    for (size_t i = 0; i < recognition.details.size(); ++i) {
        recognition.distances.push_back(recognition.details[i].distance);
        // Strictly less, so a DBL_MAX rejection never replaces the starting values.
        if (recognition.distances.back() < recognition.distance) {
            recognition.distance = recognition.distances.back();
            recognition.model = static_cast<int>(i);
        }
    }
    return recognition;
}
