// Which comparison models recognition compares frames with, and under which threshold.
#include "detectionadmission.h"

#include "imagecomparemodel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

using Verdict = DetectionAdmission::Verdict;

// A comparison model in a chosen state of training and calibration.
class StatedModel : public ImageCompareModel
{
public:
    // Only the mean and the own maximum are overridden; the threshold, the foreign minimum and the
    // base picture go through the model's real setters below.
    double getTrueSampleDisMean() const override { return mean; }
    double getTrueSampleDisMax() const override { return ownMax; }

    double mean = -1.0;
    // DBL_MIN is the smallest positive normal double, not a negative number, so a maximum that was
    // never measured still looks positive; it is the mean of -1 that gives the state away.
    double ownMax = DBL_MIN;
};

// The rows also fix which check wins. Missing training comes first, even beside a usable threshold
// of 3.0. A threshold of 3.0 is then taken as it stands, even without statistics. At DBL_MAX,
// unusable statistics outweigh a measured foreign minimum, and only after them does the foreign
// minimum decide. With none measured, the own maximum gives the cap: 1.8 x 2.0 = 3.6.
TEST(DetectionAdmission, LeavesOutWhatWouldAcceptEveryFrameAndCapsALibraryOfOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *description;
        bool trained;
        double threshold;
        double mean;
        double ownMax;
        // 0 and NaN are not below 0, so both count as measured and end in NotSeparable.
        double foreignMin;  // below 0: no foreign picture ever measured
        Verdict verdict;
        double readThreshold;
    } cases[] = {
        {"untrained", false, 3.0, 1.0, 2.0, 4.0, Verdict::NeverCalibrated, DBL_MAX},
        {"calibrated", true, 3.0, 1.0, 2.0, 4.0, Verdict::Admitted, 3.0},
        {"a threshold set by hand, never calibrated", true, 3.0, -1.0, DBL_MIN, -1.0, Verdict::Admitted, 3.0},
        {"trained again, statistics lost", true, DBL_MAX, -1.0, DBL_MIN, -1.0, Verdict::NeverCalibrated, DBL_MAX},
        {"no statistics, foreign pictures measured", true, DBL_MAX, -1.0, DBL_MIN, 4.0, Verdict::NeverCalibrated,
         DBL_MAX},
        {"a NaN mean", true, DBL_MAX, nan, 2.0, -1.0, Verdict::NeverCalibrated, DBL_MAX},
        {"foreign pictures as close as its own", true, DBL_MAX, 1.0, 2.0, 1.5, Verdict::NotSeparable, DBL_MAX},
        {"foreign minimum exactly 0", true, DBL_MAX, 1.0, 2.0, 0.0, Verdict::NotSeparable, DBL_MAX},
        {"a NaN foreign minimum", true, DBL_MAX, 1.0, 2.0, nan, Verdict::NotSeparable, DBL_MAX},
        {"a NaN threshold", true, nan, 1.0, 2.0, 1.5, Verdict::NotSeparable, DBL_MAX},
        {"the only model of its library", true, DBL_MAX, 1.0, 2.0, -1.0, Verdict::AdmittedOwnCap, 3.6},
        {"own distances all 0", true, DBL_MAX, 0.0, 0.0, -1.0, Verdict::NeverCalibrated, DBL_MAX},
        {"an infinite own maximum", true, DBL_MAX, 1.0, inf, -1.0, Verdict::NeverCalibrated, DBL_MAX},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        StatedModel model;
        // The base picture is all that separates the first row from the second, so it alone turns
        // NeverCalibrated into Admitted.
        if (c.trained)
            model.setBaseImage(cv::Mat(8, 8, CV_32F, cv::Scalar(1)));
        model.setDisThre(c.threshold);
        model.mean = c.mean;
        model.ownMax = c.ownMax;
        model.setFalseSampleMinDis(c.foreignMin);
        const DetectionAdmission admission = DetectionAdmission::of(&model);
        EXPECT_EQ(admission.verdict, c.verdict);
        EXPECT_DOUBLE_EQ(admission.threshold, c.readThreshold);
        EXPECT_EQ(admission.admitted(), c.verdict == Verdict::Admitted || c.verdict == Verdict::AdmittedOwnCap);
    }
    // A null model gets a verdict too, so callers need no check of their own before asking.
    EXPECT_EQ(DetectionAdmission::of(nullptr).verdict, Verdict::NeverCalibrated);
}

} // namespace
