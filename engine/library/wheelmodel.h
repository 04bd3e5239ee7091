#pragma once

#include "iwheelmodel.h"
#include "modelfilecontents.h"
#include "templateimageset.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class ICompareModel;

// One hub model of the library: its table values, its options of the options file, its
// detection count, its template pictures and its comparison model (both owned).
//
// Not locked: the library decides who may change an entry (see ModelManager). The
// comparison model and the picture set lock themselves. The fields the windows read while
// they paint (name, display picture path, sizes) are written on the GUI thread only; a
// training worker hands such a change to the GUI thread with a queued call.
class WheelModel : public IWheelModel
{
public:
    // An empty entry: no name, size 0, channel 0, addTrain on, detect off, count 0, no
    // display picture, an empty picture set and a new, untrained ImageCompareModel.
    WheelModel();
    ~WheelModel() override;
    WheelModel(const WheelModel &) = delete;
    WheelModel &operator=(const WheelModel &) = delete;

    QString getName() const override;
    void setName(const QString &name) override;
    int getCount() const override;
    int addCount(int n) override;
    void resetCount() override;
    double getDiameter() const override;
    void setDiameter(double diameter) override;
    int getChannel() const override;
    void setChannel(int channel) override;
    double getHeight() const override;
    void setHeight(double height) override;
    bool isDetect() const override;
    void setDetect(bool detect) override;
    void setRotate(int spokes) override;
    // The comparison model's spoke count; the kept copy when there is no comparison model.
    int getRotate() const override;
    QString getPicPath() const override;
    void setPicPath(const QString &path) override;
    ICompareModel *getCompareModel() const override;
    void setCompareModel(ICompareModel *model) override;
    TemplateImageSet *getTemplateSet() const override;
    bool addTemplates(const QString &root) override;
    bool reloadTemplates(const QString &root) override;
    // root: the library folder. Makes a new ImageCompareModel when the entry has none.
    // Loads root/template/<name>/model.yml when it is there and returns true. A file that
    // does not load is kept as model.yml.bad (logged) and the comparison model gets the
    // values of a new one (a failed load changes nothing, so it never holds a mix of old
    // and new values). Then the comparison model is trained on all template pictures
    // (no training without pictures, which leaves it untrained) and saved to model.yml;
    // returns whether that save succeeded. False without touching anything when the model has no folder (such
    // as "NG") or its name may not have its folder touched (logged).
    // Meant for the library's start-up: training replaces the comparison model's state
    // inside the same object, so holders of its address keep a valid one.
    bool loadCompareModel(const QString &root) override;
    // What start-up reads of the entry's files apart from the entry: its template
    // pictures and its model file.
    struct StoredFiles
    {
        // What loadCompareModel finds of the model file.
        struct ModelFile
        {
            bool exists = false;
            bool folderExists = false;
            // The file as read, when the comparison model is of the engine's own kind.
            std::optional<ModelFileContents> contents;
        };
        TemplateImageSet::Folder pictures;
        ModelFile modelFile;
    };
    // addTemplates and then loadCompareModel in two steps, so that many entries can
    // read at once: readStoredFiles reads the files, changing and logging nothing
    // (any thread; nothing for a name that may not touch its folder); takeStoredFiles
    // then does both with the files as they were read: the same pictures, state,
    // log lines, training and saving.
    StoredFiles readStoredFiles(const QString &root) const;
    bool takeStoredFiles(StoredFiles files, const QString &root);
    int modelState() const override;
    int templateCount() const override;
    bool isAddTrain() const override;
    void setAddTrain(bool addTrain) override;

    // Sets channel, detect and addTrain from the object under this model's name in the
    // options file's top-level object; keys missing there take their defaults (0, false,
    // true). A missing or empty object changes nothing.
    void readJson(const QJsonObject &options);
    // Replaces the object under this model's name by optionsObject().
    void writeJson(QJsonObject &options) const;
    // This model's options: exactly "channel", "detect" and "addTrain".
    QJsonObject optionsObject() const;

    // Sets the kept spoke count only, as a table row holds it; the comparison model
    // reads its own count from its model file.
    void setStoredRotate(int spokes);

private:
    StoredFiles::ModelFile readModelFile(const QString &root) const;
    bool takeModelFile(const StoredFiles::ModelFile &read, const QString &root);

    QString name;
    double height = 0.0;
    double diameter = 0.0;
    int channel = 0;
    int rotate = 0;
    bool addTrain = true;
    QString picPath;
    bool detect = false;
    int count = 0;
    std::unique_ptr<TemplateImageSet> templates;
    std::unique_ptr<ICompareModel> compareModel;
};
