#pragma once

#include "anglesearchresult.h"
#include "comparepart.h"

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

struct RingBase;

// One exhaustive rotation search: a picture turned by every whole degree from 0 to 360 and
// scored against a ring base, as ImageCompareModel::searchAllAngles scores the part whose float
// ring mask and base picture the ring base holds.
struct ExhaustiveSearch
{
    cv::Mat picture; // CV_32FC1 of the ring's size
    const RingBase *ring = nullptr;
    ComparePart part = ComparePart::Outer;
    AngleSearchResult record; // its scores once searched; none when the picture does not fit the ring
};

// Every search in parallel on the engine pool through the ring kernel, a few angles of one search
// per task, turned and then scored side by side; bit for bit the plain search's scores.
// whenSearched(i) runs on the pool as soon as search i's scores are in (it reads search i only
// and must not throw). A search whose picture does not fit its ring is left unsearched.
// Exceptions pass to the caller.
void searchExhaustively(std::vector<ExhaustiveSearch> &searches,
                        const std::function<void(size_t)> &whenSearched = std::function<void(size_t)>());
