#pragma once

#include <QVariantMap>

#include <functional>

// The positioning engine's report of one positioning run: the positioning map (angle,
// centre, score, error code, ...). The engine may call it on a thread of its own.
using LocateCallback = std::function<void(QVariantMap)>;
