/*
 * Gathers the algorithm settings into one QVariantMap and keeps the latest map for readers on
 * other threads. build() touches no member, so the slow gathering runs without the lock. update()
 * then swaps the result in, and current() hands it out, both under m_lock.
 */
#include "algparamsnapshot.h"

#include "hxglobalconfig.h"

#include <QMutexLocker>

namespace {

// The thickness the diameter-to-height line is evaluated at, as the module expects it.
constexpr int kThickness = 0;

} // namespace

QVariantMap AlgParamSnapshot::build(hxGlobalConfig &config, const QString &appDir,
                                    const QMap<QString, WheelModel *> *models, const QStringList *workModels)
{
    float k = 0.0f;
    float b = 0.0f;
    // Fills the slope k and the offset b of the line. With kThickness at 0 the product vanishes,
    // so k = 0.5 and b = 12.25 give d2h = 12.25.
    config.getDia2Th(k, b);
    // In single precision, as the module has always been given it.
    const float d2h = k * float(kThickness) + b;
    const AlgPara &alg = config.algPara;
    QVariantMap map{
        {QStringLiteral("thickness"), kThickness},
        {QStringLiteral("d2h"), double(d2h)},
        {QStringLiteral("useThickness"), config.useThickness},
        {QStringLiteral("useDiameter"), config.useDiameter},
        {QStringLiteral("IsCutImg"), config.UseCutImg},
        {QStringLiteral("Threshold"), alg.Threshold},
        {QStringLiteral("useBackground"), alg.useBackground >= 1},
        {QStringLiteral("RatioType"), alg.RatioType},
        {QStringLiteral("bEqual"), alg.bEqual},
        {QStringLiteral("filterSize"), alg.filterSize},
        {QStringLiteral("Circle_ACThres"), alg.circle_acthres},
        {QStringLiteral("Circle_EdgeWidth"), alg.circle_edgewidth},
        {QStringLiteral("Circle_Polarity"), alg.circle_polarity},
        {QStringLiteral("AppPath"), appDir},
    };
    // The address travels as an integer, so copies of the map all refer to the same live
    // container, which must outlive their use.
    if (models)
        map.insert(QStringLiteral("modelMap"), qlonglong(reinterpret_cast<quintptr>(models)));
    if (workModels)
        map.insert(QStringLiteral("defectList"), qlonglong(reinterpret_cast<quintptr>(workModels)));
    return map;
}

void AlgParamSnapshot::update(const QVariantMap &map)
{
    QMutexLocker lock(&m_lock);
    m_map = map;
}

QVariantMap AlgParamSnapshot::current() const
{
    // The copy is made before the lock is released; a later update() leaves it unchanged.
    QMutexLocker lock(&m_lock);
    return m_map;
}
