#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// The comparison model of one hub model as other modules see it. Objects are
// handed to other modules by address and called through this table, so the
// operations keep exactly this order and these argument types. Distances are
// doubles; DBL_MAX is the distance of a rejected picture.
class ICompareModel
{
public:
    virtual ~ICompareModel() = default;

    // Distance of a grey hub picture to the trained model at its best rotation;
    // DBL_MAX when the picture is rejected. aligned (may be null) receives the
    // compared outer picture; levels: 1 exhaustive, 2 or more coarse to fine.
    virtual double compare(cv::Mat picture, cv::Mat *aligned, int levels, bool checkSize, int usePenalty,
                           double refA, double refB) = 0;
    // The outer base picture (shares pixels); empty while the model is untrained.
    virtual cv::Mat getBaseImage() const = 0;
    virtual void setEnableCache(bool enable) = 0;
    // Distance above which a comparison rejects the picture.
    virtual double getDisThre() const = 0;
    virtual void setDisThre(double threshold) = 0;
    // Writes base.png and weight.png into the folder `dir` for a look by eye.
    virtual void saveImages(std::string dir) const = 0;
    // Writes the model file; false when it cannot be written.
    virtual bool save(std::string path) = 0;
    // Reads a model file; false when it cannot be read or holds unusable data.
    virtual bool load(std::string path) = 0;
    // Trains the model from grey pictures of its own hub.
    virtual void train(const std::vector<cv::Mat> &samples) = 0;
    // Spoke count of the hub; below 1 means not set.
    virtual int getRepeatNum() const = 0;
    virtual void setRepeatNum(int count) = 0;
    virtual std::string getName() const = 0;
    virtual void setName(std::string name) = 0;
    // Statistics of the distances of the model's own pictures.
    virtual double getTrueSampleDisStddev() const = 0;
    virtual double getTrueSampleDisMean() const = 0;
    virtual double getTrueSampleDisMin() const = 0;
    virtual double getTrueSampleDisMax() const = 0;
    // Mean number of small circles in the hub centre of the training pictures.
    virtual double getInsideCircleNum() const = 0;
    // Smallest distance of a foreign picture; -1.0 while not computed.
    virtual double getFalseSampleMinDis() const = 0;
    // Side in pixels of the outer base picture; 0 while untrained.
    virtual double getAverageDiameter() const = 0;
    // Spoke count 4..24 of a grey hub picture; -1 when no count fits, -2 when several do.
    virtual int estimateRepeatNum(const cv::Mat &picture) = 0;
    // Spoke count of the trained base picture under its weights; 0 while untrained.
    virtual int estimateBaseRepeatNum() = 0;
    // Distance of one foreign picture with the threshold lifted (set to DBL_MAX).
    virtual double testSample(const cv::Mat &picture) = 0;
    // Lowers the weights where the foreign pictures resemble the model.
    virtual void retrainWeight(const std::vector<cv::Mat> &falseSamples) = 0;
    // Distance statistics of the model's own pictures.
    virtual void computeTrueSampleDis(const std::vector<cv::Mat> &samples) = 0;
    // Threshold between the own pictures' distances and the foreign ones'.
    virtual void computeDisThre(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                                double refB) = 0;
    // The outer ring mask, CV_8U 0 or 255 (shares pixels).
    virtual cv::Mat getMaskImage() const = 0;
    virtual void setMaskImage(cv::Mat mask) = 0;
    // The outer ring mask, CV_32F 0 or 1 (shares pixels).
    virtual cv::Mat getMaskWeight() const = 0;
    virtual void setMaskWeight(cv::Mat mask) = 0;
};
