#pragma once

#include "valveband.h"

#include <QVariantMap>

#include <optional>

// A valve band as the task manager's band operations and the task file carry it:
// {"bandInner": .., "bandOuter": .., "holeRadius": ..}, shares of the wheel radius.
namespace ValveBandMap {

QVariantMap toMap(const ValveBand &band);

// The band of such a map; empty when a key is missing, not a number, or the band is invalid.
std::optional<ValveBand> fromMap(const QVariantMap &map);

} // namespace ValveBandMap
