// Training, comparison and calibration of a comparison model. Until they are
// built, each reports failure (DBL_MAX, the rejection) or leaves the model as it is.
#include "imagecomparemodel.h"

#include "hxenginelog.h"

#include <cfloat>

double ImageCompareModel::compare(cv::Mat, cv::Mat *, int, bool, int, double, double)
{
    const auto guard = locked();
    qCWarning(hxEngineLog) << "compare: not available; the picture is rejected";
    return DBL_MAX;
}

void ImageCompareModel::train(const std::vector<cv::Mat> &)
{
    const auto guard = locked();
    qCWarning(hxEngineLog) << "train: not available; the model is unchanged";
}

double ImageCompareModel::testSample(const cv::Mat &)
{
    const auto guard = locked();
    qCWarning(hxEngineLog) << "testSample: not available; the picture is rejected";
    return DBL_MAX;
}

void ImageCompareModel::retrainWeight(const std::vector<cv::Mat> &)
{
    const auto guard = locked();
    qCWarning(hxEngineLog) << "retrainWeight: not available; the weights are unchanged";
}

void ImageCompareModel::computeTrueSampleDis(const std::vector<cv::Mat> &)
{
    const auto guard = locked();
    qCWarning(hxEngineLog) << "computeTrueSampleDis: not available; the statistics are unchanged";
}

void ImageCompareModel::computeDisThre(const std::vector<cv::Mat> &, double *, double, double)
{
    const auto guard = locked();
    qCWarning(hxEngineLog) << "computeDisThre: not available; the threshold is unchanged";
}
