#pragma once

#include "anglesearchresult.h"
#include "comparedetail.h"
#include "comparepart.h"
#include "comparisonstate.h"
#include "icomparemodel.h"
#include "modelfilecontents.h"
#include "trainingcourse.h"

#include <opencv2/core.hpp>

#include <cfloat>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MultiScaleImageCompareModel;
struct CompareRequest;
struct RingSearchData;
class QString;
struct DetectedCircle;

// The trained description of one hub model: an outer half for the whole wheel
// and an inner half for the hub centre, each with a base picture to turn new
// pictures against, a compare base, a weight map and a ring mask; beside them
// the spoke count, the distance statistics and the threshold, and the model file.
//
// Every public operation takes the model's own lock, so one model is used by one
// thread at a time while different models may work at once. The angles of a
// rotation search run on OpenCV's thread pool under the searching thread's lock;
// the pictures of a training or calibration pass run on the engine pool under
// the calling thread's lock, their tasks reading a snapshot of the state only.
class ImageCompareModel : public ICompareModel
{
public:
    // An untrained model holding the defaults; nothing is read.
    ImageCompareModel();
    ~ImageCompareModel() override;

    ImageCompareModel(const ImageCompareModel &) = delete;
    ImageCompareModel &operator=(const ImageCompareModel &) = delete;

    // compareInDetail(...).distance.
    double compare(cv::Mat picture, cv::Mat *aligned, int levels, bool checkSize, int usePenalty, double refA,
                   double refB) override;
    cv::Mat getBaseImage() const override;
    void setEnableCache(bool enable) override;
    double getDisThre() const override;
    void setDisThre(double threshold) override;
    // alignBaseImage to dir + "/base.png" and weightMat to dir + "/weight.png",
    // saturated to 8 bits. Failures are logged, not reported.
    void saveImages(std::string dir) const override;
    // Writes every stored field as a FileStorage file (format from the file
    // name's extension, YAML for .yml) all or nothing; false (logged) when the
    // file cannot be written. Sets the file path on success. An untrained model
    // saves its defaults and empty pictures.
    bool save(std::string path) override;
    // Reads a file written by save. Pictures missing from the file become empty
    // and a missing matchValScale becomes 1.0; other missing keys keep their
    // values; trainDis is not read. Afterwards the ring masks are rebuilt, the
    // per-level copies and the distance cache are dropped and the file path is
    // set. False (logged, the model unchanged) when the file does not open, does
    // not parse, or holds a value of the wrong kind or a picture that a model
    // cannot hold: non-empty pictures must be CV_32FC1, outer pictures of one
    // square side that is a multiple of 4, inner pictures 76 x 76.
    bool load(std::string path) override;
    // load in two steps, so that many files can be read at once: readModelFile
    // reads the file with this model's values standing in for the keys it lacks,
    // changing and logging nothing (any thread); adoptModelFile then takes over
    // what was read as load does, or logs why the file does not load and returns
    // false. Meant for contents read of this model in its present state.
    ModelFileContents readModelFile(const std::string &path) const;
    bool adoptModelFile(const ModelFileContents &contents);
    // Trains the model from pictures of its own hub: base pictures, compare
    // bases, weights and ring masks of both halves, averageDiameter (the outer
    // side, taken from the first usable picture's width), insideCircleNum and,
    // while it is below 1, repeatNum. The threshold and the distance statistics
    // stay as they were. Pictures are 8-bit grey (colour is converted); empty,
    // 16-bit or float pictures and pictures without room for the centred
    // 220 x 220 hub crop are skipped and logged. When no picture is usable or a
    // step fails (a picture without contrast, an OpenCV error) the failure is
    // logged and the model keeps its previous state.
    void train(const std::vector<cv::Mat> &samples) override;
    int getRepeatNum() const override;
    void setRepeatNum(int count) override;
    std::string getName() const override;
    void setName(std::string newName) override;
    double getTrueSampleDisStddev() const override;
    double getTrueSampleDisMean() const override;
    double getTrueSampleDisMin() const override;
    double getTrueSampleDisMax() const override;
    double getInsideCircleNum() const override;
    double getFalseSampleMinDis() const override;
    double getAverageDiameter() const override;
    // estimateSpokeCount of the picture; -1 (logged) for a picture it cannot take.
    int estimateRepeatNum(const cv::Mat &picture) override;
    // 0 when alignBaseImage or weightMat is empty; otherwise estimateRepeatNum of
    // their element-wise product.
    int estimateBaseRepeatNum() override;
    // Sets disThre to DBL_MAX, then compare with 3 levels, no size check and no
    // penalty; DBL_MAX for an empty or rejected picture (an empty picture leaves
    // disThre as it was).
    double testSample(const cv::Mat &picture) override;
    // Lowers the outer weights where the foreign pictures, each turned to its
    // best exhaustive angle and normalised, come within 0.5 grey levels of the
    // compare base. Drops the per-level copies and the cache. An empty list, an
    // untrained model or a failure (logged) leaves the weights as they were;
    // pictures that cannot be compared are skipped and logged.
    void retrainWeight(const std::vector<cv::Mat> &falseSamples) override;
    // Sets disThre to DBL_MAX and keeps the statistics of the own pictures'
    // distances (compare, 1 level, no size check, no penalty). Rejected pictures
    // are left out and logged; with none accepted (or an empty list) the
    // statistics return to those of an uncalibrated model.
    void computeTrueSampleDis(const std::vector<cv::Mat> &samples) override;
    // Sets disThre between the own distances and the smallest foreign distance
    // (compare, 3 levels, no size check, penalty on with refA and refB; a rejected
    // picture counts as DBL_MAX), which becomes falseSampleMinDis and *minDisOut.
    // disThre stays DBL_MAX, with a line on standard output, when the two overlap,
    // and (logged) when the model has no own-picture statistics. An empty list
    // changes nothing. Empties the distance cache and switches it off.
    void computeDisThre(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                        double refB) override;

    // Training and the calibration operations on a chosen course; train and the
    // four above take the pool course. Both courses give every picture, weight,
    // distance and statistic alike, bit for bit, and leave the model alike. A
    // model of a derived kind runs its interface operations instead (its own, or
    // those above on the plain course): it may train or compare otherwise.
    void train(const std::vector<cv::Mat> &samples, TrainingCourse course);
    // testSample of each picture, in list order.
    std::vector<double> testSamples(const std::vector<cv::Mat> &pictures, TrainingCourse course);
    void retrainWeight(const std::vector<cv::Mat> &falseSamples, TrainingCourse course);
    void computeTrueSampleDis(const std::vector<cv::Mat> &samples, TrainingCourse course);
    void computeDisThre(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA, double refB,
                        TrainingCourse course);
    cv::Mat getMaskImage() const override;
    void setMaskImage(cv::Mat mask) override;
    cv::Mat getMaskWeight() const override;
    void setMaskWeight(cv::Mat mask) override;

    // The comparison of `picture` (8-bit grey; colour is converted to grey) with
    // the trained model: both halves, the whole wheel and its centred 220 x 220
    // hub crop, turned to their best angles (the outer half over `levels`
    // levels, the inner half exhaustively), normalised, matched per degree to
    // the compare bases and measured under the weights, combined as 0.6 x outer
    // + 0.4 x inner. usePenalty 1 multiplies the outer distance by the diameter
    // penalty with refA and refB. Rejected (distance DBL_MAX, logged when the
    // cause is not the picture's content): an untrained model, an empty, 16-bit
    // or float picture, a side below 222 pixels, with checkSize a prepared outer
    // side more than 15 pixels from the model's, no angle found, a picture or
    // difference without spread (constant, black), a distance that is not
    // finite, and a distance above disThre. With the cache on, an accepted
    // distance is kept for the picture's pixel buffer and served again.
    // aligned (may be null) receives the compared outer picture (CV_32F).
    CompareDetail compareInDetail(const cv::Mat &picture, cv::Mat *aligned, int levels, bool checkSize,
                                  int usePenalty, double refA, double refB);

    // Lowers `weights` (CV_32F, changed in place) where the aligned foreign
    // picture comes within 0.5 of `compareBase` without matching it exactly:
    // the differences H below 0.5 (others 0) are scaled to 0..1 over the map
    // (a map of one value keeps it), and each weight where H is not 0 is
    // multiplied by 1 - (H - 1)^2.
    static void attenuateWeights(const cv::Mat &aligned, const cv::Mat &compareBase, cv::Mat &weights);
    // The two steps of attenuateWeights: the map H, and the weights lowered by it.
    static cv::Mat attenuationMap(const cv::Mat &aligned, const cv::Mat &compareBase);
    static void applyAttenuation(const cv::Mat &attenuation, cv::Mat &weights);

    // The comparison's steps on the model's current state (ComparisonState):
    // the diameter penalty of an outer distance, the distance of one half and
    // the scaled norm of a difference picture.
    double penalty(double x, int averageDiameter, int rows, double refA, double refB) const;
    double partDistance(const cv::Mat &picture, const cv::Mat &compareBase, const cv::Mat &weights, int usePenalty,
                        int rows, double refA, double refB, ComparePart part) const;
    // partDistance without the diameter penalty.
    double partDistanceNoPenalty(const cv::Mat &picture, const cv::Mat &compareBase, const cv::Mat &weights,
                                 ComparePart part) const;
    double differenceNorm(const cv::Mat &difference) const;

    // What batched recognition takes of the model for one frame: its state, its
    // ring-ordered search data and the generation of that state.
    struct Snapshot
    {
        ComparisonState state;
        std::shared_ptr<const RingSearchData> search;
        uint64_t generation = 0;
    };
    enum class SnapshotStatus {
        Taken, // `snapshot` holds the model for the frame
        Busy, // another thread holds the model's lock
        Plain, // the model is compared on its own: it caches the frame's distance, is not trained,
               // or its rings are not ones the ring kernel stands in for
    };
    // For batched recognition, never from a pool task: takes the lock only when
    // it is free, then builds the per-level copies and the ring-ordered search
    // data when missing and fills `snapshot`.
    SnapshotStatus takeSnapshot(const cv::Mat &frame, Snapshot &snapshot);
    // For batched recognition, never from a pool task: when the lock is free and
    // the state is still that of `snapshot`, keeps an accepted `distance` of
    // `frame` in the cache as compare does and returns true; otherwise false,
    // and the frame is to be compared on the plain path.
    bool adoptSnapshotResult(const cv::Mat &frame, const Snapshot &snapshot, double distance);

    // Accessors beside the interface; pictures share pixels with the fields.
    float getInsideRadius() const;
    cv::Mat getInsideBaseImage() const;
    cv::Mat getInsideWeightImage() const;
    cv::Mat getInsideMaskImage() const;
    cv::Mat getInsideMaskWeight() const;
    double getMatchValScale() const;
    int getTargetMeanVal() const;
    int getTargetStddevVal() const;
    cv::Mat getWeightMat() const;
    std::string getFilePath() const;
    void setBaseImage(cv::Mat image);
    void setWeightMat(cv::Mat weights);
    void setFalseSampleMinDis(double distance);
    void setFilePath(std::string path);

    // Rebuilds both halves' ring masks from their base pictures' sizes (empty
    // for an empty base): 255 (8-bit) or 1 (float) between trunc(rows x 0.178)
    // and trunc(rows x 0.425) about (cols / 2, rows / 2).
    void buildMasks();
    // The same for the outer half only.
    void buildOuterMasks();

    // Takes over another model's trained state: deep copies of both base
    // pictures and both weight maps, the normalisation targets, matchValScale,
    // name, own-sample statistics, averageDiameter, insideRadius and
    // insideCircleNum. Compare bases, ring masks, repeatNum, disThre,
    // falseSampleMinDis, grayLimit and trainDis stay as they were.
    void copyFrom(const ImageCompareModel &other);

    // A new model of this model's own kind that holds its whole state (see
    // assignFrom): what a training works on apart from the model in use. A
    // derived kind returns a copy of its own kind.
    virtual std::unique_ptr<ImageCompareModel> detachedCopy() const;
    // Takes over every stored field of `other`, pictures as deep copies: the
    // trained pictures and masks of both halves, the normalisation targets,
    // grey limit, spoke count, threshold, name, sizes, penalty references,
    // own- and foreign-sample statistics and the cache switch; the file path
    // stays. A state change: a new generation, and the per-level copies, the
    // ring-ordered search data and the distance cache are dropped. Under both
    // models' locks, so a comparison sees the old state or the new one.
    void assignFrom(const ImageCompareModel &other);

    // A new model holding copyFrom of this one with the outer base picture and
    // weight map resized by `factor` (bicubic) and the outer masks rebuilt for
    // that size; the inner half stays at full size.
    std::unique_ptr<ImageCompareModel> scaledCopy(float factor) const;

    // (Re)builds the per-level copies of this model for the coarse-to-fine
    // search from its current state: full, half and quarter size.
    void buildMultiScale();

    // Turns `picture` to the angle at which it best matches the part's base
    // picture. levels < 2: every angle startAngle + i x step below endAngle.
    // levels >= 2: the coarse-to-fine search over three levels of the outer half
    // at 1-degree steps (part and step are not used), building the per-level
    // copies first when they are missing. Returns the picture turned bilinearly
    // by the best (lowest-scoring, first on a tie) angle, of the base picture's
    // size, and that angle in degrees; an empty picture and -DBL_MAX when no
    // angle was searched (empty picture, interval shorter than a step, or no
    // spoke period at any level of the coarse-to-fine search).
    // picture: CV_32FC1. Throws cv::Exception when the part is untrained.
    AngleSearchOutcome searchAngle(const cv::Mat &picture, int levels, float step, float startAngle, float endAngle,
                                   ComparePart part);

    // The single-level search into `result`: a deep copy of the picture, its
    // centre (cols / 2, rows / 2) rounded, (endAngle - startAngle) / step angles
    // (truncated) scored on OpenCV's thread pool by the L2 norm of (turned
    // picture - base picture) under the part's float ring mask. An empty picture
    // leaves `result` as it was; step <= 0 scores no angle.
    void searchAllAngles(const cv::Mat &picture, AngleSearchResult &result, float step, float startAngle,
                         float endAngle, ComparePart part);

    // Searches each range [start, end) at `step` (outer half), writes its scores
    // into row i of `scores` (CV_32F, one row per range, as wide as the first
    // range) and leaves in `result` the search of the range whose lowest score is
    // smallest (the earlier on a tie). No ranges: nothing happens. Returns the
    // number of angles scored.
    int refineRanges(const cv::Mat &picture, AngleSearchResult &result, const std::vector<cv::Range> &ranges,
                     float step, cv::Mat &scores);

    // Searches each range [start, end) at `step` with searchAllAngles of the part and
    // leaves in `result` the search whose lowest score is smallest (the earlier range on
    // a tie). Ranges without an angle take no part; with none searched `result` is left
    // as it was.
    void searchRanges(const cv::Mat &picture, AngleSearchResult &result, const std::vector<cv::Range> &ranges,
                      float step, ComparePart part);

    // The distance of two pictures (CV_32FC1) of this model's hub: each turned to the
    // outer base picture by an exhaustive search (1-degree steps over the whole circle),
    // then the scaled L2 norm of (first - second) x weightMat. alignedFirst and
    // alignedSecond (may be null) receive the turned pictures. -1.0 when the pictures
    // differ in size and the first also differs from the outer base picture. Throws
    // cv::Exception when the outer half is untrained or a picture is empty.
    double pairDistance(const cv::Mat &first, const cv::Mat &second, cv::Mat *alignedFirst = nullptr,
                        cv::Mat *alignedSecond = nullptr);

    // A diagnostic dump of the main fields to standard output.
    void printModel() const;

protected:
    // The circles that training counts in one hub-centre crop (CV_8UC1,
    // 220 x 220): those of the circle detector.
    virtual std::vector<DetectedCircle> hubCentreCircles(const cv::Mat &crop) const;

private:
    friend class ImageCompareModelInvoker;

    // A picture's distance kept with a header of the picture, so its buffer
    // (the key) stays alive while the entry exists.
    struct CachedDistance
    {
        cv::Mat picture;
        double distance;
    };

    // The kernel of a search: scores one angle index of `result`. Runs on
    // OpenCV's worker threads while the searching thread holds the lock, so it
    // takes none and only reads the model.
    void evaluateAngle(int index, AngleSearchResult &result) const;

    // The part's base picture and float ring mask.
    const cv::Mat &basePicture(ComparePart part) const;
    const cv::Mat &floatRingMask(ComparePart part) const;

    // Forgets what was derived from the trained state: the per-level copies and
    // the distance cache; a state change.
    void dropDerivedState();
    // Every change of what a comparison reads or caches: a new generation, and
    // the ring-ordered search data is dropped.
    void stateChanged();

    // The fields a comparison reads, as they are now.
    ComparisonState comparisonState() const;
    // The cached comparison of `picture`'s pixel buffer, when the cache is on and holds it.
    bool cachedDetail(const cv::Mat &picture, CompareDetail &detail) const;
    // Keeps an accepted distance of `picture` when the cache is on; more than
    // 100 entries empty it.
    void rememberDistance(const cv::Mat &picture, double distance);

    // train on a course this kind may take.
    void trainOnCourse(const std::vector<cv::Mat> &samples, TrainingCourse course);
    // Training steps from the resized pictures on, into this model; `outer`
    // holds the usable grey samples and `inner` their hub-centre crops. False
    // with the reason in `why`.
    bool trainFromPictures(const std::vector<cv::Mat> &outer, const std::vector<cv::Mat> &inner, QString &why,
                           TrainingCourse course);
    // The exhaustive searches that turn each normalised sample half (outer
    // pictures of the outer base's side, inner of the inner one's) to the base
    // pictures, in sample order.
    void alignSamples(const std::vector<cv::Mat> &outer, const std::vector<cv::Mat> &inner, TrainingCourse course,
                      std::vector<AngleSearchOutcome> &outerTurns, std::vector<AngleSearchOutcome> &innerTurns);
    // Takes over the trained state of `fresh`.
    void adoptTrainedState(ImageCompareModel &fresh);
    bool computeFinalWeight(const std::vector<cv::Mat> &outerSources, const std::vector<cv::Mat> &innerSources,
                            const std::vector<double> &outerAngles, const std::vector<double> &innerAngles);
    void accumulateDiff(const cv::Mat &outerPicture, const cv::Mat &outerBase, const cv::Mat &innerPicture,
                        const cv::Mat &innerBase);
    void applyDiffToWeight(const cv::Mat &outerDiff, double outerScale, const cv::Mat &innerDiff, double innerScale);
    // Negative pixels of the inner compare base become 0, as every comparison needs them.
    void clampInnerCompareBase();

    // compareInDetail of a grey picture that passed the cache, without the threshold.
    CompareDetail measure(const ComparisonState &state, const cv::Mat &grey, cv::Mat *aligned, int levels,
                          bool checkSize, int usePenalty, double refA, double refB);
    // The ring-ordered search data of `state`, this model's current one, built with
    // the per-level copies when missing; null when the ring kernel cannot stand in.
    std::shared_ptr<const RingSearchData> currentRingSearch(const ComparisonState &state);

    // Whether this is a model of exactly this kind, which the pool course serves.
    bool ownKind() const;
    // The calibration operations on a course this kind may take.
    void calibrateWeights(const std::vector<cv::Mat> &falseSamples, TrainingCourse course);
    void keepOwnDistances(const std::vector<cv::Mat> &samples, TrainingCourse course);
    void setThreshold(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA, double refB,
                      TrainingCourse course);
    // compare of each picture with `request`, as one comparison after another:
    // the cache serves and keeps distances in list order.
    std::vector<double> compareEach(const std::vector<cv::Mat> &pictures, const CompareRequest &request,
                                    TrainingCourse course);
    std::vector<double> compareEachOnPool(const std::vector<cv::Mat> &pictures, const CompareRequest &request);

    // One foreign picture of retrainWeight (8-bit grey, any size) into `weights`;
    // false when it cannot be compared.
    bool retrainOneSample(const cv::Mat &picture, cv::Mat &weights);
    // What one foreign picture does to the weights: its attenuation map, or why none.
    struct ForeignAttenuation
    {
        bool decided = false;
        cv::Mat map; // empty: the picture has no contrast and is skipped
        std::exception_ptr error; // an error that ends the retraining
    };
    // The attenuation of every foreign picture (resized to one side), in parallel.
    std::vector<ForeignAttenuation> attenuationsOnPool(const std::vector<cv::Mat> &resized);
    // The steps of retrainOneSample. A foreign picture at the outer side and its
    // normalised copy that the search turns; false without contrast.
    static bool foreignSearchPicture(const ComparisonState &state, const cv::Mat &picture, cv::Mat &sample,
                                     cv::Mat &normalised);
    // The attenuation map of `sample` turned by `angle`; empty without contrast.
    // half (may be null): the outer half of the state's finish plan.
    static cv::Mat foreignAttenuation(const ComparisonState &state, const cv::Mat &sample, double angle,
                                      const FinishPlan::Half *half = nullptr);

    std::lock_guard<std::recursive_mutex> locked() const { return std::lock_guard<std::recursive_mutex>(modelLock); }

    mutable std::recursive_mutex modelLock;

    double matchValScale = 1.0;
    int targetMeanVal = 127;
    int targetStddevVal = 50;
    int grayLimit = 256;
    int repeatNum = 0;
    cv::Mat alignBaseImage;
    cv::Mat compareBaseImage;
    cv::Mat weightMat;
    cv::Mat maskWeight;
    cv::Mat maskImage;
    cv::Mat trainDis;
    cv::Mat retrainWeightMat;
    cv::Mat finalWeightMat;
    cv::Mat insideFinalWeightMat;
    cv::Mat innerTempl;
    double disThre = DBL_MAX;
    std::string name = "unnamed";
    int averageDiameter = 0;
    int penaltyRefA = 0;
    int penaltyRefB = 0;
    cv::Mat insideBaseimage;
    cv::Mat insideCompareBaseImage;
    cv::Mat insideWeightimage;
    cv::Mat insideMaskWeight;
    cv::Mat insideMaskImage;
    float insideRadius = std::numeric_limits<float>::infinity();
    double insideCircleNum = 0.0;
    double trueSampleDisStddev = -1.0;
    double trueSampleDisMean = -1.0;
    double trueSampleDisMax = DBL_MIN;
    double trueSampleDisMin = DBL_MAX;
    double falseSampleMinDis = -1.0;
    std::string filePath;
    std::unique_ptr<MultiScaleImageCompareModel> multiScaleModel;
    bool isEnableCache = false;
    std::map<const uchar *, CachedDistance> disCache;
    uint64_t stateGeneration = 0;
    std::shared_ptr<const RingSearchData> ringSearch;
};
