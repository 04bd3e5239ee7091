/*
 * Builds a picture's reduced levels and walks them from coarse to fine. setImage comes first, then
 * build, then levelAt or process. build and process both move the base's one level counter, so two
 * walks of one object must not overlap.
 */
#include "multiscaleimage.h"

#include "compareconstants.h"
#include "hxenginelog.h"

#include "resampling.h"

#include <opencv2/imgproc.hpp>

namespace {

constexpr int kDefaultLevels = 2;

} // namespace

MultiScaleImage::MultiScaleImage()
    : MultiScaleObj(kDefaultLevels, CompareConstants::kLevelScale)
{
}

MultiScaleImage::~MultiScaleImage() = default;

void MultiScaleImage::setImage(const cv::Mat &picture)
{
    m_pyramid.assign(1, picture);
}

void MultiScaleImage::build()
{
    if (m_pyramid.empty())
        return;
    // The counter only counts reductions: 3 levels give 2, 1, 0, so two pictures are appended. A
    // second build without setImage would append more.
    for (reset(); currentLevel() > 0; next())
        m_pyramid.push_back(TrelmoUtils::resizeByScale(m_pyramid.back(), scale(), cv::INTER_CUBIC));
}

cv::Mat MultiScaleImage::levelAt(int level) const
{
    if (level < 0 || level >= levelCount() || level >= static_cast<int>(m_pyramid.size()))
        return cv::Mat();
    return m_pyramid[static_cast<size_t>(level)];
}

void MultiScaleImage::setLevelProcessor(std::unique_ptr<LevelProcessor> processor)
{
    m_levelProcessor = std::move(processor);
}

void MultiScaleImage::process(void *argument)
{
    if (!m_levelProcessor) {
        qCWarning(hxEngineLog) << "MultiScaleImage::process: no level processor attached";
        return;
    }
    for (reset(); currentLevel() > 0; next())
        m_levelProcessor->processLevel(levelAt(currentLevel() - 1), *this, argument);
}
