/*
 * Reads the exposure times and the switch from a JSON file, and writes a default file when it gets
 * no content.
 */
#include "exposureconfig.h"

#include "hxapplog.h"
#include "hxjsonfile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace {

const char kTimesKey[] = "exposureTime";
const char kSwitchKey[] = "switch";
const char kDefaultTime[] = "1000";

bool wholeNumber(const QJsonValue &value, int *number)
{
    if (value.isDouble()) {
        *number = value.toInt();
        return true;
    }
    // toString() is empty for a value that is not text, such as true or null, and toInt() then
    // reports failure. "1000" gives 1000, "abc" fails.
    bool ok = false;
    *number = value.toString().toInt(&ok);
    return ok;
}

} // namespace

bool ExposureConfig::load(const QString &file, ExposureConfig *config)
{
    const QJsonObject object = readJsonFile(file);
    // A valid but empty object {} counts as unreadable too and is replaced. The config is left
    // untouched; the defaults written are not loaded into it.
    if (object.isEmpty()) {
        qCDebug(hxAppLog) << "Json file parsing failed!";
        writeJsonFile(file, {{QLatin1String(kTimesKey), QJsonArray{QLatin1String(kDefaultTime)}},
                             {QLatin1String(kSwitchKey), 0}});
        return false;
    }
    // A missing key or a value that is no array gives an empty array, so no times are added.
    for (const QJsonValue &value : object.value(QLatin1String(kTimesKey)).toArray()) {
        int time = 0;
        if (wholeNumber(value, &time))
            config->times.append(time);
        else
            qCWarning(hxAppLog).noquote() << "an exposure time in" << file << "is no whole number; it is left out";
    }
    config->switchOn = object.value(QLatin1String(kSwitchKey)).toInt() != 0;
    return true;
}
