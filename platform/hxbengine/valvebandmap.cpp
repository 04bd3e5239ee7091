#include "valvebandmap.h"

#include <cmath>

namespace {

// Built at run time, not from literals: a map may outlive the module that made it.
const QString kInnerKey = QString::fromLatin1("bandInner");
const QString kOuterKey = QString::fromLatin1("bandOuter");
const QString kHoleRadiusKey = QString::fromLatin1("holeRadius");

// NaN for a missing value or one that is no number (a text or a bool is none), so
// that the band is invalid.
double number(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble();
    default:
        return std::nan("");
    }
}

} // namespace

namespace ValveBandMap {

QVariantMap toMap(const ValveBand &band)
{
    return {{kInnerKey, band.inner}, {kOuterKey, band.outer}, {kHoleRadiusKey, band.holeRadius}};
}

std::optional<ValveBand> fromMap(const QVariantMap &map)
{
    const ValveBand band{number(map, kInnerKey), number(map, kOuterKey), number(map, kHoleRadiusKey)};
    if (!band.isValid())
        return std::nullopt;
    return band;
}

} // namespace ValveBandMap
