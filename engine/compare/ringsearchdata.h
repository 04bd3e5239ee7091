#pragma once

#include "comparisonstate.h"
#include "ringkernel.h"

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

class MultiScaleImageCompareModel;

// What the preparation of a frame reads of a model: two models with equal
// signatures prepare a frame into the same pictures.
struct PreparationSignature
{
    cv::Size outerSize;
    cv::Size innerSize;
    int targetMeanVal = 0;
    int targetStddevVal = 0;
    int grayLimit = 0;
    cv::Mat maskImage;
    cv::Mat insideMaskImage;

    static PreparationSignature of(const ComparisonState &state);
    // Equal sides, targets and limit, and masks of equal contents.
    bool operator==(const PreparationSignature &other) const;
};

// The ring of one rotation search and the base picture in the ring's order.
struct RingBase
{
    std::shared_ptr<const RingLayout> layout;
    cv::Mat base; // 1 x slotCount CV_32F

    bool sameRingAs(const RingBase &other) const { return *layout == *other.layout; }

    // The ring of a float ring mask and `base` in that ring's order; false when the ring kernel
    // cannot stand in for the mask or the base (CV_32FC1 of the mask's size) does not fit it.
    static bool of(const cv::Mat &floatRing, const cv::Mat &base, RingBase &ringBase);
};

// What batched recognition keeps of one trained model between frames; it
// depends only on the model's state, which drops it whenever it changes.
struct RingSearchData
{
    PreparationSignature signature;
    // The outer search of each level, from the per-level copies the
    // coarse-to-fine search uses: index 0 full size, then each coarser level.
    std::vector<RingBase> outerLevels;
    RingBase inner; // the exhaustive search of the hub centre
    FinishPlan finish; // the finish's ready-made parts

    // Whether one prepared frame, its picture pyramid and its turns serve both models.
    bool sharesFramesWith(const RingSearchData &other) const;

    // The data of a model state and its per-level copies; null when a ring is
    // not one the ring kernel stands in for or a base does not fit its ring.
    static std::shared_ptr<const RingSearchData> build(const ComparisonState &state,
                                                       const MultiScaleImageCompareModel &levels);
};
