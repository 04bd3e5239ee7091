/*
 * Stores the pyramid pointer; the other members keep their in-class defaults.
 */
#include "anglesearchcontext.h"

AngleSearchContext::AngleSearchContext(const MultiScaleImage *pyramid)
    : m_image(pyramid)
{
}
