#pragma once

#include "comparedetail.h"
#include "comparepart.h"
#include "comparepictures.h"
#include "ringkernel.h"

#include <opencv2/core.hpp>

#include <vector>

// A picture prepared for the rotation searches and the finish of a comparison
// with one model state.
struct PreparedFrame
{
    cv::Mat outer; // the whole wheel at the model's outer side, 8-bit: what the finish turns
    cv::Mat inner; // the hub crop at the model's inner side, 8-bit
    cv::Mat outerSearch; // normalised float copies that the rotation searches turn
    cv::Mat innerSearch;
    int preparedRows = 0; // the outer side before it was brought to the model's side

    // False when the preparation rejected the picture.
    bool usable() const { return !outerSearch.empty() && !innerSearch.empty(); }
};

// What the finish of one model state takes ready-made for each half: the
// pixels of the turned picture it reads (the rest changes no distance, so the
// turn may leave them 0), and what depends only on the half's rings and
// weight map for a turned picture that lies below the grey limit throughout
// (as an 8-bit one does below a limit above 255): its effective weights, the
// masks of its normalisation and the compare base's per-degree profile under
// those weights.
struct FinishPlan
{
    struct Half
    {
        std::vector<PixelRun> reach;
        cv::Mat weights; // ring x weight map, CV_32F
        ComparePictures::WeightedMasks masks;
        cv::Mat baseProfile; // as matchAngularProfile divides it by its weights' profile
    };
    Half outer;
    Half inner;
};

// What a comparison reads of one comparison model, taken at one moment, and
// the comparison's steps on it. Plain data without a lock: the pictures share
// the model's pixels, which the model replaces but never changes in place, so a
// state stays whole while the model goes on.
struct ComparisonState
{
    double matchValScale = 1.0;
    int targetMeanVal = 127;
    int targetStddevVal = 50;
    int grayLimit = 256;
    int averageDiameter = 0;
    int penaltyRefA = 0;
    int penaltyRefB = 0;
    double disThre = DBL_MAX;
    cv::Mat alignBaseImage;
    cv::Mat compareBaseImage;
    cv::Mat weightMat;
    cv::Mat maskWeight;
    cv::Mat maskImage;
    cv::Mat insideBaseimage;
    cv::Mat insideCompareBaseImage;
    cv::Mat insideWeightimage;
    cv::Mat insideMaskWeight;
    cv::Mat insideMaskImage;

    // Whether every picture a comparison reads is there.
    bool isComparable() const;

    // The picture steps up to the rotation searches, on a grey picture (CV_8UC1):
    // the centred 220 x 220 hub crop, both halves reduced to their squares, the
    // size gates (with checkSize the outer side may be at most 15 pixels from the
    // model's, the inner side always at most 3), both brought to the model's
    // sides and normalised copies for the searches. Not usable (logged at debug
    // level) for a side below 222 pixels, a size gate, or a picture without
    // contrast under the ring. Reads the sides, the 8-bit ring masks, the
    // normalisation targets and the grey limit only.
    PreparedFrame prepare(const cv::Mat &grey, bool checkSize) const;

    // The comparison from the found angles on: both halves of `frame` turned by
    // their angles (-DBL_MAX: no angle found, a rejection), normalised, matched
    // per degree and measured; 0.6 x outer + 0.4 x inner, the outer half
    // penalised when usePenalty is 1. Not thresholded. aligned (may be null)
    // receives the compared outer picture. With `plan` (this state's
    // finishPlan) the halves are turned only where the finish reads them (the
    // outer half whole when aligned is given) and the compare bases' profiles
    // are taken from it: the same distances.
    CompareDetail finish(const PreparedFrame &frame, double outerAngle, double innerAngle, int usePenalty,
                         double refA, double refB, cv::Mat *aligned, const FinishPlan *plan = nullptr) const;

    // The finish's ready-made parts of this state. A half's reach is every
    // pixel whose distance from the picture's centre lies within a margin of
    // the distances of the half's ring pixels (both ring masks): the radial
    // normalisation's bins are whole circles, each taking shares of pixels up
    // to a bin beyond it and read between two bins, and the blur reads one
    // pixel around; the margin covers both.
    FinishPlan finishPlan() const;

    // A distance above disThre becomes DBL_MAX.
    void applyThreshold(CompareDetail &detail) const;

    // Normalises an outer picture under maskImage and, when `inner` is not
    // empty, an inner one under insideMaskImage, in place; false without spread.
    bool normalizeImages(cv::Mat &outer, cv::Mat &inner) const;

    // `source` (8-bit) turned by `angle` about its centre (bicubic), normalised
    // under the part's ring mask and weights, clamped at 0 and matched per
    // degree to the part's compare base; outer pictures lose their values below
    // 10. `weights` receives the part's effective weights: ring x (source < grey
    // limit) x weight map. False without spread. With `half` (the part's half
    // of finishPlan) an 8-bit source below a grey limit above 255 takes the
    // weights (sharing its pixels), masks and profile from it and, unless
    // `wholePicture`, only the reach is turned and the other pixels are 0,
    // which changes the picture off the reach only.
    bool turnedAndMatched(const cv::Mat &source, double angle, ComparePart part, cv::Mat &turned,
                          cv::Mat &weights, const FinishPlan::Half *half = nullptr, bool wholePicture = true) const;

    // Distance of one half: the weighted difference without its brightest 2 %
    // (outer) or 3 % (inner), by the kept weights; DBL_MAX when no weight is kept
    // or the result is not finite.
    double partDistance(const cv::Mat &picture, const cv::Mat &compareBase, const cv::Mat &weights, int usePenalty,
                        int rows, double refA, double refB, ComparePart part) const;

    // The L2 norm of a difference picture times matchValScale.
    double differenceNorm(const cv::Mat &difference) const;

    // The diameter penalty of an outer distance x: x when |diameter - rows| <
    // 10 pixels, else x x (e / 100 + 1) x (|refB - penaltyRefB| / 100 + 1) x
    // (|refA - penaltyRefA| / 100 + 1), e that difference.
    double penalty(double x, int diameter, int rows, double refA, double refB) const;
};
