/*
 * Keeps one rotation search as a grid of angles with a score each, and turns a grid index back
 * into degrees or into a picture. reset or beginInterval comes first, since they size the scores
 * that the searching code then fills in. bestIndex and bestAngle read those scores, while
 * rotatedAt needs only the held picture, centre and step. The two free functions measure how far
 * apart two angles lie on the circle.
 */
#include "anglesearchresult.h"

#include "compareconstants.h"

#include "planegeometry.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

void AngleSearchResult::reset(const cv::Mat &picture, cv::Point rotationCentre, double angleStep, int count)
{
    image = picture;
    startAngle = 0.0f;
    endAngle = CompareConstants::kFullTurnDegrees;
    scores.assign(static_cast<size_t>(std::max(count, 0)), FLT_MAX);
    centre = rotationCentre;
    step = angleStep;
}

cv::Point AngleSearchResult::rotationCentre(const cv::Mat &picture)
{
    const cv::Point2f middle(static_cast<float>(picture.cols / 2.0), static_cast<float>(picture.rows / 2.0));
    return cv::Point(cvRound(middle.x), cvRound(middle.y));
}

void AngleSearchResult::beginInterval(const cv::Mat &picture, float angleStep, float start, float end,
                                      ComparePart searchedPart, cv::Size partBaseSize)
{
    // Truncation drops a partial last step: 0 to 10 degrees at step 4 gives 2.5, so 2 angles, 0
    // and 4.
    const int count = angleStep > 0.0f ? static_cast<int>((end - start) / angleStep) : 0;
    reset(picture, rotationCentre(picture), angleStep, count);
    // reset writes the full turn into both bounds, so these follow it.
    startAngle = start;
    endAngle = end;
    part = searchedPart;
    baseSize = partBaseSize;
}

double AngleSearchResult::angleAt(int index) const
{
    return index * step + startAngle;
}

int AngleSearchResult::bestIndex() const
{
    if (scores.empty())
        return -1;
    return static_cast<int>(std::min_element(scores.begin(), scores.end()) - scores.begin());
}

double AngleSearchResult::bestAngle() const
{
    // Without this test index -1 would give startAngle - step, which looks like a real angle.
    return scores.empty() ? -DBL_MAX : angleAt(bestIndex());
}

cv::Mat AngleSearchResult::rotatedAt(int index) const
{
    const cv::Mat rotation = cv::getRotationMatrix2D(cv::Point2f(centre), angleAt(index), 1.0);
    cv::Mat rotated;
    cv::warpAffine(image, rotated, rotation, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    if (rotated.size() == baseSize)
        return rotated;
    cv::Mat resized;
    cv::resize(rotated, resized, baseSize, 0.0, 0.0, cv::INTER_LINEAR);
    return resized;
}

void AngleSearchResult::clearScores()
{
    scores.clear();
}

float foldedDifference(float a, float b)
{
    const float d = std::fabs(a - b);
    // 350 and 10 differ by 340, which folds to 20. Inputs more than 360 apart would fold below
    // zero, so they need circularDifference.
    return d > CompareConstants::kFullTurnDegrees / 2.0f ? CompareConstants::kFullTurnDegrees - d : d;
}

float circularDifference(float a, float b)
{
    const float na = static_cast<float>(TrelmoUtils::normalizeAngle(static_cast<double>(a)));
    const float nb = static_cast<float>(TrelmoUtils::normalizeAngle(static_cast<double>(b)));
    return foldedDifference(na, nb);
}
