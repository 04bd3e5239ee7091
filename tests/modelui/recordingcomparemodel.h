#pragma once

#include "imagecomparemodel.h"

#include <opencv2/core.hpp>

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A comparison model that records the training calls made on it, instead of training, and scores
// a foreign picture by a table. Pictures are told apart by their grey level: the fixture gives
// every model flat pictures of its own level. Its detached copy records into the same journal
// under the owner's name followed by "*", so a test sees which calls reached the copy and which
// the model in use.
class RecordingCompareModel : public ImageCompareModel
{
public:
    struct Journal
    {
        mutable QMutex lock;
        QStringList calls;
        // Model name of each grey level, and the distance testSample gives a picture of that level.
        QMap<int, QString> modelOfGrey;
        QMap<int, double> scoreOfGrey;
        // Runs after each call is recorded, on the calling thread (a test can hold a run there).
        std::function<void(const QString &call)> afterCall;

        QStringList recorded() const;
        // The calls recorded by `owner` (the copy's owner ends with "*"), without the owner.
        QStringList callsOf(const QString &owner) const;
    };

    RecordingCompareModel(std::shared_ptr<Journal> journal, QString owner);

    std::unique_ptr<ImageCompareModel> detachedCopy() const override;
    void train(const std::vector<cv::Mat> &samples) override;
    double testSample(const cv::Mat &picture) override;
    void retrainWeight(const std::vector<cv::Mat> &falseSamples) override;
    void computeTrueSampleDis(const std::vector<cv::Mat> &samples) override;
    void setEnableCache(bool enable) override;
    // Records, then sets the threshold to kTrainedThreshold, so a model that took over a finished
    // copy shows it.
    void computeDisThre(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                        double refB) override;
    void setName(std::string newName) override;
    // Records the file's name, then saves for real.
    bool save(std::string path) override;
    // An 8 x 8 mask of 255.
    cv::Mat getMaskImage() const override;

    static constexpr double kTrainedThreshold = 0.5;

private:
    void record(const QString &call) const;
    QString modelsOf(const std::vector<cv::Mat> &pictures) const;

    std::shared_ptr<Journal> m_journal;
    QString m_owner;
};
