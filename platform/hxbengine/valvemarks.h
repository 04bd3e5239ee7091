#pragma once

#include "valvelocator.h"

#include <opencv2/core.hpp>

// The positioning picture: a BGR copy of `picture` (8-bit grey, BGR or BGRA) with
// the wheel centre marked and, for a found valve, a ring round the hole, a cross on
// its centre and the line from the wheel centre to it; for a valve not found, the
// two edges of the ring that was searched. Lines grow with the picture (one pixel
// per 500 of its shorter side). An empty or unusable picture gives an empty matrix.
cv::Mat drawValveMarks(const cv::Mat &picture, const ValveLocation &location);
