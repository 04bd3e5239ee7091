#pragma once

#include "hxclock.h"

#include <QDateTime>

// Stops the station's clock at `when` for as long as the object lives.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &when) { hxClock::setSource([when] { return when; }); }
    ~FixedClock() { hxClock::setSource({}); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
};
