#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Angular normalisation: intensity profiles per whole degree of direction about
// a centre, and the per-degree rescaling of a picture to another profile.
// Angles run from the positive x axis toward the positive y axis (clockwise on
// the screen), as cv::cartToPolar gives them, in degrees.
namespace TrelmoUtils {

// The geometry of angular profiles of one picture size about one centre in
// bins of binWidth (in (0, 1]): every pixel's angle and radius and the whole
// degrees its arc covers. It costs about as much as one profile; a caller that
// profiles many pictures of one size keeps it. An empty size gives a geometry
// for empty pictures. Throws cv::Exception on another bin width.
class AngularGeometry
{
public:
    AngularGeometry(cv::Size size, cv::Point2f centre, float binWidth);

    cv::Size size() const { return m_angles.size(); }
    cv::Point2f centre() const { return m_centre; }
    float binWidth() const { return m_binWidth; }
    int binCount() const { return m_binCount; }
    // Every pixel's angle in [0, 360] degrees and distance in pixels, CV_32F.
    const cv::Mat &angleMap() const { return m_angles; }
    const cv::Mat &radiusMap() const { return m_radii; }

    // angularProfile's sums of `values` (CV_32FC1 of the geometry's size, or
    // empty for profiles of zeros) under `weights`.
    void profile(const cv::Mat &values, const cv::Mat &weights, cv::Mat &profile, cv::Mat &weightProfile) const;

private:
    // The degrees one pixel's arc covers: the bins of its first and last
    // degree and the whole degrees between them; a span of 0 marks the centre pixel.
    struct Arc
    {
        int firstBin;
        int lastBin;
        int wholeDegrees;
        float firstCovered;
        float lastCovered;
        float span;
    };

    cv::Point2f m_centre;
    float m_binWidth;
    int m_binCount;
    cv::Mat m_angles;
    cv::Mat m_radii;
    std::vector<Arc> m_arcs; // row by row
};

// The weighted sum of `values` per whole degree about `centre`, and the sum of
// the weights that went into each degree. Each pixel at radius r spreads its
// value × weight over the arc it subtends, ±28.6479 / r degrees about its
// angle (never more than the full circle), split at whole degrees; an arc
// inside one degree adds (1 + span) / span times its value there (stored
// models depend on these shares). The pixel on the centre itself is skipped.
// values, weights: CV_32FC1 of one size. binWidth: in (0, 1]; the bins are
// whole degrees, 1 × floor(360 / binWidth) CV_32F (bins above 359 stay 0).
// angleMap, radiusMap (may be null): set to every pixel's angle in [0, 360]
// degrees and distance in pixels, CV_32F of the picture's size. Empty values
// give profiles of zeros (and empty maps). Throws cv::Exception on other input.
void angularProfile(const cv::Mat &values, const cv::Mat &weights, cv::Mat &profile, cv::Mat &weightProfile,
                    cv::Point2f centre, float binWidth, cv::Mat *angleMap = nullptr, cv::Mat *radiusMap = nullptr);

// Every pixel of img (CV_32FC1, changed in place) multiplied by ratio[degree],
// degree = the whole degree of its angle in angleMap (CV_32F of img's size; an
// angle of 360 counts as 0). ratio: CV_32F with at least 360 entries.
void scaleByAngleProfile(cv::Mat &img, const cv::Mat &ratio, const cv::Mat &angleMap);

// img (in place) multiplied per degree by profileRef / profileImg, where a
// degree whose profileImg is below 1e-7 gets ratio 1 (0 where both are 0); see
// safeDivide. The centre and bin width are accepted for the callers' symmetry
// and not needed.
void applyProfileRatio(cv::Mat &img, const cv::Mat &profileImg, cv::Point2f centre, float binWidth,
                       const cv::Mat &profileRef, const cv::Mat &angleMap);

// img (CV_32FC1, in place) rescaled per degree so that its weighted mean per
// degree equals that of `reference` (CV_32FC1 of img's size), both taken with
// the same `weights` (CV_32FC1 of img's size) about `centre`. Degrees without
// weight come out 0; with reference = img the picture is unchanged wherever its
// weighted mean per degree is at least 1e-7.
void matchAngularProfile(cv::Mat &img, const cv::Mat &weights, cv::Point2f centre, float binWidth,
                         const cv::Mat &reference);
// The same with the geometry of img's size, centre and bin width.
void matchAngularProfile(cv::Mat &img, const cv::Mat &weights, const AngularGeometry &geometry,
                         const cv::Mat &reference);

// img rescaled per degree so that its weighted mean per degree is `targetMean`
// (degrees whose mean is below 1e-7 stay as they are). weights: CV_32FC1 of
// img's size, or empty for weight 1. A one-channel float img is scaled in
// place; any other img is replaced by its first channel as CV_32F, scaled.
void normalizeAngularProfile(cv::Mat &img, const cv::Mat &weights, cv::Point2f centre, float binWidth,
                             float targetMean);

} // namespace TrelmoUtils
