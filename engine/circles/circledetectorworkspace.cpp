/*
 * Allocates a workspace's buffers and lists; constructor and destructor stand here because both
 * need the complete types that the header only forward-declares.
 */
#include "circledetectorworkspace.h"

#include "circledetectorrecords.h"
#include "edgedrawingbuffers.h"

CircleDetectorWorkspace::CircleDetectorWorkspace(const CirclePixelPasses &passes)
    : m_passes(passes)
    , m_edgeBuffers(std::make_unique<EdgeDrawingBuffers>())
    , m_lists(std::make_unique<CircleWorkLists>())
{
}

CircleDetectorWorkspace::~CircleDetectorWorkspace() = default;
