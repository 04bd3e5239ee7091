#pragma once

#include "synthetichub.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// A demo application directory of the station, made from synthetic hubs: a model library
// of a few hub models (template pictures, display pictures, table rows, options and their
// comparison models trained and calibrated against each other), a work order in use
// listing them, a virtual camera playing pictures of those hubs turned at random with
// their valve holes, a positioning task per model calibrated on its valve hole, and the
// settings (title, message-server port and listen address 127.0.0.1, shown at start). The modules and programs are not
// part of it: the caller links them in. What each camera picture shows is written to
// "config/demo-truth.json":
//   {"pictures": [{"file": "hub_01.png", "model": "six-straight", "valveAngle": 123.4,
//                  "valveCentre": [x, y]}, ...]}
// with the engine's angle convention (degrees counter-clockwise on the screen from +x).
class DemoAppDir
{
public:
    struct Options
    {
        int port = 10100;        // the message server's port
        int side = 440;          // picture side, pixels
        int trainingPictures = 6; // per model
        int cameraPictures = 2;   // per model
        // 0: the three demo models; N: instead, N hubs of the synthetic library named
        // "hub-01", "hub-02", ... (the benchmarks' larger libraries).
        int libraryModels = 0;
    };

    DemoAppDir(QString folder, Options options);

    // Makes the directory's content; false, with a line on standard error, at the first
    // step that fails. The folder must exist and should be empty.
    bool make();

    static const char *const kCameraSerial;
    static const char *const kWorkOrder;

private:
    struct Hub
    {
        std::string name;
        SyntheticHubParams params;
    };

    bool writeSettings() const;
    bool writeLibrary() const;
    bool trainModels() const;
    bool writeWorkOrder() const;
    bool writeCamera() const;
    bool writeTasks() const;
    QStringList modelNames() const;

    QString m_folder;
    Options m_options;
    std::vector<Hub> m_hubs;
    std::vector<std::vector<cv::Mat>> m_training;
};
