#pragma once

#include "anglesearchresult.h"
#include "comparepart.h"
#include "icomparemodel.h"

#include <opencv2/core.hpp>

#include <cfloat>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MultiScaleImageCompareModel;

// The trained description of one hub model: an outer half for the whole wheel
// and an inner half for the hub centre, each with a base picture to turn new
// pictures against, a compare base, a weight map and a ring mask; beside them
// the spoke count, the distance statistics and the threshold, and the model file.
//
// Every public operation takes the model's own lock, so one model is used by one
// thread at a time while different models may work at once. The angles of a
// rotation search run on OpenCV's thread pool under the searching thread's lock.
class ImageCompareModel : public ICompareModel
{
public:
    // An untrained model holding the defaults; nothing is read.
    ImageCompareModel();
    ~ImageCompareModel() override;

    ImageCompareModel(const ImageCompareModel &) = delete;
    ImageCompareModel &operator=(const ImageCompareModel &) = delete;

    // Not built yet: compare returns DBL_MAX (a rejection), train,
    // retrainWeight, computeTrueSampleDis and computeDisThre change nothing,
    // testSample returns DBL_MAX.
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
    double testSample(const cv::Mat &picture) override;
    void retrainWeight(const std::vector<cv::Mat> &falseSamples) override;
    void computeTrueSampleDis(const std::vector<cv::Mat> &samples) override;
    void computeDisThre(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                        double refB) override;
    cv::Mat getMaskImage() const override;
    void setMaskImage(cv::Mat mask) override;
    cv::Mat getMaskWeight() const override;
    void setMaskWeight(cv::Mat mask) override;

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

    // A diagnostic dump of the main fields to standard output.
    void printModel() const;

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
    // the distance cache.
    void dropDerivedState();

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
};
