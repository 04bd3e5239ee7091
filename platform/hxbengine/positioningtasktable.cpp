/*
 * Keeps the tasks in a map that mirrors one JSON object, with a task's name as key and an empty
 * optional for an uncalibrated one. load() fills the map from the file. add(), remove() and
 * setBand() check their arguments, edit a copy of the map and hand it to commit(), which writes
 * the whole copy and then swaps it in. The damaged flag that load() sets makes commit() refuse
 * until a later load() succeeds.
 */
#include "positioningtasktable.h"

#include "hxbenginelog.h"
#include "hxjsonfile.h"
#include "valvebandmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <utility>

namespace {

const QString kCalibratedKey = QStringLiteral("calibrated");

// The flag goes in for both kinds of task, so an uncalibrated one becomes {"calibrated": false}
// with no band keys.
QJsonObject entryOf(const std::optional<ValveBand> &band)
{
    QJsonObject entry = band ? QJsonObject::fromVariantMap(ValveBandMap::toMap(*band)) : QJsonObject();
    entry.insert(kCalibratedKey, band.has_value());
    return entry;
}

} // namespace

PositioningTaskTable::PositioningTaskTable(QString filePath)
    : m_filePath(std::move(filePath))
{
}

bool PositioningTaskTable::load()
{
    // Both are reset first, so loading again after the file was repaired or deleted lifts the
    // refusal in commit().
    m_tasks.clear();
    m_damaged = false;
    QFile file(m_filePath);
    if (!file.exists())
        return true;
    QJsonParseError error{};
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    // An empty file ends here too, since it does not parse to an object; only a missing one counts
    // as an empty table.
    if (!document.isObject()) {
        qCWarning(hxbEngineLog).noquote() << "tasks: cannot read" << m_filePath << "("
                                          << (file.isOpen() ? error.errorString() : file.errorString())
                                          << ") - no tasks, and the file is kept as it is";
        m_damaged = true;
        return false;
    }
    const QJsonObject tasks = document.object();
    for (auto it = tasks.begin(); it != tasks.end(); ++it) {
        if (it.key().isEmpty() || !it.value().isObject()) {
            qCWarning(hxbEngineLog).noquote() << "tasks: skipped the entry" << it.key() << "of" << m_filePath;
            continue;
        }
        const QJsonObject entry = it.value().toObject();
        std::optional<ValveBand> band;
        // toBool() gives false for a missing flag or one that is no JSON bool, so "calibrated": 1
        // loads as uncalibrated and its band is not looked at.
        if (entry.value(kCalibratedKey).toBool()) {
            band = ValveBandMap::fromMap(entry.toVariantMap());
            if (!band)
                qCWarning(hxbEngineLog).noquote() << "tasks: the band of" << it.key() << "is invalid; uncalibrated";
        }
        m_tasks.insert(it.key(), band);
    }
    return true;
}

bool PositioningTaskTable::contains(const QString &name) const
{
    return m_tasks.contains(name);
}

QStringList PositioningTaskTable::names() const
{
    return m_tasks.keys();
}

std::optional<ValveBand> PositioningTaskTable::band(const QString &name) const
{
    // An unknown name yields a default-constructed, empty optional; contains() tells it from an
    // uncalibrated task.
    return m_tasks.value(name);
}

bool PositioningTaskTable::add(const QString &name)
{
    if (name.isEmpty() || m_tasks.contains(name))
        return false;
    Tasks changed = m_tasks;
    changed.insert(name, std::nullopt);
    return commit(std::move(changed));
}

bool PositioningTaskTable::remove(const QString &name)
{
    if (!m_tasks.contains(name))
        return false;
    Tasks changed = m_tasks;
    changed.remove(name);
    return commit(std::move(changed));
}

bool PositioningTaskTable::setBand(const QString &name, const ValveBand &band)
{
    if (!m_tasks.contains(name) || !band.isValid())
        return false;
    Tasks changed = m_tasks;
    // Replaces the value under an existing key, so a calibrated task can be calibrated again.
    changed.insert(name, band);
    return commit(std::move(changed));
}

bool PositioningTaskTable::commit(Tasks changed)
{
    if (m_damaged) {
        qCWarning(hxbEngineLog).noquote() << "tasks: not written over the unreadable" << m_filePath;
        return false;
    }
    const QString folder = QFileInfo(m_filePath).absolutePath();
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        qCWarning(hxbEngineLog).noquote() << "tasks: cannot make the folder" << folder;
        return false;
    }
    QJsonObject file;
    for (auto it = changed.begin(); it != changed.end(); ++it)
        file.insert(it.key(), entryOf(it.value()));
    if (!writeJsonFile(m_filePath, file))
        return false;
    m_tasks = std::move(changed);
    return true;
}
