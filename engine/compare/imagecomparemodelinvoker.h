#pragma once

#include <opencv2/core/utility.hpp>

class ImageCompareModel;
struct AngleSearchResult;

// Scores the angle indices of one rotation search on OpenCV's thread pool; each
// index writes only its own score.
class ImageCompareModelInvoker : public cv::ParallelLoopBody
{
public:
    // Neither is owned; both must outlive the loop.
    ImageCompareModelInvoker(const ImageCompareModel *model, AngleSearchResult *result);
    ~ImageCompareModelInvoker() override;

    // Evaluates every index from range.start to range.end (exclusive).
    void operator()(const cv::Range &range) const override;

private:
    const ImageCompareModel *m_model;
    AngleSearchResult *m_result;
};
