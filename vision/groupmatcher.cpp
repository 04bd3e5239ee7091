/*
 * Opens BFMatcher's protected group matching to callers, behind a check of the input. Both
 * matching methods clear the result, ask fitsTrainedCollection whether query, masks and trained
 * descriptors agree, and only then call the base class. A rejected call therefore returns an empty
 * list instead of running into OpenCV's assertions. The trained descriptors live in the base
 * class's two collections, which clone and the check both have to visit.
 */
#include "groupmatcher.h"

#include <algorithm>

namespace TrelmoUtils {

namespace {

struct TrainedImage
{
    int rows;
    int cols;
    int type;
};

// These norms count differing bits, so they need byte descriptors; fitsTrainedCollection refuses
// float queries for them.
bool isHammingNorm(int normType)
{
    return normType == cv::NORM_HAMMING || normType == cv::NORM_HAMMING2;
}

} // namespace

GroupMatcher::GroupMatcher(int normType, bool crossCheck) : cv::BFMatcher(normType, crossCheck) {}

bool GroupMatcher::isMaskSupported() const
{
    return false;
}

cv::Ptr<cv::DescriptorMatcher> GroupMatcher::clone(bool emptyTrainData) const
{
    // Held as GroupMatcher, not as the base type, because the protected collections are reachable
    // only through this class.
    cv::Ptr<GroupMatcher> copy = cv::makePtr<GroupMatcher>(normType, crossCheck);
    if (!emptyTrainData) {
        // Copying a cv::Mat header would share its data; clone gives the new matcher descriptors
        // of its own.
        for (const cv::Mat &descriptors : trainDescCollection)
            copy->trainDescCollection.push_back(descriptors.clone());
        for (const cv::UMat &descriptors : utrainDescCollection)
            copy->utrainDescCollection.push_back(descriptors.clone());
    }
    return copy;
}

bool GroupMatcher::fitsTrainedCollection(const cv::Mat &queryDescriptors, const std::vector<cv::Mat> &masks) const
{
    // empty() is true only when neither collection holds an entry.
    if (empty() || queryDescriptors.empty())
        return false;
    const int queryType = queryDescriptors.type();
    if (queryType != CV_32FC1 && queryType != CV_8UC1)
        return false;
    if (isHammingNorm(normType) && queryType != CV_8UC1)
        return false;
    // OpenCV keeps descriptors added as cv::UMat in a second collection;
    // an image lives in one of the two.
    const size_t imageCount = std::max(trainDescCollection.size(), utrainDescCollection.size());
    if (!masks.empty() && masks.size() != imageCount)
        return false;
    for (size_t i = 0; i < imageCount; ++i) {
        // Slot i is taken from the cv::Mat collection if it is filled there, otherwise from the
        // cv::UMat one. The size tests come first because the two collections can differ in
        // length.
        const bool inMatCollection = i < trainDescCollection.size() && !trainDescCollection[i].empty();
        const TrainedImage image = inMatCollection
            ? TrainedImage{trainDescCollection[i].rows, trainDescCollection[i].cols, trainDescCollection[i].type()}
            : i < utrainDescCollection.size()
                ? TrainedImage{utrainDescCollection[i].rows, utrainDescCollection[i].cols, utrainDescCollection[i].type()}
                : TrainedImage{0, 0, queryType};
        // An image without descriptors has nothing to compare, so its type and width are not
        // tested.
        if (image.rows > 0 && (image.type != queryType || image.cols != queryDescriptors.cols))
            return false;
        if (masks.empty() || masks[i].empty())
            continue;
        // One mask row per query and one column per trained descriptor: 50 queries against an
        // image with 200 descriptors need a 50 × 200 mask.
        if (masks[i].type() != CV_8UC1 || masks[i].rows != queryDescriptors.rows || masks[i].cols != image.rows)
            return false;
    }
    return true;
}

void GroupMatcher::knnMatchGroup(const cv::Mat &queryDescriptors, std::vector<std::vector<cv::DMatch>> &matches, int k,
                                 const std::vector<cv::Mat> &masks, bool compactResult)
{
    // OpenCV's matching adds to whatever lists `matches` already holds.
    matches.clear();
    // Cross-checking pairs only single best matches.
    const bool kFits = k >= 1 && (!crossCheck || k == 1);
    // matches is already cleared at this point, so a refusal cannot leave the results of an
    // earlier call behind.
    if (!kFits || !fitsTrainedCollection(queryDescriptors, masks))
        return;
    knnMatchImpl(queryDescriptors, matches, k, masks, compactResult);
}

void GroupMatcher::radiusMatchGroup(const cv::Mat &queryDescriptors, std::vector<std::vector<cv::DMatch>> &matches,
                                    float maxDistance, const std::vector<cv::Mat> &masks, bool compactResult)
{
    matches.clear();
    if (!fitsTrainedCollection(queryDescriptors, masks))
        return;
    radiusMatchImpl(queryDescriptors, matches, maxDistance, masks, compactResult);
}

} // namespace TrelmoUtils
