#pragma once

#include <cfloat>

// One comparison of a picture with a comparison model in detail: the distance
// compare returns and how it came about.
struct CompareDetail
{
    double distance = DBL_MAX; // what compare returns; DBL_MAX when rejected
    double outer = DBL_MAX; // the part distances, DBL_MAX when not measured
    double inner = DBL_MAX;
    double outerAngle = -DBL_MAX; // degrees of the best turns; -DBL_MAX when not searched
    double innerAngle = -DBL_MAX;
    int evaluatedAngles = 0; // angles scored by both rotation searches
    bool fromCache = false;
};
