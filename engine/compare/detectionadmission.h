#pragma once

#include <cfloat>

class ICompareModel;

// Whether recognition compares frames with a comparison model, and the threshold it reads the
// distances against: the one rule the core-control module's recognition and the station's
// notice of left-out models share.
//
// A trained model with a threshold is compared under that threshold. A threshold of DBL_MAX
// would accept every frame, so such a model is left out, with two exceptions and two reasons:
// a model that has its own-picture statistics but never met a foreign picture (a library of one
// model has none to calibrate against) is read with 1.8 x its largest own distance, the cap the
// calibration itself uses when no foreign picture comes close; a model without own-picture
// statistics (or untrained) was never calibrated; one whose calibration compared foreign
// pictures that came too close cannot be told from another model.
struct DetectionAdmission
{
    enum class Verdict {
        Admitted,         // compared under its own threshold
        AdmittedOwnCap,   // no foreign picture ever met: compared under the cap of its own distances
        NeverCalibrated,  // left out: untrained, or no own-picture statistics
        NotSeparable,     // left out: foreign pictures came as close as its own
    };

    Verdict verdict = Verdict::NeverCalibrated;
    // The threshold a distance is read against while admitted; DBL_MAX otherwise.
    double threshold = DBL_MAX;

    bool admitted() const { return verdict == Verdict::Admitted || verdict == Verdict::AdmittedOwnCap; }

    // The verdict on `model` as it is now; a null model was never calibrated. The model's
    // values are read one by one: during a training's replacement of its state they may mix
    // the old and the new state, which the next read sets right.
    static DetectionAdmission of(const ICompareModel *model);
};
