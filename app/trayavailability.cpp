/*
 * Answers from a process-wide override while one is set and otherwise asks Qt anew on each call.
 */
#include "trayavailability.h"

#include <QSystemTrayIcon>

bool TrayAvailability::isAvailable()
{
    if (forced())
        return *forced();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayAvailability::force(std::optional<bool> available)
{
    forced() = available;
}

std::optional<bool> &TrayAvailability::forced()
{
    static std::optional<bool> answer;
    return answer;
}
