#pragma once

#include "icorectrl.h"
#include "tempappdir.h"
#include "trainedmodels.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class WheelModel;

// The core-control module, loaded once per test binary from one temporary application
// directory by the station's loader (the file linked into the directory, opened by
// absolute path). Tests write their own camera file and picture folders into that
// directory and make a fresh instance each.
class CoreCtrlModule
{
public:
    static const TempAppDir &appDir();
    // A new instance from the module's init entry; the caller owns it. Null when the module
    // did not load.
    static std::unique_ptr<ICoreCtrl> create();
};

// The six hub models of the synthetic library, trained at a small side and calibrated against
// each other once per test binary from their training pictures, with pictures of each hub
// that training did not see.
struct HubLibrary
{
    std::vector<HubModelRecipe> hubs;
    std::vector<std::vector<cv::Mat>> training;
    std::vector<std::vector<cv::Mat>> heldOut;
    std::vector<WheelModel *> entries;  // one per hub, named after it; kept for the whole binary

    // The library map as the station hands it over, holding the entries of these hubs.
    QMap<QString, WheelModel *> map(const std::vector<size_t> &hubs) const;
    QString name(size_t hub) const;
};
const HubLibrary &hubLibrary();

// An entry holding a copy of a trained comparison model (through its model file).
std::unique_ptr<WheelModel> entryCopy(const WheelModel &entry, const QString &name, const QString &folder);

// Records what the module delivers through its three callbacks, from its worker thread.
class CallbackRecorder
{
public:
    struct Result
    {
        QString camera;
        QImage source;
        QVariantMap recognition;
        QString fault;  // why the camera gave no frame; empty when it gave one
    };

    // Registers the three callbacks; `parameters` answers each parameter request.
    void attach(ICoreCtrl &core, std::function<QVariantMap()> parameters);

    // "image <camera>", "parameters", "result <camera>" in the order they arrived.
    QStringList events() const;
    QVector<QImage> frames() const;
    QVector<Result> results() const;
    // Waits (generously) until at least `count` results arrived.
    bool waitForResults(int count) const;

private:
    mutable std::mutex m_mutex;
    QStringList m_events;
    QVector<QImage> m_frames;
    QVector<Result> m_results;
};

// The parameter map with the two addresses the station puts in it.
QVariantMap stationParameters(const QMap<QString, WheelModel *> *library, const QStringList *workOrder);

// Writes a camera file with one virtual camera per entry: serial, picture folder
// (relative to the application directory), pixel format, picture size limit and the cap of
// waiting triggers.
struct VirtualCamera
{
    QString serial;
    QString folder;
    int pixelFormat = 1;
    int maxMegapixels = 0;  // 0: the key is left out
    int maxWaitingTriggers = 0;  // 0: the key is left out
};
void writeCameraFile(const QVector<VirtualCamera> &cameras);

// Writes the pictures into a folder of the application directory as PNG files
// "<prefix>NN.png", replacing the folder's content.
void writePictures(const QString &folder, const std::vector<cv::Mat> &pictures, const QString &prefix = "hub");
