/*
 * Converts between the camera list and its JSON file. Reading goes entry by entry: EntryReader
 * fills a CameraSettings that starts with its defaults and notes whether a value was bad, after
 * which the serial is checked against those already accepted. One bad entry thus costs only that
 * camera, while a file that cannot be parsed fails the whole read. Writing uses the same key
 * constants, so both directions agree on the layout.
 */
#include "cameraconfigfile.h"

#include "corectrllog.h"

#include "hxjsonfile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <climits>

#include <functional>
#include <optional>

namespace {

const QString kCamerasKey = QStringLiteral("cameras");
const QString kSerialKey = QStringLiteral("serial");
const QString kNameKey = QStringLiteral("name");
const QString kKindKey = QStringLiteral("kind");
const QString kPathKey = QStringLiteral("path");
const QString kPixelFormatKey = QStringLiteral("pixelFormat");
const QString kExposureKey = QStringLiteral("exposure");
const QString kGainKey = QStringLiteral("gain");
const QString kWidthKey = QStringLiteral("width");
const QString kHeightKey = QStringLiteral("height");
const QString kMaxMegapixelsKey = QStringLiteral("maxMegapixels");
const QString kMaxWaitingTriggersKey = QStringLiteral("maxWaitingTriggers");

// Reads one optional key of an entry; a present key of the wrong type or out of range is
// logged and makes the entry unusable.
class EntryReader
{
public:
    EntryReader(const QJsonObject &entry, int index)
        : m_entry(entry)
        , m_index(index)
    {
    }

    void readText(const QString &key, QString *value)
    {
        // The value is assigned before its type is known; on a mismatch the entry is left out, so
        // the text set here does not reach the list.
        read(key, "a text", [&](const QJsonValue &v) {
            *value = v.toString();
            return v.isString();
        });
    }

    // INT_MIN as the minimum accepts each int, negative ones included.
    void readInt(const QString &key, int *value) { readInt(key, value, "a whole number", INT_MIN); }

    void readPositiveInt(const QString &key, int *value) { readInt(key, value, "a whole number above 0", 1); }

    bool ok() const { return m_ok; }

private:
    void readInt(const QString &key, int *value, const char *expected, int minimum)
    {
        read(key, expected, [&](const QJsonValue &v) {
            const std::optional<int> number = wholeNumber(v);
            // Checked before assigning, so a refused number leaves the default in place.
            if (!number || *number < minimum)
                return false;
            *value = *number;
            return true;
        });
    }

    void read(const QString &key, const char *expected, const std::function<bool(const QJsonValue &)> &take)
    {
        // An absent key is no error: the field keeps the default of CameraSettings.
        if (!m_entry.contains(key))
            return;
        if (!take(m_entry.value(key))) {
            qCWarning(hxCoreCtrlLog, "Bad value in 'cameras[%d].%s'. Expected: %s; the camera is left out", m_index,
                      qUtf8Printable(key), expected);
            // Never set back to true, so a later good value cannot rescue the entry. Reading goes
            // on regardless, and a single pass logs each bad key of the entry.
            m_ok = false;
        }
    }

    // Only a reference, so the object must outlive the reader.
    const QJsonObject &m_entry;
    int m_index;
    bool m_ok = true;
};

} // namespace

bool readCameraConfig(const QString &path, QVector<CameraSettings> *cameras, QString *error)
{
    // Cleared first, so the caller's old cameras do not survive a failed read.
    cameras->clear();
    if (!QFileInfo::exists(path)) {
        qCWarning(hxCoreCtrlLog).noquote() << "readCameraConfig: no camera configuration" << path;
        // Counts as success with no cameras, so a station without the file can still start.
        return true;
    }
    // Starts as a failure; only a 0 set by the parser counts as success.
    int parseError = -1;
    const QJsonObject root = readTextJsonFile(path, &parseError);
    if (parseError != 0) {
        const QString reason = QStringLiteral("%1 is not a JSON object").arg(path);
        qCWarning(hxCoreCtrlLog).noquote() << "readCameraConfig:" << reason;
        if (error)
            *error = reason;
        return false;
    }
    const QJsonArray entries = root.value(kCamerasKey).toArray();
    QSet<QString> serials;
    for (int i = 0; i < entries.size(); ++i) {
        // An entry that is not an object becomes an empty one here. It has no bad values, but is
        // then left out for its empty serial.
        const QJsonObject entry = entries[i].toObject();
        CameraSettings camera;
        EntryReader reader(entry, i);
        reader.readText(kSerialKey, &camera.serial);
        reader.readText(kNameKey, &camera.displayName);
        reader.readInt(kKindKey, &camera.kind);
        reader.readText(kPathKey, &camera.folder);
        reader.readInt(kPixelFormatKey, &camera.pixelFormat);
        reader.readInt(kExposureKey, &camera.exposure);
        reader.readInt(kGainKey, &camera.gain);
        reader.readInt(kWidthKey, &camera.width);
        reader.readInt(kHeightKey, &camera.height);
        reader.readPositiveInt(kMaxMegapixelsKey, &camera.maxMegapixels);
        reader.readPositiveInt(kMaxWaitingTriggersKey, &camera.maxWaitingTriggers);
        // Comes before the serial is recorded, so a dropped entry does not reserve it. If entries
        // 0 and 1 both have serial "A" and entry 0 has a text as its width, entry 1 is accepted.
        if (!reader.ok())
            continue;
        if (camera.serial.isEmpty() || serials.contains(camera.serial)) {
            qCWarning(hxCoreCtrlLog, "Bad value in 'cameras[%d].serial'. Expected: a text no other camera has; "
                                     "the camera is left out", i);
            continue;
        }
        serials.insert(camera.serial);
        cameras->append(camera);
    }
    return true;
}

bool writeCameraConfig(const QString &path, const QVector<CameraSettings> &cameras, QString *error)
{
    // Built from the settings alone: keys that readCameraConfig does not know, and entries it left
    // out, are gone from the file after a save. Fields at their defaults are written out too.
    QJsonArray entries;
    for (const CameraSettings &camera : cameras) {
        entries.append(QJsonObject{
            {kSerialKey, camera.serial},
            {kNameKey, camera.displayName},
            {kKindKey, camera.kind},
            {kPathKey, camera.folder},
            {kPixelFormatKey, camera.pixelFormat},
            {kExposureKey, camera.exposure},
            {kGainKey, camera.gain},
            {kWidthKey, camera.width},
            {kHeightKey, camera.height},
            {kMaxMegapixelsKey, camera.maxMegapixels},
            {kMaxWaitingTriggersKey, camera.maxWaitingTriggers},
        });
    }
    if (!writeJsonFile(path, QJsonObject{{kCamerasKey, entries}})) {
        const QString reason = QStringLiteral("cannot write %1").arg(path);
        qCWarning(hxCoreCtrlLog).noquote() << "writeCameraConfig:" << reason;
        if (error)
            *error = reason;
        return false;
    }
    return true;
}
