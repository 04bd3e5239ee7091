#pragma once

#include <QSet>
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
};

// Picks the models a frame is compared with from the station's parameter map: the names
// of the work order's list (the QStringList at the address "defectList") that the
// library (the name-to-entry map at "modelMap") holds, in list order and each once,
// except "NG", models without a trained comparison model and models whose threshold is
// DBL_MAX, which would accept every frame (logged once per model until it gets a
// threshold). The station holds the library and freezes the list from its parameter
// answer until its result arrives, so the names are copied and the models resolved
// right away, on the calling thread. A model a training is replacing is waited for
// (each comparison model takes its own lock). One thread at a time.
class RecognitionCandidates
{
public:
    // False (logged) when either address is missing or 0: there are no models then.
    bool select(const QVariantMap &parameters, QVector<RecognitionCandidate> *candidates);

private:
    // Whether the model can accept a frame; logs an unbounded threshold once.
    bool isComparable(const QString &name, ICompareModel *model);

    QSet<QString> m_unboundedReported;
};
