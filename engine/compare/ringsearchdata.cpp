/*
 * Gathers from a trained model what a batched rotation search needs, and decides whether two
 * models can work from the same prepared frame. build records the preparation signature, then
 * pairs each level's mask weight and base into a ring, then does the same for the inner search,
 * and gives up with null at the first ring that fails. sharesFramesWith compares signatures and
 * rings but not the base values, which may differ between models.
 */
#include "ringsearchdata.h"

#include "imagecomparemodel.h"
#include "multiscaleimagecomparemodel.h"

#include <cstring>

namespace {

bool sameContents(const cv::Mat &a, const cv::Mat &b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    // Rows are compared one at a time because a cv::Mat may have padding between them, which must
    // not count. Two empty pictures of the same type are equal, as the loop never runs.
    const size_t rowBytes = a.cols * a.elemSize();
    for (int y = 0; y < a.rows; ++y) {
        if (std::memcmp(a.ptr(y), b.ptr(y), rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace

bool RingBase::of(const cv::Mat &floatRing, const cv::Mat &base, RingBase &ringBase)
{
    // The layout is stored before the checks, so after a false return ringBase can hold a layout
    // without its base. build drops the whole result in that case.
    ringBase.layout = RingLayout::fromMask(floatRing);
    if (!ringBase.layout || base.type() != CV_32FC1 || base.size() != ringBase.layout->size())
        return false;
    ringBase.base = ringBase.layout->ringOrdered(base);
    return true;
}

PreparationSignature PreparationSignature::of(const ComparisonState &state)
{
    PreparationSignature signature;
    signature.outerSize = state.alignBaseImage.size();
    signature.innerSize = state.insideBaseimage.size();
    signature.targetMeanVal = state.targetMeanVal;
    signature.targetStddevVal = state.targetStddevVal;
    signature.grayLimit = state.grayLimit;
    // Assigning a cv::Mat shares its pixels instead of copying them, so a later in-place write to
    // the state's masks would show in this signature too.
    signature.maskImage = state.maskImage;
    signature.insideMaskImage = state.insideMaskImage;
    return signature;
}

bool PreparationSignature::operator==(const PreparationSignature &other) const
{
    return outerSize == other.outerSize && innerSize == other.innerSize && targetMeanVal == other.targetMeanVal
           && targetStddevVal == other.targetStddevVal && grayLimit == other.grayLimit
           && sameContents(maskImage, other.maskImage) && sameContents(insideMaskImage, other.insideMaskImage);
}

bool RingSearchData::sharesFramesWith(const RingSearchData &other) const
{
    // The level counts must match before the loop, which uses one index for both vectors.
    // sameRingAs dereferences both layouts, so it relies on data that came out of build, where a
    // null layout ends in failure.
    if (!(signature == other.signature) || outerLevels.size() != other.outerLevels.size()
        || !inner.sameRingAs(other.inner))
        return false;
    for (size_t level = 0; level < outerLevels.size(); ++level) {
        if (!outerLevels[level].sameRingAs(other.outerLevels[level]))
            return false;
    }
    return true;
}

std::shared_ptr<const RingSearchData> RingSearchData::build(const ComparisonState &state,
                                                            const MultiScaleImageCompareModel &levels)
{
    auto data = std::make_shared<RingSearchData>();
    data->signature = PreparationSignature::of(state);
    for (int level = 0; level < levels.levelCount(); ++level) {
        const ImageCompareModel *model = levels.levelModel(level);
        RingBase ringBase;
        if (!model || !RingBase::of(model->getMaskWeight(), model->getBaseImage(), ringBase))
            return nullptr;
        data->outerLevels.push_back(ringBase);
    }
    if (!RingBase::of(state.insideMaskWeight, state.insideBaseimage, data->inner))
        return nullptr;
    data->finish = state.finishPlan();
    return data;
}
