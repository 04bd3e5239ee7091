#pragma once

#include "trainingcourse.h"

#include <opencv2/core.hpp>

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

class ICompareModel;
class IWheelModel;
class ModelManager;
class TrainingCopy;
class TrainingReport;

// The model manager's two training runs over the library: train one model, and retrain every
// model. Their steps, the order of the calls on each comparison model and the choice of false
// samples are those stored model files and recognition results depend on. Each model trains on a
// TrainingCopy and takes the new state, with its model file, only when its training has ended; a
// run that is stopped leaves the model it was on as it was. A run reads the library from its own
// thread while the library is held (ModelManager::holdChanges), so no model goes away under it;
// everything visible leaves through the report. Each model's training and calibration passes run
// on the engine pool; the plain course, one picture after another, gives the same model files.
class ModelTrainer
{
    Q_DECLARE_TR_FUNCTIONS(ModelTrainer)

public:
    // library, report: not owned; they must outlive the trainer. appDir: the application directory.
    // course: how each model's training and calibration passes run their pictures.
    ModelTrainer(ModelManager &library, const QString &appDir, TrainingReport &report,
                 TrainingCourse course = TrainingCourse::Pool);

    // Trains the model `name` against the first pictures of the other models in training. True
    // when the run reached its end with the model trained and its final message sent; false when
    // it was stopped, the model has gone or has no pictures, or its training could not be stored
    // (reported).
    bool trainOne(const QString &name);
    // Retrains every model of the library in name order; models without pictures are skipped.
    // True when the run reached its end (its final message sent), false when it was stopped.
    bool retrainAll();

private:
    bool stopped() const;
    // Whether the model's training can be kept: its files lie inside the library and its
    // comparison model could be copied; reports why not.
    bool mayTrain(const TrainingCopy &copy, const QString &name, const QString &title);
    // testSample of each other model's first picture with the model in training, by name.
    QMap<QString, double> scoresOf(ICompareModel &trained, const QMap<QString, cv::Mat> &others) const;
    // The pictures of `names`' models, concatenated in that order.
    std::vector<cv::Mat> picturesOf(const QStringList &names) const;
    // Writes the model's display picture from its first template picture when it has none.
    void writeDisplayPicture(const IWheelModel &model, const cv::Mat &first, const QString &title);
    // Saves the training into its temporary file; reports a failure.
    bool saveTraining(TrainingCopy &copy, const QString &name, const QString &title);
    // Hands the finished training to the live model and its file; reports a failure.
    bool finishTraining(TrainingCopy &copy, const QString &name, const QString &title);
    // Logs `why` and tells the operator `text` in a message request.
    void reportFailure(const QString &title, const QString &text, const QString &why);

    ModelManager &m_library;
    QString m_appDir;
    TrainingReport &m_report;
    TrainingCourse m_course;
};
