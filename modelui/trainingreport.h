#pragma once

#include <QImage>
#include <QString>

// What a training run tells the one who started it while it works, and what it asks. Called on
// the run's thread: an implementation hands everything visible to the GUI thread.
class TrainingReport
{
public:
    virtual ~TrainingReport() = default;

    // One request of the progress protocol: `op` is a hxModelUi::ProgressOp.
    virtual void progress(const QString &title, const QString &text, int size, int op) = 0;
    // The model `name` has finished training: its live model holds the new state.
    virtual void modelTrained(const QString &name) = 0;
    // The ring mask of a model the retrain-all run has finished, as an 8-bit grey picture.
    virtual void maskOfTrainedModel(const QImage &mask) = 0;
    // The display picture of the model `name` was written; its stored path is to become
    // `storedPath` (relative, as the table keeps it).
    virtual void displayPictureWritten(const QString &name, const QString &storedPath) = 0;
    // Whether the run is to end at its next check.
    virtual bool stopRequested() const = 0;
    // Seconds since the run was started.
    virtual double elapsedSeconds() const = 0;
};
