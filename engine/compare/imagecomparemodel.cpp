/*
 * Keeps the state of one comparison model behind a single lock and hands it out as values, picture
 * headers or a complete snapshot. Every setter calls stateChanged under the lock, which raises the
 * generation number and drops the ring search data made from the former state. Masks and the
 * search pyramid are built from the base pictures, so they have to be built again after those
 * change. Methods that hold the lock call others that take it again, so the lock must be one that
 * its own thread can take repeatedly.
 */
#include "imagecomparemodel.h"

#include "compareconstants.h"
#include "hxenginelog.h"
#include "multiscaleimagecomparemodel.h"
#include "ringsearchdata.h"
#include "ringmasks.h"
#include "spokecount.h"

#include "trelmoutils.h"

#include <opencv2/imgproc.hpp>

#include <iostream>

namespace {

// Indent of the diagnostic dump: levels of this many spaces.
constexpr int kIndentWidth = 4;

// Overload resolution prefers this to the template for a std::string, which is then passed without
// a copy.
void printField(const char *field, const std::string &value)
{
    TrelmoUtils::printIndent(1, kIndentWidth);
    std::cout << field << ": " << value << "; " << std::endl;
}

template <typename Number>
void printField(const char *field, Number value)
{
    TrelmoUtils::printIndent(1, kIndentWidth);
    std::cout << field << ": " << value << "; " << std::endl;
}

void printPicture(const char *field, const cv::Mat &picture)
{
    TrelmoUtils::printIndent(1, kIndentWidth);
    std::cout << field << ": " << std::endl;
    TrelmoUtils::printMatInfo(picture, 2, kIndentWidth);
    std::cout << std::endl;
}

// An empty picture stays empty, because cv::resize throws on one; a model without pictures can
// thus still be scaled. Cubic interpolation can overshoot the range of its source values near
// sharp edges.
cv::Mat resizedBy(const cv::Mat &picture, float factor)
{
    if (picture.empty())
        return cv::Mat();
    cv::Mat resized;
    cv::resize(picture, resized, cv::Size(), factor, factor, cv::INTER_CUBIC);
    return resized;
}

} // namespace

ImageCompareModel::ImageCompareModel() = default;

ImageCompareModel::~ImageCompareModel() = default;

cv::Mat ImageCompareModel::getBaseImage() const
{
    // The lock covers only the copy of the header. The caller reads the shared pixels after it is
    // released, which works as long as pixels are replaced and not written in place.
    const auto guard = locked();
    return alignBaseImage;
}

void ImageCompareModel::setEnableCache(bool enable)
{
    const auto guard = locked();
    stateChanged();
    isEnableCache = enable;
}

double ImageCompareModel::getDisThre() const
{
    const auto guard = locked();
    return disThre;
}

void ImageCompareModel::setDisThre(double threshold)
{
    const auto guard = locked();
    stateChanged();
    disThre = threshold;
}

int ImageCompareModel::getRepeatNum() const
{
    const auto guard = locked();
    return repeatNum;
}

void ImageCompareModel::setRepeatNum(int count)
{
    const auto guard = locked();
    stateChanged();
    repeatNum = count;
}

std::string ImageCompareModel::getName() const
{
    const auto guard = locked();
    return name;
}

void ImageCompareModel::setName(std::string newName)
{
    const auto guard = locked();
    stateChanged();
    name = std::move(newName);
}

double ImageCompareModel::getTrueSampleDisStddev() const
{
    const auto guard = locked();
    return trueSampleDisStddev;
}

double ImageCompareModel::getTrueSampleDisMean() const
{
    const auto guard = locked();
    return trueSampleDisMean;
}

double ImageCompareModel::getTrueSampleDisMin() const
{
    const auto guard = locked();
    return trueSampleDisMin;
}

double ImageCompareModel::getTrueSampleDisMax() const
{
    const auto guard = locked();
    return trueSampleDisMax;
}

double ImageCompareModel::getInsideCircleNum() const
{
    const auto guard = locked();
    return insideCircleNum;
}

double ImageCompareModel::getFalseSampleMinDis() const
{
    const auto guard = locked();
    return falseSampleMinDis;
}

double ImageCompareModel::getAverageDiameter() const
{
    const auto guard = locked();
    return averageDiameter;
}

int ImageCompareModel::estimateRepeatNum(const cv::Mat &picture)
{
    const auto guard = locked();
    try {
        // An OpenCV exception ends here as a logged warning and kNoPeriod, so a picture of an
        // unsuitable type or size does not interrupt the caller.
        return estimateSpokeCount(picture);
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "estimateRepeatNum: picture refused:" << e.what();
        return CompareConstants::kNoPeriod;
    }
}

int ImageCompareModel::estimateBaseRepeatNum()
{
    const auto guard = locked();
    // Missing pictures give 0, which callers can tell from the kNoPeriod of a base picture and
    // weights that do not fit together.
    if (weightMat.empty() || alignBaseImage.empty())
        return 0;
    cv::Mat weighted;
    try {
        // mul needs equal sizes and types and throws otherwise. The product goes into a new
        // matrix, so the base picture keeps its values.
        weighted = alignBaseImage.mul(weightMat);
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "estimateBaseRepeatNum: base picture and weights do not match:" << e.what();
        return CompareConstants::kNoPeriod;
    }
    return estimateRepeatNum(weighted);
}

cv::Mat ImageCompareModel::getMaskImage() const
{
    const auto guard = locked();
    return maskImage;
}

void ImageCompareModel::setMaskImage(cv::Mat mask)
{
    const auto guard = locked();
    stateChanged();
    // Shares the caller's pixels: writing to that matrix afterwards would change the mask without
    // stateChanged being called.
    maskImage = mask;
}

cv::Mat ImageCompareModel::getMaskWeight() const
{
    const auto guard = locked();
    return maskWeight;
}

void ImageCompareModel::setMaskWeight(cv::Mat mask)
{
    const auto guard = locked();
    stateChanged();
    maskWeight = mask;
}

float ImageCompareModel::getInsideRadius() const
{
    const auto guard = locked();
    return insideRadius;
}

cv::Mat ImageCompareModel::getInsideBaseImage() const
{
    const auto guard = locked();
    return insideBaseimage;
}

cv::Mat ImageCompareModel::getInsideWeightImage() const
{
    const auto guard = locked();
    return insideWeightimage;
}

cv::Mat ImageCompareModel::getInsideMaskImage() const
{
    const auto guard = locked();
    return insideMaskImage;
}

cv::Mat ImageCompareModel::getInsideMaskWeight() const
{
    const auto guard = locked();
    return insideMaskWeight;
}

double ImageCompareModel::getMatchValScale() const
{
    const auto guard = locked();
    return matchValScale;
}

int ImageCompareModel::getTargetMeanVal() const
{
    const auto guard = locked();
    return targetMeanVal;
}

int ImageCompareModel::getTargetStddevVal() const
{
    const auto guard = locked();
    return targetStddevVal;
}

cv::Mat ImageCompareModel::getWeightMat() const
{
    const auto guard = locked();
    return weightMat;
}

std::string ImageCompareModel::getFilePath() const
{
    const auto guard = locked();
    return filePath;
}

// Replaces the base picture alone. The masks and averageDiameter keep their former values, so a
// picture of another size needs buildOuterMasks afterwards, as in scaledCopy.
void ImageCompareModel::setBaseImage(cv::Mat image)
{
    const auto guard = locked();
    stateChanged();
    alignBaseImage = image;
}

void ImageCompareModel::setWeightMat(cv::Mat weights)
{
    const auto guard = locked();
    stateChanged();
    weightMat = weights;
}

// A value below 0 stands for never computed; DetectionAdmission relies on this to tell a model
// that met no foreign picture from one that cannot be separated.
void ImageCompareModel::setFalseSampleMinDis(double distance)
{
    const auto guard = locked();
    stateChanged();
    falseSampleMinDis = distance;
}

void ImageCompareModel::setFilePath(std::string path)
{
    const auto guard = locked();
    stateChanged();
    filePath = std::move(path);
}

// Needs both base pictures in place, since each mask is made from its picture and that picture's
// centre. The 8-bit and the float mask of a half are built with the same arguments and have to be
// renewed together.
void ImageCompareModel::buildMasks()
{
    const auto guard = locked();
    stateChanged();
    buildOuterMasks();
    const cv::Point2f centre = TrelmoUtils::imageCenter(insideBaseimage);
    insideMaskImage = ringMask(insideBaseimage, centre, -1.0f, -1.0f, CV_8U);
    insideMaskWeight = ringMask(insideBaseimage, centre, -1.0f, -1.0f, CV_32F);
}

// Separate from buildMasks so that scaledCopy can renew the outer masks alone.
void ImageCompareModel::buildOuterMasks()
{
    const auto guard = locked();
    stateChanged();
    const cv::Point2f centre = TrelmoUtils::imageCenter(alignBaseImage);
    maskImage = ringMask(alignBaseImage, centre, -1.0f, -1.0f, CV_8U);
    maskWeight = ringMask(alignBaseImage, centre, -1.0f, -1.0f, CV_32F);
}

// Takes over the pictures and statistics, but not the masks, the threshold, the spoke count or the
// smallest foreign distance: these keep the values this model had. A caller that needs masks
// builds them afterwards.
void ImageCompareModel::copyFrom(const ImageCompareModel &other)
{
    if (&other == this)
        return;
    // Both locks at once, so two opposite copies cannot wait on each other.
    const std::scoped_lock guards(modelLock, other.modelLock);
    stateChanged();
    // The getters lock the other model once more on this thread. Cloning gives this model pixels
    // of its own, independent of the other's.
    alignBaseImage = other.getBaseImage().clone();
    weightMat = other.getWeightMat().clone();
    insideBaseimage = other.getInsideBaseImage().clone();
    insideWeightimage = other.getInsideWeightImage().clone();
    matchValScale = other.matchValScale;
    targetMeanVal = other.targetMeanVal;
    targetStddevVal = other.targetStddevVal;
    name = other.name;
    trueSampleDisStddev = other.trueSampleDisStddev;
    trueSampleDisMean = other.trueSampleDisMean;
    trueSampleDisMax = other.trueSampleDisMax;
    trueSampleDisMin = other.trueSampleDisMin;
    averageDiameter = static_cast<int>(other.getAverageDiameter());
    insideRadius = other.insideRadius;
    insideCircleNum = other.insideCircleNum;
}

// Scales only the outer base picture and its weights: with factor 0.5 a side of 300 becomes 150,
// while averageDiameter and the inner pictures stay as they were. The masks come last because they
// are made from the scaled base picture.
std::unique_ptr<ImageCompareModel> ImageCompareModel::scaledCopy(float factor) const
{
    const auto guard = locked();
    auto copy = std::make_unique<ImageCompareModel>();
    copy->copyFrom(*this);
    copy->setBaseImage(resizedBy(alignBaseImage, factor));
    copy->setWeightMat(resizedBy(weightMat, factor));
    copy->buildOuterMasks();
    return copy;
}

void ImageCompareModel::buildMultiScale()
{
    const auto guard = locked();
    // The former pyramid goes first, so a build that throws leaves the model without one and not
    // with levels of an earlier state.
    multiScaleModel.reset();
    auto pyramid = std::make_unique<MultiScaleImageCompareModel>(CompareConstants::kSearchLevels,
                                                                 CompareConstants::kLevelScale);
    pyramid->setModel(*this);
    pyramid->buildLevels();
    // Stored only once its levels are complete.
    multiScaleModel = std::move(pyramid);
    stateChanged();
}

// Takes no lock itself, so the caller must hold it while the pyramid, the cache and the ring
// search data are dropped.
void ImageCompareModel::dropDerivedState()
{
    multiScaleModel.reset();
    disCache.clear();
    stateChanged();
}

// Also expects the lock to be held. The raised number lets a holder of older results see that the
// state has moved on since.
void ImageCompareModel::stateChanged()
{
    ++stateGeneration;
    ringSearch.reset();
}

// One lock spans all the copies, so the fields belong to the same moment. A field added to
// ComparisonState must be copied here too, or comparisons would read its default, such as 256 for
// grayLimit.
ComparisonState ImageCompareModel::comparisonState() const
{
    const auto guard = locked();
    ComparisonState state;
    state.matchValScale = matchValScale;
    state.targetMeanVal = targetMeanVal;
    state.targetStddevVal = targetStddevVal;
    state.grayLimit = grayLimit;
    state.averageDiameter = averageDiameter;
    state.penaltyRefA = penaltyRefA;
    state.penaltyRefB = penaltyRefB;
    state.disThre = disThre;
    state.alignBaseImage = alignBaseImage;
    state.compareBaseImage = compareBaseImage;
    state.weightMat = weightMat;
    state.maskWeight = maskWeight;
    state.maskImage = maskImage;
    state.insideBaseimage = insideBaseimage;
    state.insideCompareBaseImage = insideCompareBaseImage;
    state.insideWeightimage = insideWeightimage;
    state.insideMaskWeight = insideMaskWeight;
    state.insideMaskImage = insideMaskImage;
    return state;
}

void ImageCompareModel::printModel() const
{
    // Held until the last field is written, so the dump shows one state and other threads' calls
    // on this model wait for the console.
    const auto guard = locked();
    std::cout << "imageCompareModel" << ": " << std::endl;
    printField("name", name);
    printPicture("alignBaseImage", alignBaseImage);
    printPicture("weightMat", weightMat);
    printField("matchValScale", matchValScale);
    printField("targetMeanVal", targetMeanVal);
    printField("targetStddevVal", targetStddevVal);
    printField("repeatNum", repeatNum);
    printField("disThre", disThre);
    printField("trueSampleDisStddev", trueSampleDisStddev);
    printField("trueSampleDisMean", trueSampleDisMean);
    printField("trueSampleDisMax", trueSampleDisMax);
    printField("trueSampleDisMin", trueSampleDisMin);
    printField("filePath", filePath);
    printField("isEnableCache", isEnableCache);
}
