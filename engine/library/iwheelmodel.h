#pragma once

#include <QString>

class ICompareModel;
class TemplateImageSet;

// One entry of the model library as the rest of the station sees it: a hub model's
// name, size, options, detection count, display picture, template pictures and
// comparison model. Entries are handed to other modules by address and called through
// this table, so the operations keep exactly this order and these argument types.
class IWheelModel
{
public:
    virtual ~IWheelModel() = default;

    virtual QString getName() const = 0;
    // Changes the name only: the library's key, folders and table row keep the old one.
    virtual void setName(const QString &name) = 0;
    // Detections since start or the last reset; kept in memory only.
    virtual int getCount() const = 0;
    // Adds n to the count; returns the new count.
    virtual int addCount(int n) = 0;
    virtual void resetCount() = 0;
    // Hub diameter in millimetres.
    virtual double getDiameter() const = 0;
    virtual void setDiameter(double diameter) = 0;
    // The option "channel".
    virtual int getChannel() const = 0;
    virtual void setChannel(int channel) = 0;
    // Hub height (thickness) in millimetres.
    virtual double getHeight() const = 0;
    virtual void setHeight(double height) = 0;
    // The option "detect": the model's check mark in the model manager window.
    virtual bool isDetect() const = 0;
    virtual void setDetect(bool detect) = 0;
    // Keeps the spoke count and passes it to the comparison model.
    virtual void setRotate(int spokes) = 0;
    // The comparison model's spoke count.
    virtual int getRotate() const = 0;
    // Display picture path relative to the application directory, as stored
    // ("\pattern\Models\" + name + ".jpg"); empty when the model has none.
    virtual QString getPicPath() const = 0;
    virtual void setPicPath(const QString &path) = 0;
    // The comparison model, owned by the entry.
    virtual ICompareModel *getCompareModel() const = 0;
    // The entry takes ownership of `model` and gives up the old one, which the caller
    // must delete (it obtained it through getCompareModel).
    virtual void setCompareModel(ICompareModel *model) = 0;
    // The template pictures, owned by the entry.
    virtual TemplateImageSet *getTemplateSet() const = 0;
    // Appends the pictures of the model's folder under the library folder `root`; true.
    virtual bool addTemplates(const QString &root) = 0;
    // Replaces the pictures by those of the model's folder under `root`; true.
    virtual bool reloadTemplates(const QString &root) = 0;
    // Loads the model file of the model's folder under `root`; trains and saves one where
    // it is missing or does not load. See WheelModel.
    virtual bool loadCompareModel(const QString &root) = 0;
    // 1 untrained, or trained but never calibrated (no own-picture statistics); 0 calibrated and
    // its own pictures all closer than any foreign one; 2 otherwise.
    virtual int modelState() const = 0;
    // The number of template pictures.
    virtual int templateCount() const = 0;
    // The option "addTrain": the pictures serve as counter-examples when other models train.
    virtual bool isAddTrain() const = 0;
    virtual void setAddTrain(bool addTrain) = 0;
};
