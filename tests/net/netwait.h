#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <functional>

// Spins the event loop until done() holds or timeoutMs pass; true when it held.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 15000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(2);
    }
    return true;
}

// Threads of this process right now.
inline int processThreadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
