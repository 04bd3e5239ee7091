#pragma once

#include "anglesearchresult.h"
#include "coarsetofinesearch.h"
#include "compareconstants.h"
#include "comparisonstate.h"
#include "imagecomparemodel.h"
#include "multiscaleimage.h"
#include "ringsearchdata.h"

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <vector>

// The models that prepare a frame alike, with that frame and its picture pyramid.
struct FrameGroup
{
    enum class Course {
        Searched, // the members are searched and finished in the batch
        Rejected, // the preparation rejected the frame: the members' distance is DBL_MAX
        Plain, // a level does not fit its ring: the members go the plain way
    };

    const RingSearchData *rings = nullptr; // the first member's
    const ComparisonState *state = nullptr; // the first member's
    PreparedFrame frame;
    MultiScaleImage pyramid;
    Course course = Course::Plain;

    bool searched() const { return course == Course::Searched; }

    // Prepares the grey picture (CV_8UC1) as the first member's comparison does,
    // builds its pyramid and sets the course: Rejected when the preparation
    // rejects the picture or raises an error (logged as the comparison logs it),
    // Plain when a picture does not fit its ring, else Searched. `rings` and
    // `state` must be set.
    void prepare(const cv::Mat &grey, bool checkSize);
};

// One model of a batched recognition and its two rotation searches.
struct BatchEntry
{
    static constexpr int kCoarsestLevel = CompareConstants::kSearchLevels - 1;

    size_t index = 0; // in the caller's list
    ImageCompareModel *model = nullptr;
    ImageCompareModel::Snapshot snapshot;
    size_t group = 0;
    CoarseToFineSearch outer{kCoarsestLevel, 0.0f, CompareConstants::kFullTurnDegrees};
    AngleSearchResult inner;
    std::vector<AngleSearchResult> levelRecords; // the intervals of the outer level being scored

    // The model's outer ring of the level its search is at.
    const RingBase &outerRing() const
    {
        return snapshot.search->outerLevels[static_cast<size_t>(outer.level())];
    }

    // Begins one record per interval of the outer search's current level, over
    // `picture` (the group's pyramid level), every score FLT_MAX.
    void beginOuterLevel(const cv::Mat &picture);

    // Begins the exhaustive search of the hub centre over `picture` (the group's
    // normalised hub crop).
    void beginInner(const cv::Mat &picture);

    // Hands the scored level records to the outer search, which moves to the
    // next finer level.
    void advanceOuter();
};

// How the searches of a batch are scored. Implementations read each entry's
// rings and the group's pictures, score every angle the searches ask for as
// the plain search scores it, advance each outer search level by level from
// the coarsest (beginOuterLevel, advanceOuter), and call `finish` once per
// searched entry as soon as its outer search has finished and its inner search
// is scored (on any thread; an entry's finish reads that entry only). Entries
// whose group is not searched are left alone. Exceptions pass to the caller.
class BatchSearch
{
public:
    virtual ~BatchSearch() = default;

    virtual void search(std::vector<BatchEntry> &entries, const std::vector<std::unique_ptr<FrameGroup>> &groups,
                        const std::function<void(BatchEntry &)> &finish) = 0;
};
