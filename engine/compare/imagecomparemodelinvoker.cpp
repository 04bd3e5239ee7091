/*
 * Runs evaluateAngle for one sub-range of angle indices; the result's scores must already be
 * sized, since bodies on several threads write into them.
 */
#include "imagecomparemodelinvoker.h"

#include "imagecomparemodel.h"

ImageCompareModelInvoker::ImageCompareModelInvoker(const ImageCompareModel *model, AngleSearchResult *result)
    : m_model(model)
    , m_result(result)
{
}

ImageCompareModelInvoker::~ImageCompareModelInvoker() = default;

void ImageCompareModelInvoker::operator()(const cv::Range &range) const
{
    for (int index = range.start; index < range.end; ++index)
        m_model->evaluateAngle(index, *m_result);
}
