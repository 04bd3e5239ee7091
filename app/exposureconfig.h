#pragma once

#include <QList>
#include <QString>

// The exposure file "config/exposure.json" of the application directory: the exposure times
// the automatic exposure steps through and its switch,
//   {"exposureTime": ["1000", ...], "switch": 0}
// each time a whole number written as text (as the default file has it) or as a number.
struct ExposureConfig
{
    QList<int> times;
    bool switchOn = false;

    // Reads `file` into `config` (whose times are appended to). When the file is missing,
    // empty or unreadable, writes the default file instead (where its folder exists) and
    // returns false; a time that is no whole number is left out and logged.
    static bool load(const QString &file, ExposureConfig *config);
};
