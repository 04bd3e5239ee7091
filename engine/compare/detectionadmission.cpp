/*
 * Decides from a model's stored numbers whether it can be compared: a finite threshold settles it
 * at once, otherwise the own-picture and then the foreign-picture statistics do.
 */
#include "detectionadmission.h"

#include "compareconstants.h"
#include "icomparemodel.h"

#include <cmath>

DetectionAdmission DetectionAdmission::of(const ICompareModel *model)
{
    const DetectionAdmission neverCalibrated;
    if (!model || model->getBaseImage().empty())
        return neverCalibrated;
    const double threshold = model->getDisThre();
    if (threshold < DBL_MAX)
        return {Verdict::Admitted, threshold};
    // Below 0 is the engine's mark of values never computed (distances are not negative).
    if (!(model->getTrueSampleDisMean() >= 0.0))
        return neverCalibrated;
    // Negated so that NaN counts as a measured foreign distance too.
    if (!(model->getFalseSampleMinDis() < 0.0))
        return {Verdict::NotSeparable, DBL_MAX};
    const double ownMax = model->getTrueSampleDisMax();
    if (!(std::isfinite(ownMax) && ownMax > 0.0))
        return neverCalibrated;
    // A largest own distance of 10 gives the threshold 18.
    return {Verdict::AdmittedOwnCap, CompareConstants::kThresholdCapFactor * ownMax};
}
