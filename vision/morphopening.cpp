/*
 * Removes bright details smaller than the kernel by eroding first and then dilating, all in place.
 */
#include "morphopening.h"

#include "morphsteps.h"

namespace TrelmoUtils {

void morphOpen(cv::Mat &m, const cv::Mat &kernel)
{
    morph::erodeOnce(m, m, kernel);
    morph::dilateOnce(m, m, kernel);
}

void morphOpen(cv::Mat &m, int size)
{
    morphOpen(m, morph::onesKernel(size, size));
}

} // namespace TrelmoUtils
