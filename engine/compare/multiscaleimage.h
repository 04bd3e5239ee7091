#pragma once

#include "multiscaleobj.h"

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

class MultiScaleImage;

// Work done on one level picture of a picture pyramid.
class LevelProcessor
{
public:
    virtual ~LevelProcessor() = default;
    // level: the level's picture; pyramid: the whole pyramid; argument: the caller's.
    virtual void processLevel(const cv::Mat &level, MultiScaleImage &pyramid, void *argument) = 0;
};

// The pyramid of one picture: the picture, then each level reduced by `scale`
// (bicubic). Built once per picture; the full-size level shares the picture's pixels.
class MultiScaleImage : public MultiScaleObj
{
public:
    // Two levels of scale 0.5; setLevelCount before build for more.
    MultiScaleImage();
    ~MultiScaleImage();

    // The pyramid becomes one level, a header sharing `picture`'s pixels.
    void setImage(const cv::Mat &picture);

    // Appends reduced levels until the pyramid has levelCount pictures (nothing
    // before setImage). A
    // reduction that would reach zero width or height repeats the previous level.
    void build();

    // A header of the level's picture; empty outside 0..levelCount - 1 or before build.
    cv::Mat levelAt(int level) const;

    // Attaches the processor that process hands the levels to (null detaches).
    void setLevelProcessor(std::unique_ptr<LevelProcessor> processor);

    // Hands the pictures of levels coarsestLevel - 1 down to 0, in that order,
    // with this pyramid and `argument`, to the attached processor; does nothing
    // (and logs) when none is attached.
    void process(void *argument) override;

private:
    std::vector<cv::Mat> m_pyramid;
    std::unique_ptr<LevelProcessor> m_levelProcessor;
};
