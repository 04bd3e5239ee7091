#pragma once

#include "trainingcourse.h"

#include <opencv2/core.hpp>

#include <vector>

class ICompareModel;

// The training and the calibration passes of a training run on any comparison model, on the
// course the run chooses: a model of the engine's own kind takes that course; any other kind runs
// its own interface operations, one picture after another.
namespace TrainingPasses {

void train(ICompareModel &model, const std::vector<cv::Mat> &samples, TrainingCourse course);
// testSample of each picture, in list order.
std::vector<double> testSamples(ICompareModel &model, const std::vector<cv::Mat> &pictures, TrainingCourse course);
void retrainWeight(ICompareModel &model, const std::vector<cv::Mat> &falseSamples, TrainingCourse course);
void computeTrueSampleDis(ICompareModel &model, const std::vector<cv::Mat> &samples, TrainingCourse course);
void computeDisThre(ICompareModel &model, const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                    double refB, TrainingCourse course);

} // namespace TrainingPasses
