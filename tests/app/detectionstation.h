#pragma once

#include "synthetichub.h"
#include "tempappdir.h"

#include <opencv2/core.hpp>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// One hub of the detection tests, drawn at a small side.
struct DetectionHub
{
    QString name;
    SyntheticHubParams design;  // upright and undisturbed
    QByteArray modelFile;       // "model.yml" of its trained comparison model; empty for the foreign hub
    QJsonObject task;           // its positioning task calibrated on the valve hole, as the engine stores it
    SyntheticHubParams shot;    // how the camera sees it: turned and disturbed, as training never saw it
    cv::Mat picture;            // drawSyntheticHub(shot)
};

// "A12", "C3" and "D5", trained and calibrated against each other and against "F9" once per
// test binary (the first call trains), and "F9", a hub whose pictures took part in that
// calibration, so no model accepts it, but that no library holds.
const DetectionHub &detectionHub(const QString &name);

// The positioning task of a hub calibrated as the task designer does it, by a click on the
// valve hole of the upright hub, as the engine stores it.
QJsonObject calibratedTask(const SyntheticHubParams &design);

// What a test or benchmark lays into its application directory before the station starts there.
class StationSetup
{
public:
    explicit StationSetup(const TempAppDir &appDir);

    // Links the sibling modules in as deployed: the core-control, positioning-engine and
    // designer stand-ins.
    void installStandIns() const;
    // Adds the hubs to the model library (template folder, model file, display picture,
    // table row with the diameter and height, training flag on). Hubs without a model file
    // get none, so the library would train them: tests give those no pictures either.
    void addModels(const QList<DetectionHub> &hubs, double diameter = 0, double height = 0) const;
    // A work order with these models, in use.
    void useWorkOrder(const QStringList &models) const;
    // One virtual camera, "cam-1" with exposure 1000, playing these pictures in order.
    void setCameraPictures(const std::vector<cv::Mat> &pictures) const;
    // The engine's tasks: each detection hub's calibrated task, or an uncalibrated one where
    // `calibrated` is false.
    void setTasks(const QMap<QString, bool> &calibrated) const;
    // The engine's task file as it is given.
    void setTaskFile(const QJsonObject &tasks) const;
    // The calibration file: scale (mm per pixel) and the two offsets.
    void setCalibration(double scale, double xOffset, double yOffset) const;
    // The settings file: every picture switch on, the archive in "archive", plus `extra`; the
    // line port, unless `extra` names one, one that was free a moment ago.
    void setSettings(const QJsonObject &extra = QJsonObject()) const;
    // The settings file holding only a free line port: the default one may be taken by a
    // station of another test process.
    void setFreeLinePort() const;

    // The archive root setSettings names.
    QString archiveRoot() const;

    static const char *const kCamera;

private:
    // Writes the settings file, naming a free line port unless `settings` name one.
    void writeSettings(QJsonObject settings) const;

    const TempAppDir &m_appDir;
};
