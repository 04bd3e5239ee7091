#pragma once

#include "detectionadmission.h"

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QVector>

class ICompareModel;
class WheelModel;

// One model a frame is compared with.
struct RecognitionCandidate
{
    QString name;
    WheelModel *entry = nullptr;     // the library entry: diameter and height
    ICompareModel *model = nullptr;  // its trained comparison model
    double threshold = 0.0;          // a distance above it is a rejection (DetectionAdmission)
};

// Picks the models a frame is compared with from the station's parameter map: the names
// of the work order's list (the QStringList at the address "defectList") that the
// library (the name-to-entry map at "modelMap") holds, in list order and each once,
// except "NG" and the models DetectionAdmission leaves out; each with the threshold it
// reads the model's distances against. A model left out, or read with the cap of its own
// distances, is logged once until its verdict changes. The station holds the library and
// freezes the list from its parameter
// answer until its result arrives, so the names are copied and the models resolved
// right away, on the calling thread. A model a training is replacing is waited for
// (each comparison model takes its own lock). One thread at a time.
class RecognitionCandidates
{
public:
    // False (logged) when either address is missing or 0: there are no models then.
    bool select(const QVariantMap &parameters, QVector<RecognitionCandidate> *candidates);

private:
    // The verdict on the model, logged when it is not a plain admission and was not logged last.
    DetectionAdmission admission(const QString &name, const ICompareModel *model);

    QHash<QString, DetectionAdmission::Verdict> m_reported;
};
