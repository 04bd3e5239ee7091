#pragma once

#include <opencv2/features2d.hpp>

#include <vector>

namespace TrelmoUtils {

// Brute-force descriptor matcher whose matching of a query set against the
// whole trained collection, with one mask per trained image, is public.
class GroupMatcher : public cv::BFMatcher
{
public:
    // normType: an OpenCV norm code (NORM_L1, NORM_L2, NORM_HAMMING,
    // NORM_HAMMING2); crossCheck: keep only mutual best matches (k = 1).
    explicit GroupMatcher(int normType = cv::NORM_L2, bool crossCheck = false);

    // Masks are given per call to the group operations only.
    bool isMaskSupported() const override;

    // A new GroupMatcher with this one's norm and cross-check setting; with
    // emptyTrainData false it also holds deep copies of the trained
    // descriptors.
    cv::Ptr<cv::DescriptorMatcher> clone(bool emptyTrainData = false) const override;

    // The k nearest trained descriptors of every query row, over every trained
    // image, nearest first: `matches` is replaced by one list per query row
    // (OpenCV's own matching would add to the lists it already holds). masks: empty, or one per trained image, each
    // empty or CV_8UC1 of query rows × that image's descriptor rows (non-zero
    // = the pair may match). compactResult: leave out the lists of query rows
    // that are masked out everywhere.
    // `matches` is cleared and nothing matched when the input does not fit:
    // nothing trained or an empty query, k < 1 (or k > 1 with cross-check), a
    // query whose type or width differs from the trained descriptors (or that
    // is not CV_8U for a Hamming norm), or a mask list of the wrong count,
    // size or type.
    virtual void knnMatchGroup(const cv::Mat &queryDescriptors, std::vector<std::vector<cv::DMatch>> &matches, int k,
                               const std::vector<cv::Mat> &masks, bool compactResult);

    // Every trained descriptor within maxDistance (in the norm's unit) of
    // every query row, nearest first; `matches` is replaced. Input checks as
    // knnMatchGroup (without k).
    virtual void radiusMatchGroup(const cv::Mat &queryDescriptors, std::vector<std::vector<cv::DMatch>> &matches,
                                  float maxDistance, const std::vector<cv::Mat> &masks, bool compactResult);

private:
    bool fitsTrainedCollection(const cv::Mat &queryDescriptors, const std::vector<cv::Mat> &masks) const;
};

} // namespace TrelmoUtils
