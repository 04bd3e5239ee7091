// Whole-state copies of a comparison model, for trainings that work apart from the model in use.
#include "imagecomparemodel.h"

#include <mutex>

// The copy is a plain ImageCompareModel even when this object is of a derived class, and it has a
// lock of its own.
std::unique_ptr<ImageCompareModel> ImageCompareModel::detachedCopy() const
{
    auto copy = std::make_unique<ImageCompareModel>();
    copy->assignFrom(*this);
    return copy;
}

// Copies the trained state under both locks. The file path and the cached distances are not taken
// over.
void ImageCompareModel::assignFrom(const ImageCompareModel &other)
{
    if (&other == this)
        return;
    // Both locks at once, so two opposite assignments cannot wait on each other.
    const std::scoped_lock guards(modelLock, other.modelLock);
    matchValScale = other.matchValScale;
    targetMeanVal = other.targetMeanVal;
    targetStddevVal = other.targetStddevVal;
    grayLimit = other.grayLimit;
    repeatNum = other.repeatNum;
    // Plain assignment of a cv::Mat would share the pixels, and a training that changes weights in
    // place would then alter the model in use. Hence the clone here and for each matrix below.
    alignBaseImage = other.alignBaseImage.clone();
    compareBaseImage = other.compareBaseImage.clone();
    weightMat = other.weightMat.clone();
    maskWeight = other.maskWeight.clone();
    maskImage = other.maskImage.clone();
    trainDis = other.trainDis.clone();
    retrainWeightMat = other.retrainWeightMat.clone();
    finalWeightMat = other.finalWeightMat.clone();
    insideFinalWeightMat = other.insideFinalWeightMat.clone();
    innerTempl = other.innerTempl.clone();
    disThre = other.disThre;
    name = other.name;
    averageDiameter = other.averageDiameter;
    penaltyRefA = other.penaltyRefA;
    penaltyRefB = other.penaltyRefB;
    insideBaseimage = other.insideBaseimage.clone();
    insideCompareBaseImage = other.insideCompareBaseImage.clone();
    insideWeightimage = other.insideWeightimage.clone();
    insideMaskWeight = other.insideMaskWeight.clone();
    insideMaskImage = other.insideMaskImage.clone();
    insideRadius = other.insideRadius;
    insideCircleNum = other.insideCircleNum;
    trueSampleDisStddev = other.trueSampleDisStddev;
    trueSampleDisMean = other.trueSampleDisMean;
    trueSampleDisMax = other.trueSampleDisMax;
    trueSampleDisMin = other.trueSampleDisMin;
    falseSampleMinDis = other.falseSampleMinDis;
    isEnableCache = other.isEnableCache;
    // Comes last, once all fields are in place, so that nothing derived from the previous state
    // outlives the copy.
    dropDerivedState();
}
