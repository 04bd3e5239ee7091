/*
 * Passes each training or calibration step on to the model, choosing the call by the model's
 * run-time type. An ImageCompareModel, or a type derived from it, receives the course as an extra
 * argument; for other models the course has no effect. Nothing is kept between calls, so the order
 * of the passes is up to the caller.
 */
#include "trainingpasses.h"

#include "icomparemodel.h"
#include "imagecomparemodel.h"

namespace TrainingPasses {

void train(ICompareModel &model, const std::vector<cv::Mat> &samples, TrainingCourse course)
{
    // The pointer form of dynamic_cast gives null for another type instead of throwing, which
    // makes the fallback an ordinary branch.
    if (auto *engineModel = dynamic_cast<ImageCompareModel *>(&model))
        engineModel->train(samples, course);
    else
        model.train(samples);
}

std::vector<double> testSamples(ICompareModel &model, const std::vector<cv::Mat> &pictures, TrainingCourse course)
{
    if (auto *engineModel = dynamic_cast<ImageCompareModel *>(&model))
        return engineModel->testSamples(pictures, course);
    // An empty picture list gives an empty result here.
    std::vector<double> distances;
    for (const cv::Mat &picture : pictures)
        distances.push_back(model.testSample(picture));
    return distances;
}

void retrainWeight(ICompareModel &model, const std::vector<cv::Mat> &falseSamples, TrainingCourse course)
{
    if (auto *engineModel = dynamic_cast<ImageCompareModel *>(&model))
        engineModel->retrainWeight(falseSamples, course);
    else
        model.retrainWeight(falseSamples);
}

void computeTrueSampleDis(ICompareModel &model, const std::vector<cv::Mat> &samples, TrainingCourse course)
{
    if (auto *engineModel = dynamic_cast<ImageCompareModel *>(&model))
        engineModel->computeTrueSampleDis(samples, course);
    else
        model.computeTrueSampleDis(samples);
}

void computeDisThre(ICompareModel &model, const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                    double refB, TrainingCourse course)
{
    // Both branches hand minDisOut on without reading or writing it here.
    if (auto *engineModel = dynamic_cast<ImageCompareModel *>(&model))
        engineModel->computeDisThre(falseSamples, minDisOut, refA, refB, course);
    else
        model.computeDisThre(falseSamples, minDisOut, refA, refB);
}

} // namespace TrainingPasses
