/*
 * Sends each calibration pass to the model by its dynamic type. An ImageCompareModel gets the pass
 * together with the chosen course; any other ICompareModel runs its own interface operation, on
 * which the course has no effect.
 */
#include "calibrationpasses.h"

#include "icomparemodel.h"
#include "imagecomparemodel.h"

namespace CalibrationPasses {

std::vector<double> testSamples(ICompareModel &model, const std::vector<cv::Mat> &pictures, CalibrationCourse course)
{
    // The pointer form of the cast gives null for another kind of model instead of throwing, so
    // the fallback below runs.
    if (auto *engineModel = dynamic_cast<ImageCompareModel *>(&model))
        return engineModel->testSamples(pictures, course);
    // The fallback adds one distance per picture, so entry i belongs to pictures[i]; an empty list
    // gives an empty result.
    std::vector<double> distances;
    for (const cv::Mat &picture : pictures)
        distances.push_back(model.testSample(picture));
    return distances;
}

void retrainWeight(ICompareModel &model, const std::vector<cv::Mat> &falseSamples, CalibrationCourse course)
{
    if (auto *engineModel = dynamic_cast<ImageCompareModel *>(&model))
        engineModel->retrainWeight(falseSamples, course);
    else
        model.retrainWeight(falseSamples);
}

void computeTrueSampleDis(ICompareModel &model, const std::vector<cv::Mat> &samples, CalibrationCourse course)
{
    if (auto *engineModel = dynamic_cast<ImageCompareModel *>(&model))
        engineModel->computeTrueSampleDis(samples, course);
    else
        model.computeTrueSampleDis(samples);
}

void computeDisThre(ICompareModel &model, const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                    double refB, CalibrationCourse course)
{
    if (auto *engineModel = dynamic_cast<ImageCompareModel *>(&model))
        engineModel->computeDisThre(falseSamples, minDisOut, refA, refB, course);
    else
        model.computeDisThre(falseSamples, minDisOut, refA, refB);
}

} // namespace CalibrationPasses
