#pragma once

#include "comparepart.h"

#include <opencv2/core.hpp>

#include <vector>

// The working record of one single-level rotation search: the picture, the
// angles of the interval and the score of each angle (lower is better). Only
// scores are kept; the picture turned by any angle of the record is made again
// on demand (rotatedAt), identically to the search.
struct AngleSearchResult
{
    double step = 0.0; // degrees between consecutive angles
    cv::Mat image; // the searched picture (a deep copy)
    cv::Point centre; // rotation centre in whole pixels
    std::vector<float> scores; // one per angle index; FLT_MAX until evaluated
    float startAngle = 0.0f; // degrees, angle of index 0
    float endAngle = 0.0f; // degrees, end of the interval (exclusive)
    ComparePart part = ComparePart::Outer;
    cv::Size baseSize; // size of the part's base picture: every turned picture is brought to it

    // Holds `picture` (not copied here), `centre` and `step`, count scores of
    // FLT_MAX, interval 0 to 360 degrees.
    void reset(const cv::Mat &picture, cv::Point centre, double step, int count);

    // The whole pixel a picture turns about: (cols / 2, rows / 2) in single
    // precision, rounded to the nearest integer (ties to even).
    static cv::Point rotationCentre(const cv::Mat &picture);

    // The record of a single-level search of `picture` (held, not copied) over
    // [startAngle, endAngle) at `step` for `part`, whose base picture has size
    // `baseSize`: the centre (cols / 2, rows / 2) rounded, (endAngle -
    // startAngle) / step angles (truncated; none for step <= 0), every score FLT_MAX.
    void beginInterval(const cv::Mat &picture, float step, float startAngle, float endAngle, ComparePart part,
                       cv::Size baseSize);

    // Degrees of index i: i x step + startAngle, in double.
    double angleAt(int index) const;

    // Index of the first smallest score; -1 when there are no scores.
    int bestIndex() const;

    // angleAt(bestIndex()); -DBL_MAX when there are no scores.
    double bestAngle() const;

    // `image` turned by angleAt(index) about `centre` (bilinear, border 0,
    // positive angles counter-clockwise), resized bilinearly to `baseSize` when
    // that is another size.
    cv::Mat rotatedAt(int index) const;

    // Forgets every score, so that the record holds no angle.
    void clearScores();
};

// What a rotation search returns: the picture turned by the best angle, of the
// base picture's size (empty when nothing was searched), and that angle in
// degrees (-DBL_MAX when nothing was searched).
struct AngleSearchOutcome
{
    cv::Mat rotated;
    double angle = 0.0;
    int evaluatedAngles = 0; // how many angles were scored, over all levels
};

// |a - b| folded onto 0..180 degrees: 360 - d when d > 180.
float foldedDifference(float a, float b);

// The folded difference of a and b after both are brought into [0, 360).
float circularDifference(float a, float b);
