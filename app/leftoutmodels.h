#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

class WheelModel;

// The detection log's notice of the work order's models that recognition leaves out, by the
// rule the core-control module applies (DetectionAdmission): one line per model with its
// reason. The operator sees it at start-up and at every change of the work order.
class LeftOutModels
{
    Q_DECLARE_TR_FUNCTIONS(LeftOutModels)

public:
    // The lines for the models of `workOrder` that `library` holds and recognition leaves out,
    // in list order and each once; "NG" stands for no model and is never listed.
    static QStringList noticeLines(const QMap<QString, WheelModel *> &library, const QStringList &workOrder);
};
