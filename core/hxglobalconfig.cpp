/*
 * Moves settings between a JSON file and the fields of hxGlobalConfig, driven by one table: a row
 * of settingKeys() holds a section, a key and the functions that read, default and write one
 * field. readConfig() walks the table to fill the fields, and saveSections() walks it again to
 * rebuild the sections a saver names. Both first pass the file through checkSettingsFile(), which
 * sets a copy of a damaged file aside. The stand calibration takes a separate path:
 * readStandParam() and writeStandParam() keep it in an INI file through QSettings.
 */
#include "hxglobalconfig.h"

#include "hxapppaths.h"
#include "hxcorelog.h"
#include "hxjsonfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QSettings>

#include <functional>
#include <optional>
#include <vector>

namespace {

using Config = hxGlobalConfig;

// Both names are resolved through hxAppPaths at each use, so a changed application directory takes
// effect with the next read or save.
const char kSettingsFile[] = "user/selfdefine.json";
const char kStandParamFile[] = "user/standparam.ini";
// Copies of a damaged settings file: "selfdefine.json.bad-yyyyMMddhhmmss".
const char kDamagedCopyPattern[] = ".bad-*";

// One recognised key of selfdefine.json. read() gets QJsonValue::Undefined for a
// missing key and returns false when a present value has the wrong type (the key's
// default is then used).
struct SettingKey
{
    const char *section; // nullptr: a top-level key
    const char *key;
    const char *expected; // what read() accepts, for the log line
    std::function<bool(Config &, const QJsonValue &)> read;
    // Called when the whole section is missing, is not an object or is empty. A single key missing
    // from a usable section goes to read() instead.
    std::function<void(Config &)> whenSectionAbsent; // empty: the field keeps its value
    std::function<QJsonValue(Config &)> write;       // empty: never written
};

// A field of the settings object as a reference, for the key table.
#define HX_FIELD(member) [](Config & c) -> decltype((c.member)) { return c.member; }

// Turns an optional value into the whenSectionAbsent function of a row. With no value the result
// is an empty function, which readConfig() tests for before it calls. The lambda holds its own
// copies of the accessor and the value, because it outlives this call inside the static table.
template <typename Field, typename Value>
std::function<void(Config &)> assignWhenAbsent(Field field, std::optional<Value> absent)
{
    if (!absent)
        return {};
    const Value value = *absent;
    return [field, value](Config &c) { field(c) = value; };
}

// Takes two defaults with different roles. keyDefault stands in for a missing or unusable key
// inside a usable section; whenAbsent applies when the section itself cannot be used.
// "Virsual_Times" shows the difference: 3000 when only the key is missing, 1000 when the section
// is. Without whenAbsent a missing section leaves the field as it was.
template <typename Field>
SettingKey intKey(const char *section, const char *key, Field field, int keyDefault,
                  std::optional<int> whenAbsent = std::nullopt)
{
    return {section, key, "a whole number",
            [field, keyDefault](Config &c, const QJsonValue &v) {
                const std::optional<int> number = wholeNumber(v);
                // The field is set on failure too, so the result only tells whether the stored
                // value was used. No range is checked here; a row that needs one wraps this
                // reader, as "AutoDel_days" does.
                field(c) = number.value_or(keyDefault);
                return number.has_value();
            },
            assignWhenAbsent(field, whenAbsent),
            [field](Config &c) { return QJsonValue(field(c)); }};
}

// An empty string is still a string and is stored as it stands; keyDefault is used for a missing
// key or another type. It is captured by value once, when the table is built.
template <typename Field>
SettingKey stringKey(const char *section, const char *key, Field field, const QString &keyDefault)
{
    return {section, key, "a string",
            [field, keyDefault](Config &c, const QJsonValue &v) {
                field(c) = v.isString() ? v.toString() : keyDefault;
                return v.isString();
            },
            {},
            [field](Config &c) { return QJsonValue(field(c)); }};
}

// Strict about the type: a stored 1 or "true" is not taken as true but gives keyDefault and a
// warning. Switches kept as numbers use numberSwitchKey().
template <typename Field>
SettingKey boolKey(const char *section, const char *key, Field field, bool keyDefault)
{
    return {section, key, "true or false",
            [field, keyDefault](Config &c, const QJsonValue &v) {
                field(c) = v.isBool() ? v.toBool() : keyDefault;
                return v.isBool();
            },
            {},
            [field](Config &c) { return QJsonValue(field(c)); }};
}

// A list of names stored as an array of strings. Elements that are no strings are dropped
// one by one, so a stray entry never empties an allow-list (which would open it).
template <typename Field>
SettingKey stringListKey(const char *section, const char *key, Field field)
{
    return {section, key, "an array of strings",
            [field](Config &c, const QJsonValue &v) {
                QStringList names;
                bool allStrings = v.isArray();
                // For ["a", 5, "b"] the field gets "a" and "b" and the result is false, so the
                // stray element is logged while the names around it are used.
                for (const QJsonValue &element : v.toArray()) {
                    if (element.isString())
                        names.append(element.toString());
                    else
                        allStrings = false;
                }
                field(c) = names;
                return allStrings;
            },
            {},
            [field](Config &c) { return QJsonValue(QJsonArray::fromStringList(field(c))); }};
}

// A switch stored as 1 or 0: any non-zero number is on, everything else off.
template <typename Field>
SettingKey numberSwitchKey(const char *section, const char *key, Field field)
{
    return {section, key, "a number",
            [field](Config &c, const QJsonValue &v) {
                // Only on or off survives: a stored 2 reads as on and is saved as 1. A stored true
                // is not a number, so it reads as off and is logged.
                field(c) = v.isDouble() && v.toDouble() != 0;
                return v.isDouble();
            },
            {},
            [field](Config &c) { return QJsonValue(field(c) ? 1 : 0); }};
}

// A float that keeps its value unless a number is stored.
template <typename Field>
SettingKey floatKey(const char *section, const char *key, Field field)
{
    return {section, key, "a number",
            [field](Config &c, const QJsonValue &v) {
                // There is no default to fall back to, so reading again from a file that has lost
                // the key keeps the value of the earlier read.
                if (v.isDouble())
                    field(c) = static_cast<float>(v.toDouble());
                return v.isDouble();
            },
            {},
            [field](Config &c) { return QJsonValue(static_cast<double>(field(c))); }};
}

QString defaultTitle()
{
    return QObject::tr("轮毂识别系统");
}

// The one list that reading and saving share, built on the first call and then reused. A new
// setting needs a row here: a key without one is ignored on reading, and is dropped from the file
// when a saver rewrites its section. Rows that repeat a section name need not stand together,
// since both walks look the section up by name. The Network rows take their key defaults from a
// default-constructed NetworkPara, so those numbers are not repeated here.
const std::vector<SettingKey> &settingKeys()
{
    static const std::vector<SettingKey> keys = {
        intKey(nullptr, "tcpServerPort", HX_FIELD(tcpServerPort), 10100),
        boolKey(nullptr, "runBackRnning", HX_FIELD(runBackRnning), false),
        boolKey(nullptr, "runBackClosing", HX_FIELD(runBackClosing), false),
        {nullptr, "systitle", "a string",
         [](Config &c, const QJsonValue &v) {
             // stringKey() would capture the default title once, when the table is built; here
             // defaultTitle() runs at the read, so it follows the translator installed by then.
             c.systitle = v.isString() ? v.toString() : defaultTitle();
             return v.isString();
         },
         {},
         [](Config &c) { return QJsonValue(c.systitle); }},

        intKey("AlgPara", "Threshold", HX_FIELD(algPara.Threshold), 15),
        intKey("AlgPara", "RatioType", HX_FIELD(algPara.RatioType), 0),
        boolKey("AlgPara", "bEqual", HX_FIELD(algPara.bEqual), false),
        intKey("AlgPara", "filterSize", HX_FIELD(algPara.filterSize), 50),
        intKey("AlgPara", "circle_polarity", HX_FIELD(algPara.circle_polarity), 0),
        intKey("AlgPara", "circle_edgewidth", HX_FIELD(algPara.circle_edgewidth), 3),
        intKey("AlgPara", "circle_acthres", HX_FIELD(algPara.circle_acthres), 3),
        intKey("AlgPara", "useBackground", HX_FIELD(algPara.useBackground), 0),

        intKey("DetectImage", "Debug", HX_FIELD(Debug), 1001),
        boolKey("DetectImage", "saveCutOKImg", HX_FIELD(saveCutOKImg), false),
        boolKey("DetectImage", "saveCutNGImg", HX_FIELD(saveCutNGImg), false),
        boolKey("DetectImage", "saveSrcNGImg", HX_FIELD(saveSrcNGImg), false),
        boolKey("DetectImage", "saveSrcOKImg", HX_FIELD(saveSrcOKImg), false),
        boolKey("DetectImage", "saveSrcNGImg_value", HX_FIELD(saveSrcNGImg_value), false),
        boolKey("DetectImage", "saveSrcOKImg_value", HX_FIELD(saveSrcOKImg_value), false),
        {"DetectImage", "SaveImgPath", "a string",
         [](Config &c, const QJsonValue &v) {
             c.SaveImgPath = v.isString() ? v.toString() : QString();
             // An empty path counts as unset and becomes appDir, which readConfig() assigns before
             // it walks the table. An empty string is accepted without a warning, and the next
             // saveSystemConfig() writes the folder chosen here into the file.
             if (c.SaveImgPath.isEmpty())
                 c.SaveImgPath = c.appDir;
             return v.isString();
         },
         {},
         [](Config &c) { return QJsonValue(c.SaveImgPath); }},

        intKey("AutoSystem", "AutoSendTick2COM", HX_FIELD(AutoSendTick2COM), 0, 1),
        intKey("AutoSystem", "AutoSendTick2Net", HX_FIELD(AutoSendTick2Net), 0, 1),
        intKey("AutoSystem", "SendChannelRes2COM", HX_FIELD(SendChannelRes2COM), 0, 1),
        intKey("AutoSystem", "SendChannelRes2Net", HX_FIELD(SendChannelRes2Net), 0, 1),
        intKey("AutoSystem", "SendDetectStr2Net", HX_FIELD(SendDetectStr2Net), 0, 1),
        intKey("AutoSystem", "IsUseRaster", HX_FIELD(IsUseRaster), 0, 1),
        intKey("AutoSystem", "SaveD2HCsv", HX_FIELD(SaveD2HCsv), 0, 0),
        intKey("AutoSystem", "IsUseChannel", HX_FIELD(IsUseChannel), 0, 0),
        intKey("AutoSystem", "StartAndDetect", HX_FIELD(StartAndDetect), 0, 1),
        intKey("AutoSystem", "CameraTrigerType", HX_FIELD(CameraTrigerType), 0, 1),
        intKey("AutoSystem", "showThressValue", HX_FIELD(showThressValue), 0),
        intKey("AutoSystem", "showThressList", HX_FIELD(showThressList), 0),

        intKey("plcPara", "TrigerFilter", HX_FIELD(TrigerFilter), 1, 1),
        intKey("plcPara", "CamTrigDelay", HX_FIELD(CamTrigDelay), 1, 1),
        intKey("plcPara", "CamTrigPulse", HX_FIELD(CamTrigPulse), 1, 1),
        intKey("plcPara", "LightDelay", HX_FIELD(LightDelay), 1, 1),
        intKey("plcPara", "TrigerType", HX_FIELD(TrigerType), 0, 1),
        intKey("plcPara", "ResHoldTime", HX_FIELD(ResHoldTime), 1500, 1500),
        intKey("plcPara", "TimeOutCount", HX_FIELD(TimeOutCount), 10, 10),
        intKey("plcPara", "ShowTimeOutMsg", HX_FIELD(ShowTimeOutMsg), 0, 0),
        intKey("plcPara", "IsRestartServer", HX_FIELD(IsRestartServer), 0, 0),
        intKey("plcPara", "IsSaveMsgInlog", HX_FIELD(IsSaveMsgInlog), 0, 0),

        intKey("DetectModl", "Virsual_Camera", HX_FIELD(Virsual_Camera), 0, 0),
        intKey("DetectModl", "Virsual_Times", HX_FIELD(Virsual_Times), 3000, 1000),
        intKey("DetectModl", "UseCutImg", HX_FIELD(UseCutImg), 0, 0),

        // Read only: no saver owns this section, so the file keeps whatever it holds.
        [] {
            SettingKey key = intKey("PLCCommunicate", "ThreadWaitTime", HX_FIELD(ThreadWaitTime), 200, 200);
            // saveSections() skips a row whose write is empty, so this key is not written even if
            // a saver names its section.
            key.write = {};
            return key;
        }(),
        [] {
            SettingKey key = intKey("PLCCommunicate", "NoAsk", HX_FIELD(NoAsk), 0, 0);
            key.write = {};
            return key;
        }(),

        {"detectState", "isOnline", "true, false or a number",
         [](Config &c, const QJsonValue &v) {
             // Two stored forms are read, but one is written: a stored 1 reads as online and is
             // saved as true.
             c.isOnline = (v.isBool() && v.toBool()) || (v.isDouble() && v.toDouble() != 0);
             return v.isBool() || v.isDouble();
         },
         {},
         [](Config &c) { return QJsonValue(c.isOnline); }},

        floatKey("Dia2Th", "k", HX_FIELD(k)),
        floatKey("Dia2Th", "b", HX_FIELD(b)),

        numberSwitchKey("alg", "useThickness", HX_FIELD(useThickness)),
        numberSwitchKey("alg", "useDiameter", HX_FIELD(useDiameter)),

        intKey("CheckDB", "AutoDelCountUser", HX_FIELD(AutoDelCountUser), 100000, 100000),
        intKey("CheckDB", "AutoDelCountWarn", HX_FIELD(AutoDelCountWarn), 100000, 100000),
        intKey("CheckDB", "AutoDelTime", HX_FIELD(AutoDelTime), 0, 0),
        [] {
            SettingKey key = intKey("CheckDB", "AutoDel_days", HX_FIELD(AutoDel_days), 3650, 3650);
            // Copied before key.read is replaced, because the new reader calls the old one. The
            // copy is captured by value and so lives on in the table after this local key is gone.
            const auto readNumber = key.read;
            key.read = [readNumber](Config &c, const QJsonValue &v) {
                const bool accepted = readNumber(c, v);
                // The limit is applied after the number is read: a stored 0 or -5 becomes 3650.
                // The result still reports the type check alone, so the replacement is not logged.
                if (c.AutoDel_days < 1)
                    c.AutoDel_days = 3650;
                return accepted;
            };
            return key;
        }(),

        [] {
            SettingKey key =
                intKey("CheckDB", "unstoredRowsMax", HX_FIELD(unstoredRowsMax), ResultDb::kUnstoredRowsMax,
                       ResultDb::kUnstoredRowsMax);
            // Used for the warning only; the range itself is enforced in the reader below, so the
            // two have to agree.
            key.expected = "a whole number of 1 or more";
            const auto readNumber = key.read;
            key.read = [readNumber](Config &c, const QJsonValue &v) {
                // readNumber() has to run first, since it sets the field that the second test
                // looks at. A stored 0 passes the first test and fails the second; it is then
                // replaced by the default and logged. A missing key gets the default from
                // readNumber() and causes no warning.
                const bool accepted = readNumber(c, v) && c.unstoredRowsMax >= 1;
                if (c.unstoredRowsMax < 1)
                    c.unstoredRowsMax = ResultDb::kUnstoredRowsMax;
                return accepted;
            };
            return key;
        }(),

        stringKey("Network", "listenAddress", HX_FIELD(network.listenAddress), NetworkPara().listenAddress),
        boolKey("Network", "useTls", HX_FIELD(network.useTls), NetworkPara().useTls),
        stringListKey("Network", "clientNames", HX_FIELD(network.clientNames)),
        intKey("Network", "maxMessageBytes", HX_FIELD(network.maxMessageBytes), NetworkPara().maxMessageBytes),
        intKey("Network", "maxConnections", HX_FIELD(network.maxConnections), NetworkPara().maxConnections),
        intKey("Network", "maxTransferBytes", HX_FIELD(network.maxTransferBytes), NetworkPara().maxTransferBytes),
        stringKey("Network", "tlsCertificate", HX_FIELD(network.tlsCertificate), NetworkPara().tlsCertificate),
        stringKey("Network", "tlsKey", HX_FIELD(network.tlsKey), NetworkPara().tlsKey),
        intKey("Network", "nameTakeoverSilenceMs", HX_FIELD(network.nameTakeoverSilenceMs),
               NetworkPara().nameTakeoverSilenceMs),
        stringKey("Network", "plcListenAddress", HX_FIELD(network.plcListenAddress), NetworkPara().plcListenAddress),
        stringKey("Network", "webSocketListenAddress", HX_FIELD(network.webSocketListenAddress),
                  NetworkPara().webSocketListenAddress),
        intKey("Network", "webSocketMaxMessageBytes", HX_FIELD(network.webSocketMaxMessageBytes),
               NetworkPara().webSocketMaxMessageBytes),
        intKey("Network", "webSocketMaxUnsentBytes", HX_FIELD(network.webSocketMaxUnsentBytes),
               NetworkPara().webSocketMaxUnsentBytes),
        intKey("Network", "webSocketTotalMaxUnsentBytes", HX_FIELD(network.webSocketTotalMaxUnsentBytes),
               NetworkPara().webSocketTotalMaxUnsentBytes),
        intKey("Network", "sessionQueueMaxMessages", HX_FIELD(network.sessionQueueMaxMessages),
               NetworkPara().sessionQueueMaxMessages),
        intKey("Network", "sessionQueueMaxBytes", HX_FIELD(network.sessionQueueMaxBytes),
               NetworkPara().sessionQueueMaxBytes),
        intKey("Network", "sessionMaxUnsentBytes", HX_FIELD(network.sessionMaxUnsentBytes),
               NetworkPara().sessionMaxUnsentBytes),
        intKey("Network", "totalMaxUnsentBytes", HX_FIELD(network.totalMaxUnsentBytes),
               NetworkPara().totalMaxUnsentBytes),
        intKey("Network", "bindTimeoutMs", HX_FIELD(network.bindTimeoutMs), NetworkPara().bindTimeoutMs),
        intKey("Network", "tlsHandshakeTimeoutMs", HX_FIELD(network.tlsHandshakeTimeoutMs),
               NetworkPara().tlsHandshakeTimeoutMs),
        intKey("Network", "maxConnectionsPerPeer", HX_FIELD(network.maxConnectionsPerPeer),
               NetworkPara().maxConnectionsPerPeer),
        intKey("Network", "unboundMaxBodyBytes", HX_FIELD(network.unboundMaxBodyBytes),
               NetworkPara().unboundMaxBodyBytes),
        intKey("Network", "transferMinBytesPerSecond", HX_FIELD(network.transferMinBytesPerSecond),
               NetworkPara().transferMinBytesPerSecond),
        intKey("Network", "transferMinDeadlineMs", HX_FIELD(network.transferMinDeadlineMs),
               NetworkPara().transferMinDeadlineMs),
        intKey("Network", "peerWarningIntervalMs", HX_FIELD(network.peerWarningIntervalMs),
               NetworkPara().peerWarningIntervalMs),
    };
    return keys;
}

#undef HX_FIELD

// An empty object counts as absent, which changes the values chosen: with "plcPara": {} the field
// TrigerType becomes 1, the value for a missing section, and not 0, the default of the key.
bool isUsableSection(const QJsonValue &value)
{
    return value.isObject() && !value.toObject().isEmpty();
}

// Keeps a copy of the damaged settings file beside it, unless one with the same bytes is kept
// already (a station restarted on the same file would otherwise add a copy at every start).
// False when a copy was needed and could not be made; *copy names the copy.
bool keepDamagedCopy(const QString &path, QString *copy)
{
    *copy = damagedFileAsideName(path);
    QFile file(path);
    // *copy already holds the planned name here, so the caller's message can name it when this
    // fails.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray damaged = file.readAll();
    file.close();
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    // Reverse name order puts the latest copy first, because the time stamp in the name runs from
    // year to second.
    for (const QFileInfo &kept : folder.entryInfoList({info.fileName() + QLatin1String(kDamagedCopyPattern)},
                                                      QDir::Files, QDir::Name | QDir::Reversed)) {
        QFile candidate(kept.filePath());
        // Comparing sizes first spares opening and reading a copy that cannot match.
        if (candidate.size() == damaged.size() && candidate.open(QIODevice::ReadOnly)
            && candidate.readAll() == damaged) {
            *copy = kept.filePath();
            return true;
        }
    }
    // QFile::copy() does not overwrite, so a file that already has the new name stays as it is and
    // the result is false.
    return QFile::copy(path, *copy);
}

// The two damaged states matter to a save: saveSections() goes on after DamagedAndKept but stops
// after DamagedNotKept, where writing would destroy the only copy. readConfig() tells only Sound
// from the other two.
enum class SettingsFile { Sound, DamagedAndKept, DamagedNotKept };

// A settings file that does not hold a JSON object is reported and kept as a copy, so
// neither the defaults read in its place nor a save can lose it. For a damaged file the
// reason, naming the copy, goes to *error.
SettingsFile checkSettingsFile(const QString &path, QString *error)
{
    QString why;
    if (!isDamagedJsonFile(path, &why))
        return SettingsFile::Sound;
    QString copy;
    const bool kept = keepDamagedCopy(path, &copy);
    *error = kept ? QStringLiteral("%1 is damaged (%2); a copy is kept as %3").arg(path, why, copy)
                  : QStringLiteral("%1 is damaged (%2); no copy could be kept as %3").arg(path, why, copy);
    // Logged here on behalf of both callers; saveSections() does not pass the text on, so this
    // line is its only trace.
    qCWarning(hxCoreLog).noquote() << "hxGlobalConfig:" << *error;
    return kept ? SettingsFile::DamagedAndKept : SettingsFile::DamagedNotKept;
}

} // namespace

hxGlobalConfig::hxGlobalConfig() = default;

hxGlobalConfig::~hxGlobalConfig() = default;

void hxGlobalConfig::getDia2Th(float &outK, float &outB)
{
    outK = k;
    outB = b;
}

// Changes memory only. The file gets the pair when saveDetectConfig() writes the Dia2Th section.
void hxGlobalConfig::setDia2Th(float newK, float newB)
{
    k = newK;
    b = newB;
}

QString hxGlobalConfig::settingsFilePath()
{
    return hxAppPaths::path(QLatin1String(kSettingsFile));
}

QString hxGlobalConfig::standParamFilePath()
{
    return hxAppPaths::path(QLatin1String(kStandParamFile));
}

// Walks the whole table even when the file is damaged, so false means that the file was damaged,
// not that the fields were left alone. Single bad values are logged and do not change the result.
// The directory given here does not choose the file, which settingsFilePath() finds through
// hxAppPaths; it becomes appDir, the fallback for SaveImgPath. The caller may pass null for the
// error text.
bool hxGlobalConfig::readConfig(const QString &dir, QString *error)
{
    // Has to come before the loop, where the reader of SaveImgPath copies appDir.
    appDir = dir;
    QString damage;
    const bool sound = checkSettingsFile(settingsFilePath(), &damage) == SettingsFile::Sound;
    // Assigned for a sound file too, so a message left from an earlier call is cleared.
    if (error)
        *error = damage;
    const QJsonObject root = readJsonFile(settingsFilePath());
    for (const SettingKey &entry : settingKeys()) {
        QJsonValue value;
        if (entry.section) {
            const QJsonValue section = root.value(QLatin1String(entry.section));
            if (!isUsableSection(section)) {
                if (entry.whenSectionAbsent)
                    entry.whenSectionAbsent(*this);
                // read() is not called for a missing section, so a field without a
                // whenSectionAbsent function keeps what it held, and nothing is logged.
                continue;
            }
            // A missing key comes back as Undefined, which makes read() choose its default and
            // keeps the warning below silent.
            value = section.toObject().value(QLatin1String(entry.key));
        } else {
            value = root.value(QLatin1String(entry.key));
        }
        // read() stands first because it runs for its effect on the field; the second test only
        // holds back the warning for keys that are merely missing. For example, "saveCutOKImg": 1
        // leaves the field false and logs "DetectImage/saveCutOKImg".
        if (!entry.read(*this, value) && !value.isUndefined()) {
            const QString name = entry.section ? QStringLiteral("%1/%2").arg(entry.section, entry.key)
                                               : QString::fromLatin1(entry.key);
            qCWarning(hxCoreLog).noquote()
                << QStringLiteral("Bad value in '%1'. Expected: %2").arg(name, entry.expected);
        }
    }
    return sound;
}

// AlgPara is written here and by saveSystemConfig(), both from the same fields. Top-level keys
// stay as the file has them.
bool hxGlobalConfig::saveDetectConfig()
{
    return saveSections("saveDetectConfig",
                        {QStringLiteral("detectState"), QStringLiteral("Dia2Th"), QStringLiteral("alg"),
                         QStringLiteral("CheckDB"), QStringLiteral("AlgPara")},
                        false);
}

// The only saver that also writes the top-level rows, so a changed tcpServerPort or systitle
// reaches the file through this call.
bool hxGlobalConfig::saveSystemConfig()
{
    return saveSections("saveSystemConfig",
                        {QStringLiteral("DetectModl"), QStringLiteral("DetectImage"), QStringLiteral("AutoSystem"),
                         QStringLiteral("AlgPara"), QStringLiteral("Network")},
                        true);
}

bool hxGlobalConfig::savePlcConfig()
{
    return saveSections("savePlcConfig", {QStringLiteral("plcPara")}, false);
}

// Rebuilds the named sections from the fields and keeps the rest of the file. A named section
// starts out empty, so keys in it that have no row disappear, while other sections and unknown
// top-level keys survive. The fields are written as they stand: a save before the first
// readConfig() stores their initial values. `saver` serves only the log line.
bool hxGlobalConfig::saveSections(const char *saver, const QStringList &sections, bool topLevelKeys)
{
    const QString path = settingsFilePath();
    // A file damaged since it was read is kept before the save replaces it.
    QString damage;
    if (checkSettingsFile(path, &damage) == SettingsFile::DamagedNotKept)
        return false;

    // Read again at each save, so edits made to the other sections since readConfig() are not
    // undone.
    QJsonObject root = readJsonFile(path);
    // Gathers the keys by section first. A QJsonObject holds its nested objects by value, so
    // adding to a section inside root would mean taking it out and putting it back for each key.
    QMap<QString, QJsonObject> replaced;
    for (const SettingKey &entry : settingKeys()) {
        if (!entry.write)
            continue;
        if (!entry.section) {
            if (topLevelKeys)
                root.insert(QLatin1String(entry.key), entry.write(*this));
        } else if (sections.contains(QLatin1String(entry.section))) {
            replaced[QLatin1String(entry.section)].insert(QLatin1String(entry.key), entry.write(*this));
        }
    }
    // insert() replaces the old section as a whole and does not merge. For savePlcConfig() the map
    // holds "plcPara" alone, so that is the one section that changes.
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it)
        root.insert(it.key(), it.value());

    if (!writeJsonFile(path, root)) {
        qCWarning(hxCoreLog).noquote() << "hxGlobalConfig::" << saver << ": settings not saved to" << path;
        return false;
    }
    return true;
}

// A missing file is no error: the defaults then apply, for instance the points (0,0) and (100,100)
// with a scale of 1.0. They apply to missing keys only; a stored text that is no number converts
// to 0. Nothing tells the caller whether a value was stored or defaulted.
void hxGlobalConfig::readStandParam()
{
    const QSettings ini(standParamFilePath(), QSettings::IniFormat);
    // The mixed case of "point1_X" and "point1_y" belongs to the file format. writeStandParam()
    // spells the keys the same way, and QSettings tells upper from lower case on Linux, so a
    // change on one side alone would lose the value.
    point1 = QPoint(ini.value(QStringLiteral("point1_X"), 0).toInt(), ini.value(QStringLiteral("point1_y"), 0).toInt());
    point2 = QPoint(ini.value(QStringLiteral("point2_x"), 100).toInt(),
                    ini.value(QStringLiteral("point2_y"), 100).toInt());
    scale = ini.value(QStringLiteral("scale"), 1.0).toDouble();
    length = ini.value(QStringLiteral("length"), 1000.0).toDouble();
    pointXoffset = ini.value(QStringLiteral("pointXoffset"), 0.0).toDouble();
    pointYoffset = ini.value(QStringLiteral("pointYoffset"), 0.0).toDouble();
    pointCircle = ini.value(QStringLiteral("pointCircle"), 20).toInt();
}

bool hxGlobalConfig::writeStandParam()
{
    // QSettings starts from the existing file, so entries other than the keys set below stay in
    // it.
    QSettings ini(standParamFilePath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("point1_X"), point1.x());
    ini.setValue(QStringLiteral("point1_y"), point1.y());
    ini.setValue(QStringLiteral("point2_x"), point2.x());
    ini.setValue(QStringLiteral("point2_y"), point2.y());
    ini.setValue(QStringLiteral("scale"), scale);
    ini.setValue(QStringLiteral("length"), length);
    ini.setValue(QStringLiteral("pointXoffset"), pointXoffset);
    ini.setValue(QStringLiteral("pointYoffset"), pointYoffset);
    ini.setValue(QStringLiteral("pointCircle"), pointCircle);
    // setValue() changes only the copy in memory. sync() forces the write now, so that status()
    // can report a failure; left to the destructor, the write would come after the result was
    // given.
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        qCWarning(hxCoreLog).noquote() << "hxGlobalConfig::writeStandParam: calibration not saved to"
                                       << ini.fileName();
        return false;
    }
    return true;
}
