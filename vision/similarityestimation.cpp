/*
 * Derives plane transforms in two ways. The vector-pair functions bring their input down to four
 * points, solve one Similarity in closed form and hand it out through writeTo, which skips null
 * pointers. The point-set functions subtract both centroids, accumulate products of the centred
 * points, and rebuild a 3 × 3 matrix with centredTransform. similarityFromPairs joins the two: it
 * runs the point-set fit on two pairs and reads the angle back from the matrix.
 */
#include "similarityestimation.h"

#include "planegeometry.h"

#include <cfloat>
#include <cmath>

namespace TrelmoUtils {

namespace {

// Lower bound of the divisor in estimateSimilarity, so that coinciding points do not lead to 0 /
// 0.
constexpr double kSmallestCross = 1e-6;
constexpr double kDegreesPerHalfTurn = 180.0;

struct Similarity
{
    double tx = 0.0;
    double ty = 0.0;
    double angle = 0.0;
    double scale = 0.0;

    void writeTo(double *outTx, double *outTy, double *outAngle, double *outScale) const
    {
        if (outTx)
            *outTx = tx;
        if (outTy)
            *outTy = ty;
        if (outAngle)
            *outAngle = angle;
        if (outScale)
            *outScale = scale;
    }
};

// The order matters: the scale needs the angle, and the translation, C minus the turned and scaled
// A, needs both. For A (0, 0), B (1, 0), C (2, 3), D (2, 5) the angle is 90 degrees. The turned x
// component is then about 0, so the lengths give scale 2, and the translation is (2, 3).
Similarity vectorPairSimilarity(cv::Point2f A, cv::Point2f B, cv::Point2f C, cv::Point2f D)
{
    const cv::Point2f ab = B - A;
    const cv::Point2f cd = D - C;
    Similarity s;
    // The difference of two atan2 results can lie outside half a turn: from 170 to -170 degrees it
    // is -340, which normalizeAngle turns into 20.
    const float turn = std::atan2(cd.y, cd.x) - std::atan2(ab.y, ab.x);
    s.angle = normalizeAngle(turn * 180.0f / CV_PI);
    const double radians = s.angle * CV_PI / kDegreesPerHalfTurn;
    const float sinA = static_cast<float>(std::sin(radians));
    const float cosA = static_cast<float>(std::cos(radians));
    // The x component of A→B turned by the angle.
    const float d = ab.x * cosA - ab.y * sinA;
    const double abLength = cv::norm(ab);
    if (std::abs(d) > FLT_EPSILON)
        s.scale = cd.x / d;
    else
        s.scale = abLength > 0.0 ? cv::norm(cd) / abLength : 0.0;
    s.tx = C.x - A.x * s.scale * cosA + A.y * s.scale * sinA;
    s.ty = C.y - A.x * s.scale * sinA - A.y * s.scale * cosA;
    return s;
}

// The unit direction of `degrees`: divided by 180 in single precision, then
// turned into radians and its sine and cosine taken in double.
cv::Point2f direction(float degrees)
{
    const double radians = static_cast<double>(degrees / 180.0f) * CV_PI;
    return cv::Point2f(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
}

cv::Matx33d translation(cv::Point2d by)
{
    return cv::Matx33d(1, 0, by.x, 0, 1, by.y, 0, 0, 1);
}

// Needs 1 <= n <= points.size(). Both callers return early for n = 0 and take n as the shorter
// list's length.
cv::Point2d meanOf(const std::vector<cv::Point2d> &points, size_t n)
{
    cv::Point2d sum(0.0, 0.0);
    for (size_t i = 0; i < n; ++i)
        sum += points[i];
    return sum * (1.0 / static_cast<double>(n));
}

// T1 L T0: centred on src's centroid, mapped by the 2 × 2 `linear`, moved to
// dst's centroid.
cv::Matx33d centredTransform(const cv::Matx22d &linear, cv::Point2d srcCentroid, cv::Point2d dstCentroid)
{
    const cv::Matx33d L(linear(0, 0), linear(0, 1), 0, linear(1, 0), linear(1, 1), 0, 0, 0, 1);
    return translation(dstCentroid) * L * translation(-srcCentroid);
}

} // namespace

void similarityFromVectorPairs(cv::Point2f A, cv::Point2f B, cv::Point2f C, cv::Point2f D, double *tx, double *ty,
                               double *angle, double *scale)
{
    vectorPairSimilarity(A, B, C, D).writeTo(tx, ty, angle, scale);
}

void similarityFromTriples(cv::Point2f P1, cv::Point2f P2, cv::Point2f P3, cv::Point2f Q1, cv::Point2f Q2,
                           cv::Point2f Q3, double *tx, double *ty, double *angle, double *scale)
{
    // Edge vectors are passed as if they were points, so tx and ty relate differences, not the
    // original coordinates. Moving all three P points alike changes nothing but rounding.
    vectorPairSimilarity(P2 - P1, P3 - P1, Q2 - Q1, Q3 - Q1).writeTo(tx, ty, angle, scale);
}

void rigidFromDirections(cv::Point2f P1, cv::Point2f P2, float angle1, cv::Point2f Q1, cv::Point2f Q2, float angle2,
                         double *tx, double *ty, double *angle, double *scale)
{
    similarityFromDirections(P1, P2, angle1, Q1, Q2, angle2, 1.0f, tx, ty, angle, scale);
}

void similarityFromDirections(cv::Point2f P1, cv::Point2f P2, float angle1, cv::Point2f Q1, cv::Point2f Q2,
                              float angle2, float scale, double *tx, double *ty, double *angle, double *outScale)
{
    const cv::Point2f A = P2 - P1;
    const cv::Point2f C = Q2 - Q1;
    // The second point of each pair is one step along the given direction, so angle and scale
    // depend on the directions and `scale` alone; A and C affect just the translation.
    vectorPairSimilarity(A, A + direction(angle1), C, C + scale * direction(angle2)).writeTo(tx, ty, angle, outScale);
}

void similarityFromPairs(cv::Point2f a1, cv::Point2f a2, cv::Point2f b1, cv::Point2f b2, double *tx, double *ty,
                         double *angle, double *scale)
{
    const cv::Matx33d T = estimateSimilarity({cv::Point2d(a1), cv::Point2d(a2)}, {cv::Point2d(b1), cv::Point2d(b2)});
    const double c = T(0, 0);
    const double d = T(0, 1);
    const double e = std::sqrt(c * c + d * d);
    Similarity s;
    // These defaults stay when a1 equals a2 or b1 equals b2: the fit's sums are then 0, its linear
    // part is zero, and no angle can be read from it.
    s.angle = 0.0;
    s.scale = 1.0;
    if (std::abs(e) > FLT_EPSILON) {
        s.scale = 1.0 / e;
        // T(0, 1) is minus the sine: the sign tells the turn's sense, which
        // the cosine alone cannot.
        s.angle = normalizeAngle(std::atan2(-d, c) * kDegreesPerHalfTurn / CV_PI);
    }
    // This is not T's third column. For a (0, 0), (2, 0) and b (5, 5), (5, 7) the result is (5,
    // 6), while T itself holds (5, 5), because T also turns the a midpoint about the origin.
    const cv::Point2f sum = b1 + b2;
    s.tx = sum.x / 2.0;
    s.ty = sum.y / 2.0;
    s.writeTo(tx, ty, angle, scale);
}

cv::Matx33d estimateLinearTransform(const std::vector<cv::Point2d> &src, const std::vector<cv::Point2d> &dst)
{
    const size_t n = std::min(src.size(), dst.size());
    if (n == 0)
        return cv::Matx33d::eye();
    const cv::Point2d c0 = meanOf(src, n);
    const cv::Point2d c1 = meanOf(dst, n);
    // The sums of the normal equations A M = B, with the points as rows; that is why M is
    // transposed before it acts on column vectors. For the unit square scaled by 2, A is the
    // identity and B twice the identity, so M doubles both axes.
    cv::Matx22d A = cv::Matx22d::zeros();
    cv::Matx22d B = cv::Matx22d::zeros();
    for (size_t i = 0; i < n; ++i) {
        const cv::Vec2d a(src[i].x - c0.x, src[i].y - c0.y);
        const cv::Vec2d b(dst[i].x - c1.x, dst[i].y - c1.y);
        A += a * a.t();
        B += a * b.t();
    }
    // LU inversion leaves zeros for a singular A.
    const cv::Matx22d M = A.inv(cv::DECOMP_LU) * B;
    return centredTransform(M.t(), c0, c1);
}

cv::Matx33d estimateSimilarity(const std::vector<cv::Point2d> &src, const std::vector<cv::Point2d> &dst,
                               cv::Mat *rotation)
{
    const size_t n = std::min(src.size(), dst.size());
    if (n == 0) {
        if (rotation)
            *rotation = cv::Mat::eye(3, 3, CV_64F);
        return cv::Matx33d::eye();
    }
    const double w = 1.0 / static_cast<double>(n);
    const cv::Point2d c0 = meanOf(src, n);
    const cv::Point2d c1 = meanOf(dst, n);
    double dot = 0.0;
    double cross = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const cv::Point2d a = src[i] - c0;
        const cv::Point2d b = dst[i] - c1;
        dot += w * a.dot(b);
        // With this order of factors the sum carries minus the sine of the turn. Points (1, 0),
        // (-1, 0) going to (0, 1), (0, -1) give dot 0 and cross -1, hence L = (0, -1; 1, 0), a
        // turn by 90 degrees.
        cross += w * (b.x * a.y - b.y * a.x);
    }
    // Dividing by this length leaves a plain cosine and sine, so a size difference between the two
    // shapes drops out.
    const double e = std::max(std::sqrt(dot * dot + cross * cross), kSmallestCross);
    // (cos t, sin t; -sin t, cos t), t the turn from the src shape to dst's.
    const cv::Matx22d R(dot / e, -cross / e, cross / e, dot / e);
    const cv::Matx22d L = R.t();
    // The `true` makes the Mat copy its data; the Matx is a temporary that is gone after this
    // statement.
    if (rotation)
        *rotation = cv::Mat(cv::Matx33d(L(0, 0), L(0, 1), 0, L(1, 0), L(1, 1), 0, 0, 0, 1), true);
    return centredTransform(L, c0, c1);
}

} // namespace TrelmoUtils
