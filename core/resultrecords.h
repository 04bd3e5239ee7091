#pragma once

#include <QPixmap>
#include <QPointF>
#include <QString>

// One recognition result as the core-control module delivers it. Crosses threads
// by pointer; whoever receives the record owns it. Pictures are shared copy-on-write.
struct Result2Ui
{
    double diameter = 0;     // wheel diameter as measured
    double thickness = 0;    // wheel height as measured
    double runTime = 0;      // recognition time, seconds
    QPixmap pixResult;       // result picture
    QPixmap pixSource;       // camera picture
    QString modeName;        // recognised model; empty when none was recognised
    double score = 0;        // similarity as a fraction
    double minDis = 1000.0;  // smallest comparison distance
    int reserved = 0;        // carried along, never read
};

// Result types of a positioning run.
enum LocateResultType {
    LocateFound = 0,
    LocateValveNotFound = 1,
    LocateNotCalibrated = 2,
    LocateNoTask = 3,
    LocateNoModel = 4,
};

// One positioning result of the valve hole.
struct LocateResult
{
    int flag = 1;                   // 1 in every record; the PLC result frame carries it
    QString name = QStringLiteral("NG"); // task (= model) name when found, "NG" otherwise
    double score = 0;               // positioning score × 100
    double angle = 0;               // degrees; 361.0 when not found or not run
    QPointF center;                 // calibrated centre, whole numbers
    QPointF centerPix;              // centre in image pixels as the engine reported it
    QString imagePath;              // where the positioning picture was filed
    int errorCode = 0;              // the engine's error code
    double taskTime = 0;            // positioning time, seconds
    QPixmap image;                  // the positioning picture
    QString message;                // "run Alg success", "no task" or "no Cali"
    int resultType = -1;            // a LocateResultType, -1 until set
};
