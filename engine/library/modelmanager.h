#pragma once

#include <opencv2/core.hpp>

#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <memory>
#include <vector>

class ModelMgrDB;
class QThread;
class TemplateImageSet;
class WheelModel;

// The pictures and size of one model, as the training workers collect them.
struct ModelSamples
{
    double diameter = 0.0;
    double height = 0.0;
    std::vector<cv::Mat> images;
};

// The model library: every hub model (WheelModel) by name, its table, the options file
// "user/model.json" and the folders under "pattern" (template pictures and model files
// in "pattern/template/<name>", display pictures "pattern/Models/<name>.jpg").
//
// Threads: the map changes (addModel, renameModel, deleteModel, addModelByName) only on
// the thread that made the library and only while no hold is on (holdChanges); other
// threads read while they hold it. One lock guards the hold count and every map change, so
// a hold never starts in the middle of a change. updateModelInDB and the options file work
// from any thread. Every change of a model's folder or files is preceded by a check that
// the name may touch them.
class ModelManager
{
public:
    // appDir: the application directory, no trailing separator. Makes the folders
    // "pattern", "pattern/template" and "pattern/Models" (one level each) and prepares
    // the table "pattern/modelTemplate.db" without opening it.
    explicit ModelManager(const QString &appDir);
    // Closes the table and deletes every entry.
    virtual ~ModelManager();
    ModelManager(const ModelManager &) = delete;
    ModelManager &operator=(const ModelManager &) = delete;

    // How initModels reads the entries' files.
    enum class EntryLoading {
        // Every entry's template pictures and model file at once on the engine pool; then
        // each entry takes its files in key order.
        InParallel,
        // Each entry reads and takes its files in turn, in key order.
        OneByOne,
    };

    // Opens the table and loads every row as an entry; adds the entry "NG" (diameter 0,
    // height 0, detect on; no row, no folder) when no row has that name; reads the
    // options file; gives each entry its template pictures and its comparison model
    // (training and saving one whose model file is missing or does not load) and its
    // options. An entry whose stored name may not touch its folder keeps its place but
    // gets no pictures or model file (logged). When the table cannot be opened or read,
    // the library holds "NG" alone, refuses every change and returns false (logged).
    // Both ways of loading give the same library, log lines, trainings and files, all in
    // key order: reading logs nothing, each entry logs as it takes its files.
    bool initModels(EntryLoading loading = EntryLoading::InParallel);

    // The entry of that name; null when there is none.
    WheelModel *getModel(const QString &name) const;
    // A new default entry, not in the library; the caller owns it until addModel takes it.
    WheelModel *newModel() const;
    // Takes the entry into the library under its name and inserts its table row. False,
    // with the library unchanged and the entry still the caller's, for a null entry, a
    // name that isValidModelName refuses or that the library holds, a refused change (see
    // the class) or a failed insert. Makes no folder and writes no options.
    bool addModel(WheelModel *entry);
    // Gives the model newName: its folder and display picture (where they exist), its
    // options under newName (the object under oldName stays), its table row in one
    // update, its map key, name and picture path ("\pattern\Models\" + newName + ".jpg"),
    // then reloads its pictures from the new folder. False, with everything as it was,
    // when newName is refused by isValidModelName or held already, oldName is not held or
    // may not touch its folder, something is in the way at the new folder or picture, the
    // change is refused (see the class) or a step fails (earlier steps are undone).
    bool renameModel(const QString &oldName, const QString &newName);
    // Deletes the model's table row, its entry, its own folder with everything in it and
    // its display picture; "pattern/template" itself stays. A name not in the library
    // still loses its row, folder and picture. The options object stays. A name that may
    // not touch its folder loses only row and entry (logged). False, with nothing changed,
    // when the change is refused or the row cannot be deleted; false also when the
    // folder or picture could not be removed (logged).
    bool deleteModel(const QString &name);
    // Rewrites the table row of the entry from its values. Any thread. False when the
    // name is not in the library, the table is unusable or the update fails.
    bool updateModelInDB(const QString &name);
    // Writes the entry's options into the options file (other models' objects stay).
    // Any thread. False when the name is not in the library or the file cannot be written.
    bool saveModelParam(const QString &name);
    // Every entry's detection count to 0; true.
    bool resetCounts();
    // The table row of an entry: "model", "diameter", "hight", "picpath", "rotate".
    static QVariantMap toVariantMap(const WheelModel *entry);

    // The map itself, from name to entry (the library keeps ownership).
    QMap<QString, WheelModel *> *models();
    // Names in key order (case-sensitive QString order).
    QStringList modelNames() const;
    // Names, in key order, of the entries whose addTrain is on.
    QStringList trainedModelNames() const;
    // The entry's picture set; null when the name is not in the library.
    TemplateImageSet *templateSet(const QString &name) const;
    // The same, but null also when the entry's addTrain is off.
    TemplateImageSet *trainTemplateSet(const QString &name) const;

    // Every picture of every entry whose addTrain is on, by name.
    QMap<QString, std::vector<cv::Mat>> trainImagesByModel() const;
    // The first picture of every other entry (exact name comparison) whose addTrain is on
    // and that has a picture, by name.
    QMap<QString, cv::Mat> firstImagesExcept(const QString &name) const;
    // One record per given name, in the given order: its diameter and height (0 for a name
    // not in the library) and all its pictures when its addTrain is on.
    QVector<ModelSamples> samplesOf(const QStringList &names) const;

    // The entry's display picture path; empty when the name is not in the library.
    QString picPathOf(const QString &name) const;
    // Adds a new default entry named name, with its table row (see addModel).
    bool addModelByName(const QString &name);
    // Writes the options of every entry in one read and one write of the file.
    bool saveAllModelParams();
    QStringList undetectedModelNames() const;
    QStringList detectedModelNames() const;
    // detect of every entry; true.
    bool setDetectAll(bool detect);
    // Every entry's detect flag inverted; true.
    bool toggleDetectAll();
    // The entries whose detect is on, by name.
    QMap<QString, WheelModel *> detectedModels() const;
    // firstImagesExcept as a list in key order.
    std::vector<cv::Mat> firstImagesExceptList(const QString &name) const;
    // All pictures of every other entry whose addTrain is on, in key order.
    std::vector<cv::Mat> allImagesExcept(const QString &name) const;

    // While at least one hold is on, the map changes are refused (logged): the training
    // workers and detection hold the library so that no entry they use goes away. Holds
    // count; each holdChanges needs one releaseChanges, which may come from another thread.
    // holdChanges waits for a change that is running and returns when none can run. Any thread.
    void holdChanges();
    void releaseChanges();
    bool changesHeld() const;

private:
    // Whether a map change may run now; logs why not. Called with m_changeLock held.
    bool changeAllowed(const char *operation) const;
    QString optionsFile() const;
    // Reads the options file, lets `edit` change the object and writes it back, all
    // under the options lock. False when the write fails.
    template <typename Edit>
    bool editOptions(Edit edit);
    void addNoModelEntry();
    // Gives every entry its files and options.
    void loadEntries(const QJsonObject &options, EntryLoading loading);

    QMap<QString, WheelModel *> m_models;
    std::unique_ptr<ModelMgrDB> m_db;
    QString m_appDir;
    bool m_tableUsable = false;
    QThread *m_ownerThread;
    mutable QMutex m_changeLock;  // guards m_holds and every change of m_models
    int m_holds = 0;
    QMutex m_optionsLock;
};
