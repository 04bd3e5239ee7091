#pragma once

#include "anglesearchresult.h"
#include "compareconstants.h"

class MultiScaleImage;

// The argument of one coarse-to-fine rotation search: the picture pyramid (not
// owned), the interval of the whole-circle searches, and the record in which the
// search leaves its last single-level search.
class AngleSearchContext
{
public:
    // pyramid: must outlive the context.
    explicit AngleSearchContext(const MultiScaleImage *pyramid);

    const MultiScaleImage *image() const { return m_image; }

    AngleSearchResult &result() { return m_result; }
    const AngleSearchResult &result() const { return m_result; }

    // Degrees; 0 and 360 by default.
    float startAngle() const { return m_startAngle; }
    float endAngle() const { return m_endAngle; }
    void setStartAngle(float degrees) { m_startAngle = degrees; }
    void setEndAngle(float degrees) { m_endAngle = degrees; }

    // Angles scored so far, over every level of the search.
    int evaluatedAngles() const { return m_evaluatedAngles; }
    void addEvaluatedAngles(int count) { m_evaluatedAngles += count; }

private:
    const MultiScaleImage *m_image;
    AngleSearchResult m_result;
    float m_startAngle = 0.0f;
    float m_endAngle = CompareConstants::kFullTurnDegrees;
    int m_evaluatedAngles = 0;
};
