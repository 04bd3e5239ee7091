#pragma once

#include "valveband.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The positioning tasks of an application directory, one per model name, with the
// valve band of each calibrated task. Kept in one JSON file, rewritten all or
// nothing by every change:
//   {"A12": {"calibrated": true, "bandInner": 0.865, "bandOuter": 0.969, "holeRadius": 0.0246},
//    "B7": {"calibrated": false}}
// Task names are only keys of that file; they go into no path. Not thread-safe:
// the owner serialises the calls.
class PositioningTaskTable
{
public:
    explicit PositioningTaskTable(QString filePath);

    // Reads the file; a missing file is an empty table. An entry that is no object
    // or has an empty name is skipped, one that claims a calibration with an invalid
    // band stays as an uncalibrated task; both are logged. False (logged) when the
    // file exists but cannot be read as a JSON object: the table is then empty and
    // refuses every change, so the file is kept for repair rather than overwritten.
    bool load();

    bool contains(const QString &name) const;
    // Every task name, in sorted order.
    QStringList names() const;
    // The band of a calibrated task; empty for an uncalibrated or unknown one.
    std::optional<ValveBand> band(const QString &name) const;

    // Each change is written before it takes effect. False, with the table unchanged,
    // when the file cannot be written (logged), the file could not be loaded, or the
    // change does not apply.
    // A new uncalibrated task; does not apply to an empty or an existing name.
    bool add(const QString &name);
    // Does not apply to an unknown name.
    bool remove(const QString &name);
    // Calibrates the task; does not apply to an unknown name or an invalid band.
    bool setBand(const QString &name, const ValveBand &band);

private:
    using Tasks = QMap<QString, std::optional<ValveBand>>;

    // Writes `changed` and, once written, makes it the table.
    bool commit(Tasks changed);

    QString m_filePath;
    Tasks m_tasks;
    bool m_damaged = false;
};
