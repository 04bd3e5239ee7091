/*
 * Turns the admission verdicts on a work order's models into translated lines for the operator.
 */
#include "leftoutmodels.h"

#include "detectionadmission.h"
#include "modellibconstants.h"
#include "wheelmodel.h"

QStringList LeftOutModels::noticeLines(const QMap<QString, WheelModel *> &library, const QStringList &workOrder)
{
    QStringList names = workOrder;
    // Keeps the first of equal names, so A, B, A becomes A, B and the order stays.
    names.removeDuplicates();
    names.removeAll(QString::fromLatin1(ModelLib::kNoModelName));
    QStringList lines;
    for (const QString &name : qAsConst(names)) {
        const WheelModel *entry = library.value(name, nullptr);
        // A name the library does not hold has no model to judge and gets no line.
        if (!entry)
            continue;
        switch (DetectionAdmission::of(entry->getCompareModel()).verdict) {
        case DetectionAdmission::Verdict::NeverCalibrated:
            lines << tr("型号 %1 未校准，不参与识别，请重新训练").arg(name);
            break;
        case DetectionAdmission::Verdict::NotSeparable:
            lines << tr("型号 %1 无法与其他型号区分，不参与识别").arg(name);
            break;
        // Listed instead of a default branch, so a compiler that checks enum switches can point
        // out a verdict added later.
        case DetectionAdmission::Verdict::Admitted:
        case DetectionAdmission::Verdict::AdmittedOwnCap:
            break;
        }
    }
    return lines;
}
