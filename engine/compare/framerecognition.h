#pragma once

#include "comparedetail.h"

#include <opencv2/core.hpp>

#include <cfloat>
#include <vector>

class ICompareModel;

// What recognising one camera frame against a list of comparison models found.
struct FrameRecognition
{
    int model = -1; // index of the model with the smallest accepted distance; -1 when every model rejected the frame
    double distance = DBL_MAX; // that distance
    std::vector<double> distances; // each model's distance, in list order; DBL_MAX for a rejection
    std::vector<CompareDetail> details; // each model's comparison, in list order, as compareInDetail gives it
};

// Recognises `frame` against `models` as the station does it: each model
// compares the frame with three search levels, the size check on, no penalty
// and references 0, and the smallest accepted distance wins (the earlier model
// on a tie). The models are compared together (compareWithEach): the results
// are those of comparing them one after another. Null entries count as
// rejections.
FrameRecognition recognizeFrame(const cv::Mat &frame, const std::vector<ICompareModel *> &models);
