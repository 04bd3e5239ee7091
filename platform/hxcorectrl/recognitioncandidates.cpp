/*
 * Turns the two addresses in the parameter map into a list of models with thresholds. Names are
 * filtered in steps: duplicates, "NG", names without a model, then models whose verdict does not
 * admit them. The verdicts logged last are kept between calls, so the log is not repeated for each
 * frame.
 */
#include "recognitioncandidates.h"

#include "corectrllog.h"

#include "icomparemodel.h"
#include "wheelmodel.h"

#include <QMap>
#include <QStringList>

namespace {

const QString kModelMapKey = QStringLiteral("modelMap");
const QString kWorkOrderKey = QStringLiteral("defectList");
const QString kNoModelName = QStringLiteral("NG");

template <typename T>
T *addressIn(const QVariantMap &parameters, const QString &key)
{
    // A missing key converts to 0 and so gives a null pointer. The cast cannot check the type: T
    // must be exactly the type whose address the caller stored.
    return reinterpret_cast<T *>(static_cast<quintptr>(parameters.value(key).toLongLong()));
}

} // namespace

bool RecognitionCandidates::select(const QVariantMap &parameters, QVector<RecognitionCandidate> *candidates)
{
    // Cleared before the checks, so a refused call leaves no candidates of the previous frame
    // behind. True with an empty list is a normal outcome.
    candidates->clear();
    const auto *library = addressIn<const QMap<QString, WheelModel *>>(parameters, kModelMapKey);
    const auto *workOrder = addressIn<const QStringList>(parameters, kWorkOrderKey);
    if (!library || !workOrder) {
        qCWarning(hxCoreCtrlLog, "recognition: the parameters name no model library or work order; no models");
        return false;
    }
    QStringList names = *workOrder;
    names.removeDuplicates();
    for (const QString &name : qAsConst(names)) {
        WheelModel *entry = name == kNoModelName ? nullptr : library->value(name, nullptr);
        ICompareModel *model = entry ? entry->getCompareModel() : nullptr;
        // Covers "NG", a name the library lacks and an entry without a model alike; none of them
        // is logged.
        if (!model)
            continue;
        const DetectionAdmission verdict = admission(name, model);
        if (verdict.admitted())
            candidates->append(RecognitionCandidate{name, entry, model, verdict.threshold});
    }
    return true;
}

DetectionAdmission RecognitionCandidates::admission(const QString &name, const ICompareModel *model)
{
    using Verdict = DetectionAdmission::Verdict;
    const DetectionAdmission verdict = DetectionAdmission::of(model);
    if (verdict.verdict == Verdict::Admitted) {
        // Forgetting the name makes a later relapse count as new: NeverCalibrated, Admitted,
        // NeverCalibrated logs two warnings, while NeverCalibrated twice in a row logs one.
        m_reported.remove(name);
        return verdict;
    }
    const auto reported = m_reported.constFind(name);
    if (reported != m_reported.constEnd() && *reported == verdict.verdict)
        return verdict;
    m_reported.insert(name, verdict.verdict);
    switch (verdict.verdict) {
    case Verdict::AdmittedOwnCap:
        qCWarning(hxCoreCtrlLog).noquote() << "recognition: the model" << name
                                           << "never met a foreign picture; its distances are read against"
                                           << verdict.threshold << "(1.8 x its largest own distance)";
        break;
    case Verdict::NeverCalibrated:
        qCWarning(hxCoreCtrlLog).noquote() << "recognition: the model" << name << "was never calibrated; left out";
        break;
    case Verdict::NotSeparable:
        qCWarning(hxCoreCtrlLog).noquote() << "recognition: the model" << name
                                           << "has no distance threshold: it cannot be told from another model; "
                                              "left out";
        break;
    case Verdict::Admitted:
        break;
    }
    return verdict;
}
