#pragma once

#include <QString>

#include <memory>

class ICompareModel;
class ImageCompareModel;

// One model's training apart from the model in use: the training calls work on a copy of the
// model's comparison model, which saves into the model file's temporary neighbour
// ("model.yml.tmp"); finish() hands both over: the temporary file replaces the model file and the
// live comparison model takes the copy's whole state in place, under its own lock (other modules
// keep its address). Destroyed unfinished, it discards the copy and the temporary file, so
// detection never meets a half-trained model and the model file never holds one. Any one thread.
class TrainingCopy
{
public:
    // live: the model's comparison model; modelFile: its model file. Without a copy (live is not
    // a model the engine can copy) isValid() is false and nothing else may be called.
    TrainingCopy(ICompareModel &live, const QString &modelFile);
    ~TrainingCopy();
    TrainingCopy(const TrainingCopy &) = delete;
    TrainingCopy &operator=(const TrainingCopy &) = delete;

    bool isValid() const;
    // The copy the training works on.
    ICompareModel &model();
    // Saves the copy into the temporary file. False, with *why (may be null) saying why, when it
    // cannot be written.
    bool save(QString *why);
    // The last save replaces the model file, then the live model takes the copy's state. False,
    // with *why saying why and the live model and its file as they were, when nothing was saved or
    // the file cannot be replaced.
    bool finish(QString *why);

private:
    ImageCompareModel *m_live;
    std::unique_ptr<ImageCompareModel> m_copy;
    QString m_modelFile;
    QString m_temporaryFile;
    bool m_saved = false;
};
