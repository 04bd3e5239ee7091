#pragma once

#include "calibrationcourse.h"

#include <opencv2/core.hpp>

#include <vector>

class ICompareModel;

// The calibration passes of a training on any comparison model, on the course the training
// chooses: a model of the engine's own kind takes that course; any other kind runs its own
// interface operations, one picture after another.
namespace CalibrationPasses {

// testSample of each picture, in list order.
std::vector<double> testSamples(ICompareModel &model, const std::vector<cv::Mat> &pictures, CalibrationCourse course);
void retrainWeight(ICompareModel &model, const std::vector<cv::Mat> &falseSamples, CalibrationCourse course);
void computeTrueSampleDis(ICompareModel &model, const std::vector<cv::Mat> &samples, CalibrationCourse course);
void computeDisThre(ICompareModel &model, const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                    double refB, CalibrationCourse course);

} // namespace CalibrationPasses
