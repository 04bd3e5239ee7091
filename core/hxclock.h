#pragma once

#include <QDateTime>

#include <functional>

// The station's clock: the local date and time that the log rows, the status texts and the
// picture archive's names read. Tests replace it with a fixed time. Thread-safe.
class hxClock
{
public:
    using Source = std::function<QDateTime()>;

    // The current local date and time, from the replacement when one is set.
    static QDateTime now();
    // Replaces the system clock by `source`; an empty function restores the system clock.
    static void setSource(Source source);
};
