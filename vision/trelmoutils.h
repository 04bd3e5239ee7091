#pragma once

// Everything of the vision library in one include: each header below holds one
// family of free functions of namespace TrelmoUtils.
#include "angularprofile.h"
#include "histogramtail.h"
#include "imageconversion.h"
#include "intensitynormalization.h"
#include "matdiagnostics.h"
#include "morphopening.h"
#include "peaksampling.h"
#include "planegeometry.h"
#include "radialprofile.h"
#include "resampling.h"
#include "safedivision.h"
