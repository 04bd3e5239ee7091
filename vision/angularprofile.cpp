/*
 * Measures how intensity varies with direction about a centre and rescales pictures to a wanted
 * variation. AngularGeometry works out once which whole-degree bins the arc of each pixel covers,
 * and profile() walks those arcs in the same row order to sum weighted values and weights.
 * Dividing the two sums gives a mean per degree. The matching and normalising functions then
 * multiply each pixel by the wanted mean over the present mean at its degree. A bin width below 1
 * makes the profile longer but not finer.
 */
#include "angularprofile.h"

#include "imageconversion.h"
#include "planegeometry.h"
#include "safedivision.h"

#include <algorithm>
#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr int kDegreesPerTurn = 360;
// Half the angle in degrees that one pixel subtends at radius r is this / r:
// half a radian.
constexpr double kHalfRadianDegrees = 28.6479;
// No arc is wider than the full circle; without the cap a pixel a hair away
// from a sub-pixel centre would loop over millions of degrees.
constexpr float kLargestHalfArcDegrees = 180.0f;

// A width of 1 gives 360 bins, 0.5 gives 720 and 0.7 gives 514 (514.28 rounded down).
int binCountFor(float binWidth)
{
    return static_cast<int>(std::floor(static_cast<float>(static_cast<double>(kDegreesPerTurn) / binWidth)));
}

// Adds value × covered / span and weight × covered / span, evaluated in that
// order, to the bins of one whole degree in 0..359; `covered` is how much of
// the arc the degree takes, in degrees.
struct DegreeBins
{
    float *values;
    float *weights;

    void add(int bin, float value, float weight, float covered, float span) const
    {
        values[bin] += value * covered / span;
        weights[bin] += weight * covered / span;
    }
};

} // namespace

AngularGeometry::AngularGeometry(cv::Size size, cv::Point2f centre, float binWidth)
    : m_centre(centre)
    , m_binWidth(binWidth)
    , m_binCount(0)
{
    // A width of at most 1 guarantees 360 bins or more, which profile() relies on when it writes
    // to bins 0..359 without a range check.
    CV_Assert(binWidth > 0.0f && binWidth <= 1.0f);
    m_binCount = binCountFor(binWidth);
    if (size.empty())
        return;
    m_angles.create(size, CV_32F);
    m_radii.create(size, CV_32F);
    cv::Mat xOffsets(1, size.width, CV_32F);
    for (int x = 0; x < size.width; ++x)
        xOffsets.at<float>(x) = static_cast<float>(x) - centre.x;
    cv::Mat yOffsets(1, size.width, CV_32F);
    m_arcs.reserve(static_cast<size_t>(size.area()));
    for (int y = 0; y < size.height; ++y) {
        yOffsets.setTo(static_cast<float>(y) - centre.y);
        // These row headers share the memory of the full maps and already have the right size and
        // type, so cartToPolar writes straight into m_radii and m_angles.
        cv::Mat radiusRow = m_radii.row(y);
        cv::Mat angleRow = m_angles.row(y);
        cv::cartToPolar(xOffsets, yOffsets, radiusRow, angleRow, true);
        const float *r = m_radii.ptr<float>(y);
        const float *a = m_angles.ptr<float>(y);
        for (int x = 0; x < size.width; ++x) {
            Arc arc{0, 0, 0, 0.0f, 0.0f, 0.0f};
            // At radius 0 the division below has no result, so the arc stays all zero. It is
            // stored all the same, because profile() pairs arcs with pixels by position.
            if (r[x] != 0.0f) {
                // Example: r = 10 and angle 45 give half = 2.865, so the arc runs from 42.135 to
                // 47.865. First and last degree are 42 and 47 with 0.865 covered in each, the 4
                // whole degrees 43..46 lie between, and the sum 5.73 equals the span.
                const float half = std::min(static_cast<float>(kHalfRadianDegrees / r[x]), kLargestHalfArcDegrees);
                const float lo = a[x] - half;
                const float hi = a[x] + half;
                // Truncation toward zero: a negative lo of -2.4 starts at degree -2.
                const int firstDegree = static_cast<int>(lo);
                const int lastDegree = static_cast<int>(hi);
                // Degrees of any sign wrap onto 0..359.
                arc.firstBin = normalizeAngle(firstDegree);
                arc.lastBin = normalizeAngle(lastDegree);
                // When the arc begins and ends in the same degree the difference gives -1, which
                // becomes 0.
                arc.wholeDegrees = std::max(lastDegree - firstDegree - 1, 0);
                // For lo = -2.4 this is -2 + 1 + 2.4 = 1.4: the piece below -2 is counted with
                // degree -2, so the shares still add up to the span.
                arc.firstCovered = firstDegree + 1 - lo;
                arc.lastCovered = hi - lastDegree;
                arc.span = 2.0f * half;
            }
            m_arcs.push_back(arc);
        }
    }
}

void AngularGeometry::profile(const cv::Mat &values, const cv::Mat &weights, cv::Mat &profile,
                              cv::Mat &weightProfile) const
{
    profile = cv::Mat::zeros(1, m_binCount, CV_32F);
    weightProfile = cv::Mat::zeros(1, m_binCount, CV_32F);
    if (values.empty())
        return;
    // The size check also keeps the arc pointer within m_arcs, which holds one entry per pixel of
    // the geometry's size.
    CV_Assert(values.type() == CV_32FC1 && weights.type() == CV_32FC1 && weights.size() == values.size()
              && values.size() == size());
    const DegreeBins bins{profile.ptr<float>(), weightProfile.ptr<float>()};
    const Arc *arc = m_arcs.data();
    for (int y = 0; y < values.rows; ++y) {
        const float *valueRow = values.ptr<float>(y);
        const float *weightRow = weights.ptr<float>(y);
        // The arc advances in the loop header, so the skip below cannot put arcs and pixels out of
        // step.
        for (int x = 0; x < values.cols; ++x, ++arc) {
            // The pixel on the centre subtends no arc.
            if (arc->span == 0.0f)
                continue;
            const float weight = weightRow[x];
            const float value = valueRow[x] * weight;
            bins.add(arc->firstBin, value, weight, arc->firstCovered, arc->span);
            bins.add(arc->lastBin, value, weight, arc->lastCovered, arc->span);
            int bin = arc->firstBin;
            for (int k = 0; k < arc->wholeDegrees; ++k) {
                // Steps on before adding, since the first bin already has its share, and wraps
                // from 359 to 0 for arcs that cross the x axis.
                bin = bin + 1 == kDegreesPerTurn ? 0 : bin + 1;
                bins.add(bin, value, weight, 1.0f, arc->span);
            }
        }
    }
}

void angularProfile(const cv::Mat &values, const cv::Mat &weights, cv::Mat &profile, cv::Mat &weightProfile,
                    cv::Point2f centre, float binWidth, cv::Mat *angleMap, cv::Mat *radiusMap)
{
    const AngularGeometry geometry(values.size(), centre, binWidth);
    geometry.profile(values, weights, profile, weightProfile);
    if (angleMap)
        *angleMap = geometry.angleMap();
    if (radiusMap)
        *radiusMap = geometry.radiusMap();
}

void scaleByAngleProfile(cv::Mat &img, const cv::Mat &ratio, const cv::Mat &angleMap)
{
    if (img.empty())
        return;
    CV_Assert(img.type() == CV_32FC1 && angleMap.type() == CV_32FC1 && angleMap.size() == img.size());
    // Continuity lets one pointer read the ratios whether they form a row or a column; entries
    // past 359 are not used.
    CV_Assert(ratio.depth() == CV_32F && ratio.isContinuous() && ratio.total() >= kDegreesPerTurn);
    const float *ratioPerDegree = ratio.ptr<float>();
    for (int y = 0; y < img.rows; ++y) {
        float *imgRow = img.ptr<float>(y);
        const float *angleRow = angleMap.ptr<float>(y);
        for (int x = 0; x < img.cols; ++x) {
            // cv::cartToPolar gives exactly 360 for a hair below the x axis.
            const int degree = normalizeAngle(static_cast<int>(angleRow[x]));
            imgRow[x] = imgRow[x] * ratioPerDegree[degree];
        }
    }
}

void applyProfileRatio(cv::Mat &img, const cv::Mat &profileImg, cv::Point2f, float, const cv::Mat &profileRef,
                       const cv::Mat &angleMap)
{
    // The wanted profile is the numerator: with a reference mean of 100 and a picture mean of 50,
    // a pixel of 20 becomes 40.
    scaleByAngleProfile(img, safeDivide(profileRef, profileImg), angleMap);
}

void matchAngularProfile(cv::Mat &img, const cv::Mat &weights, cv::Point2f centre, float binWidth,
                         const cv::Mat &reference)
{
    matchAngularProfile(img, weights, AngularGeometry(img.size(), centre, binWidth), reference);
}

void matchAngularProfile(cv::Mat &img, const cv::Mat &weights, const AngularGeometry &geometry,
                         const cv::Mat &reference)
{
    CV_Assert(reference.size() == img.size());
    cv::Mat imgProfile;
    cv::Mat weightProfile;
    geometry.profile(img, weights, imgProfile, weightProfile);
    imgProfile = safeDivide(imgProfile, weightProfile);

    cv::Mat refProfile;
    // The same weights serve both profiles, so the ratio compares like with like: sums of 300 and
    // 600 over a weight of 3 give means of 100 and 200 and a factor of 2.
    geometry.profile(reference, weights, refProfile, weightProfile);
    refProfile = safeDivide(refProfile, weightProfile);

    applyProfileRatio(img, imgProfile, geometry.centre(), geometry.binWidth(), refProfile, geometry.angleMap());
}

void normalizeAngularProfile(cv::Mat &img, const cv::Mat &weights, cv::Point2f centre, float binWidth,
                             float targetMean)
{
    const cv::Mat effectiveWeights = weights.empty() ? cv::Mat::ones(img.size(), CV_32F) : weights;
    // Shares img's pixels, so scaling a one-channel float picture writes directly into its buffer,
    // which other cv::Mat headers may share.
    cv::Mat working = img;
    if (working.channels() > 1)
        working = firstChannel(working);
    if (working.type() != CV_32F)
        convertInPlace(working, CV_32F);

    cv::Mat profile;
    cv::Mat weightProfile;
    cv::Mat angleMap;
    angularProfile(working, effectiveWeights, profile, weightProfile, centre, binWidth, &angleMap, nullptr);
    profile = safeDivide(profile, weightProfile);
    // With a target of 100, a degree whose mean is 80 gets the factor 1.25, and a pixel of 40
    // there becomes 50.
    scaleByAngleProfile(working, safeDivide(targetMean, profile), angleMap);
    // Matters when the channel or type step gave working a buffer of its own; otherwise img
    // already refers to the scaled data.
    img = working;
}

} // namespace TrelmoUtils
