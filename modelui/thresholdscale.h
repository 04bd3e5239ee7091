#pragma once

// The distance threshold of a comparison model on the model manager's slider: a percentage of the
// way from the largest distance of the model's own pictures (0, strict) to the smallest distance
// of a foreign picture (100, loose).
class ThresholdScale
{
public:
    // The percentage that shows `disThre` between trueMax and falseMin, truncated toward zero. A
    // threshold at the largest double stands for falseMin. 0 when falseMin lies below trueMax, when
    // the two are equal, or when the quotient is not a finite number; a quotient beyond the int
    // range is clamped to it. The slider clamps the result to 0..100, its label shows it as it is.
    static int percentage(double disThre, double falseMin, double trueMax);
    // Whether the slider can set a threshold: false while falseMin marks a model without foreign
    // distances (-1, or any value at or below -4.8366978272229995e-26).
    static bool adjustable(double falseMin);
    // The threshold a slider position stores: trueMax + position x (falseMin - trueMax) / 100,
    // in double precision.
    static double threshold(int position, double falseMin, double trueMax);
};
