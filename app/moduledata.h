#pragma once

#include <QImage>
#include <QVariant>
#include <QVariantMap>

// Values a sibling module hands over, made the station's own. A module's texts may point into
// its constant data and its pictures into its buffers, both of which go with the module: what
// the station keeps past the call (a queued hand-over to the GUI thread included) is copied.
namespace ModuleData {

// A deep copy: texts, byte arrays and pictures copied, maps, lists and string lists copied
// member by member; other values (numbers, points, ...) are plain values already.
QVariant ownedCopy(const QVariant &value);
QVariantMap ownedCopy(const QVariantMap &map);
QImage ownedCopy(const QImage &image);

} // namespace ModuleData
