#pragma once

#include <optional>

// Whether the desktop offers a system tray to hide the station in. Many Linux desktops and
// the offscreen platform have none; tests decide it through force(). GUI thread.
class TrayAvailability
{
public:
    // The forced answer, else QSystemTrayIcon::isSystemTrayAvailable().
    static bool isAvailable();
    // Forces the answer (tests); no value asks the desktop again.
    static void force(std::optional<bool> available);

private:
    static std::optional<bool> &forced();
};
