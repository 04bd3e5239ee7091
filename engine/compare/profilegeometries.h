#pragma once

#include "angularprofile.h"
#include "radialprofile.h"

#include <opencv2/core.hpp>

#include <memory>

// The geometries of the radial and angular profiles for the picture sizes the
// engine normalises, about each picture's centre (cols / 2, rows / 2) and in
// 1-degree bins: made once per size and shared by every thread. At most a few
// sizes are kept; more empty the store.
namespace ProfileGeometries {

std::shared_ptr<const TrelmoUtils::RadialGeometry> radial(cv::Size size);
std::shared_ptr<const TrelmoUtils::AngularGeometry> angular(cv::Size size);

} // namespace ProfileGeometries
