#include "recognitioncandidates.h"

#include "corectrllog.h"

#include "icomparemodel.h"
#include "wheelmodel.h"

#include <QMap>
#include <QStringList>

#include <cfloat>

namespace {

const QString kModelMapKey = QStringLiteral("modelMap");
const QString kWorkOrderKey = QStringLiteral("defectList");
const QString kNoModelName = QStringLiteral("NG");

template <typename T>
T *addressIn(const QVariantMap &parameters, const QString &key)
{
    return reinterpret_cast<T *>(static_cast<quintptr>(parameters.value(key).toLongLong()));
}

} // namespace

bool RecognitionCandidates::select(const QVariantMap &parameters, QVector<RecognitionCandidate> *candidates)
{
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
        if (model && isComparable(name, model))
            candidates->append(RecognitionCandidate{name, entry, model});
    }
    return true;
}

bool RecognitionCandidates::isComparable(const QString &name, ICompareModel *model)
{
    if (model->getBaseImage().empty())
        return false;
    if (model->getDisThre() < DBL_MAX) {
        m_unboundedReported.remove(name);
        return true;
    }
    if (!m_unboundedReported.contains(name)) {
        m_unboundedReported.insert(name);
        qCWarning(hxCoreCtrlLog).noquote() << "recognition: the model" << name
                                           << "has no distance threshold and would accept every frame; left out";
    }
    return false;
}
