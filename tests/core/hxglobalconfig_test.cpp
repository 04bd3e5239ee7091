/*
 * Checks how settings are read from user/selfdefine.json below the application directory and
 * written back. A setting can have two fallbacks, one for a missing or empty section and another
 * for a section that is there without the key, and the tests pin both. A saver replaces its own
 * sections and must keep the rest of the stored object. Content that is damaged is copied aside,
 * whether a load or a save meets it first. Round-trip tests load into a second config object, so
 * that no checked value can come from memory. The last tests do the same for user/standparam.ini.
 */
#include "hxglobalconfig.h"
#include "hxjsonfile.h"
#include "qtmessageguard.h"
#include "tempappdir.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// Gives each test a new application directory and a config that is not loaded yet, so a test can
// put its settings file in place before it calls load().
class GlobalConfigTest : public ::testing::Test
{
protected:
    void writeSettings(const QJsonObject &object) { dir.writeFile("user/selfdefine.json", QJsonDocument(object).toJson()); }
    // Parses the file directly and not through hxGlobalConfig, so a fault in the reader cannot
    // hide one in a saver. Text that does not parse gives an empty object, and the key checks then
    // fail instead of crashing.
    QJsonObject storedSettings() const { return QJsonDocument::fromJson(dir.readFile("user/selfdefine.json")).object(); }
    void load() { config.readConfig(dir.path()); }

    // Stands before config because members are constructed in order: the replaced application
    // directory is in force before config exists, and it is given back only after config is
    // destroyed.
    TempAppDir dir;
    hxGlobalConfig config;
};

// Pairs a key name with a pointer to the member, so that one loop can check the same fields in two
// situations and name the one that fails.
struct IntField
{
    const char *name;
    int hxGlobalConfig::*field;
};

// The switches whose section-absent value (1) differs from their key default (0).
const IntField autoSystemOnWhenAbsent[] = {
    {"AutoSendTick2COM", &hxGlobalConfig::AutoSendTick2COM}, {"AutoSendTick2Net", &hxGlobalConfig::AutoSendTick2Net},
    {"SendChannelRes2COM", &hxGlobalConfig::SendChannelRes2COM},
    {"SendChannelRes2Net", &hxGlobalConfig::SendChannelRes2Net},
    {"SendDetectStr2Net", &hxGlobalConfig::SendDetectStr2Net}, {"IsUseRaster", &hxGlobalConfig::IsUseRaster},
    {"StartAndDetect", &hxGlobalConfig::StartAndDetect}, {"CameraTrigerType", &hxGlobalConfig::CameraTrigerType},
};

TEST_F(GlobalConfigTest, NoFileGivesTheSectionAbsentValues)
{
    // No settings file has been written, so these are the values in force on a first start. They
    // also apply to a section that an existing file lacks, so changing one alters the behaviour of
    // installations whose file never mentioned it.
    load();
    EXPECT_EQ(config.appDir, dir.path());
    EXPECT_EQ(config.tcpServerPort, 10100);
    EXPECT_FALSE(config.runBackRnning);
    EXPECT_FALSE(config.runBackClosing);
    EXPECT_EQ(config.systitle, QObject::tr("轮毂识别系统"));
    EXPECT_EQ(config.algPara.Threshold, 15);
    EXPECT_EQ(config.algPara.filterSize, 50);
    EXPECT_EQ(config.algPara.circle_edgewidth, 3);
    EXPECT_EQ(config.Debug, 0);
    EXPECT_FALSE(config.saveSrcOKImg);
    EXPECT_TRUE(config.SaveImgPath.isEmpty());
    for (const IntField &f : autoSystemOnWhenAbsent)
        EXPECT_EQ(config.*(f.field), 1) << f.name;
    EXPECT_EQ(config.SaveD2HCsv, 0);
    EXPECT_EQ(config.IsUseChannel, 0);
    EXPECT_EQ(config.showThressValue, 0);
    EXPECT_EQ(config.TrigerFilter, 1);
    EXPECT_EQ(config.TrigerType, 1);
    EXPECT_EQ(config.ResHoldTime, 1500);
    EXPECT_EQ(config.TimeOutCount, 10);
    EXPECT_EQ(config.IsSaveMsgInlog, 0);
    EXPECT_EQ(config.Virsual_Camera, 0);
    EXPECT_EQ(config.Virsual_Times, 1000);
    EXPECT_EQ(config.ThreadWaitTime, 200);
    EXPECT_EQ(config.NoAsk, 0);
    EXPECT_FALSE(config.isOnline);
    EXPECT_FLOAT_EQ(config.k, -0.00077528844f);
    EXPECT_FLOAT_EQ(config.b, 0.7862446f);
    EXPECT_FALSE(config.useThickness);
    EXPECT_EQ(config.AutoDelCountUser, 100000);
    EXPECT_EQ(config.AutoDelCountWarn, 100000);
    EXPECT_EQ(config.AutoDelTime, 0);
    EXPECT_EQ(config.AutoDel_days, 3650);
    EXPECT_EQ(config.unstoredRowsMax, 10000);
    EXPECT_EQ(config.network.listenAddress, QStringLiteral("*"));
    EXPECT_FALSE(config.network.useTls);
    EXPECT_TRUE(config.network.clientNames.isEmpty());
    // 100 * 1024 * 1024 bytes.
    EXPECT_EQ(config.network.maxMessageBytes, 104857600);
    EXPECT_EQ(config.network.tlsKey, QStringLiteral(":/hxssl.key"));
    EXPECT_EQ(config.network.sessionQueueMaxMessages, 1000);
    EXPECT_EQ(config.network.sessionQueueMaxBytes, 16 * 1024 * 1024);
    EXPECT_EQ(config.network.sessionMaxUnsentBytes, 64 * 1024 * 1024);
    EXPECT_EQ(config.network.webSocketMaxUnsentBytes, 64 * 1024 * 1024);
    // Eight times the single limit of 64 MiB above: 8 * 64 = 512.
    EXPECT_EQ(config.network.totalMaxUnsentBytes, 512 * 1024 * 1024);
    EXPECT_EQ(config.network.webSocketTotalMaxUnsentBytes, 512 * 1024 * 1024);
    EXPECT_EQ(config.network.bindTimeoutMs, 10000);
    EXPECT_EQ(config.network.tlsHandshakeTimeoutMs, 10000);
    EXPECT_EQ(config.network.maxConnectionsPerPeer, 16);
    EXPECT_EQ(config.network.unboundMaxBodyBytes, 64 * 1024);
    EXPECT_EQ(config.network.transferMinBytesPerSecond, 1024 * 1024);
    EXPECT_EQ(config.network.transferMinDeadlineMs, 10000);
    EXPECT_EQ(config.network.peerWarningIntervalMs, 1000);
}

TEST_F(GlobalConfigTest, EmptySectionsCountAsAbsent)
{
    // An empty object and a value that is not an object at all, here the text under "plcPara", are
    // both treated like a missing section. TrigerType therefore stays 1, while sections that are
    // present without their keys give 0 in the next test.
    writeSettings({{"DetectImage", QJsonObject()}, {"AutoSystem", QJsonObject()}, {"DetectModl", QJsonObject()},
                   {"plcPara", "not an object"}});
    load();
    EXPECT_TRUE(config.SaveImgPath.isEmpty());
    EXPECT_EQ(config.Debug, 0);
    EXPECT_EQ(config.AutoSendTick2COM, 1);
    EXPECT_EQ(config.Virsual_Times, 1000);
    EXPECT_EQ(config.TrigerType, 1);
}

TEST_F(GlobalConfigTest, PresentSectionsWithoutTheirKeysTakeTheKeyDefaults)
{
    // One unrelated key is enough to make a section count as present, which moves its settings
    // from the section-absent values to the key defaults.
    const QJsonObject other{{"unrelated", 1}};
    writeSettings({{"DetectImage", other}, {"AutoSystem", other}, {"DetectModl", other}, {"plcPara", other},
                   {"CheckDB", other}, {"AlgPara", other}});
    load();
    // Besides the switches in the loop, four values differ from the case without a file:
    // SaveImgPath is the application directory instead of empty, Debug is 1001 instead of 0,
    // Virsual_Times is 3000 instead of 1000 and TrigerType is 0 instead of 1. AutoDel_days is 3650
    // either way.
    EXPECT_EQ(config.SaveImgPath, dir.path());
    EXPECT_EQ(config.Debug, 1001);
    for (const IntField &f : autoSystemOnWhenAbsent)
        EXPECT_EQ(config.*(f.field), 0) << f.name;
    EXPECT_EQ(config.Virsual_Times, 3000);
    EXPECT_EQ(config.TrigerType, 0);
    EXPECT_EQ(config.AutoDel_days, 3650);
    EXPECT_EQ(config.algPara.circle_acthres, 3);
}

// Each case carries its own check, because the fields differ in type and some cases need two
// assertions.
struct StoredValueCase
{
    const char *name;
    QJsonObject file;
    std::function<void(const hxGlobalConfig &)> check;
};

TEST_F(GlobalConfigTest, StoredValuesOfTheWrongTypeReadAsDefaults)
{
    // A port must be a whole number that fits an int: 8080.5 has a fraction and 1e12 exceeds
    // 2147483647, so both give 10100. For AutoDel_days and unstoredRowsMax a stored 0 also reads
    // as the default, and so does -5 days. Switches differ in what they accept: isOnline takes
    // true and also the number 2, useDiameter takes the number 1, useThickness ignores a boolean
    // and useTls ignores a number. A shared reader for all switches would therefore change the
    // meaning of stored files.
    const std::vector<StoredValueCase> cases = {
        {"port as string", {{"tcpServerPort", "8080"}}, [](auto &c) { EXPECT_EQ(c.tcpServerPort, 10100); }},
        {"port with fraction", {{"tcpServerPort", 8080.5}}, [](auto &c) { EXPECT_EQ(c.tcpServerPort, 10100); }},
        {"port beyond int", {{"tcpServerPort", 1e12}}, [](auto &c) { EXPECT_EQ(c.tcpServerPort, 10100); }},
        {"port as number", {{"tcpServerPort", 9000}}, [](auto &c) { EXPECT_EQ(c.tcpServerPort, 9000); }},
        {"days zero", {{"CheckDB", QJsonObject{{"AutoDel_days", 0}}}}, [](auto &c) { EXPECT_EQ(c.AutoDel_days, 3650); }},
        {"days negative", {{"CheckDB", QJsonObject{{"AutoDel_days", -5}}}},
         [](auto &c) { EXPECT_EQ(c.AutoDel_days, 3650); }},
        {"unstored rows", {{"CheckDB", QJsonObject{{"unstoredRowsMax", 500}}}},
         [](auto &c) { EXPECT_EQ(c.unstoredRowsMax, 500); }},
        {"no unstored rows at all", {{"CheckDB", QJsonObject{{"unstoredRowsMax", 0}}}},
         [](auto &c) { EXPECT_EQ(c.unstoredRowsMax, 10000); }},
        {"online true", {{"detectState", QJsonObject{{"isOnline", true}}}}, [](auto &c) { EXPECT_TRUE(c.isOnline); }},
        {"online number", {{"detectState", QJsonObject{{"isOnline", 2}}}}, [](auto &c) { EXPECT_TRUE(c.isOnline); }},
        {"thickness as bool", {{"alg", QJsonObject{{"useThickness", true}}}},
         [](auto &c) { EXPECT_FALSE(c.useThickness); }},
        {"diameter as number", {{"alg", QJsonObject{{"useDiameter", 1}}}}, [](auto &c) { EXPECT_TRUE(c.useDiameter); }},
        {"k as string keeps value", {{"Dia2Th", QJsonObject{{"k", "x"}, {"b", 0.5}}}},
         [](auto &c) {
             // k is refused while b beside it is taken, so the two fall back separately.
             EXPECT_FLOAT_EQ(c.k, -0.00077528844f);
             EXPECT_FLOAT_EQ(c.b, 0.5f);
         }},
        {"title as number", {{"systitle", 3}}, [](auto &c) { EXPECT_EQ(c.systitle, QObject::tr("轮毂识别系统")); }},
        {"TLS as number", {{"Network", QJsonObject{{"useTls", 1}}}}, [](auto &c) { EXPECT_FALSE(c.network.useTls); }},
        {"client names as one string", {{"Network", QJsonObject{{"clientNames", "plc"}}}},
         [](auto &c) { EXPECT_TRUE(c.network.clientNames.isEmpty()); }},
        {"a stray client name keeps the others", {{"Network", QJsonObject{{"clientNames", QJsonArray{"plc", 7, "mes"}}}}},
         [](auto &c) { EXPECT_EQ(c.network.clientNames, (QStringList{"plc", "mes"})); }},
    };
    for (const StoredValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new config for each case, because a reader that keeps the present value on bad input
        // would otherwise show what an earlier case had loaded.
        hxGlobalConfig fresh;
        writeSettings(c.file);
        fresh.readConfig(dir.path());
        c.check(fresh);
    }
}

TEST_F(GlobalConfigTest, EachSaverReplacesOnlyItsOwnSections)
{
    // Each hand-written key stands for one rule. The unknown top-level entry and PLCCommunicate
    // survive every saver called here, detectState is left alone by the system saver, and AlgPara
    // is rebuilt, which drops its extra key.
    const QJsonObject handEdited{
        {"handTopLevel", "kept"},
        {"detectState", QJsonObject{{"isOnline", 1}, {"handKey", "kept by the system saver"}}},
        {"AlgPara", QJsonObject{{"Threshold", 15}, {"handKey", "dropped"}}},
        {"PLCCommunicate", QJsonObject{{"ThreadWaitTime", 7}, {"handKey", "never touched"}}},
    };
    writeSettings(handEdited);
    load();
    config.tcpServerPort = 12345;
    config.algPara.filterSize = 77;
    ASSERT_TRUE(config.saveSystemConfig());

    QJsonObject stored = storedSettings();
    EXPECT_EQ(stored.value("handTopLevel").toString(), QStringLiteral("kept"));
    EXPECT_EQ(stored.value("tcpServerPort").toInt(), 12345);
    EXPECT_EQ(stored.value("detectState").toObject().value("handKey").toString(),
              QStringLiteral("kept by the system saver"));
    EXPECT_FALSE(stored.value("AlgPara").toObject().contains("handKey"));
    EXPECT_EQ(stored.value("AlgPara").toObject().value("filterSize").toInt(), 77);
    // The section is written whole from the config, so it has eight keys although the file held
    // two. A key added to it needs this count raised.
    EXPECT_EQ(stored.value("AlgPara").toObject().keys().size(), 8);
    EXPECT_EQ(stored.value("PLCCommunicate").toObject(), handEdited.value("PLCCommunicate").toObject());
    // The load filled these settings with fallbacks, but this saver must not store them: a section
    // that is present no longer gives its section-absent values.
    EXPECT_FALSE(stored.contains("plcPara"));
    EXPECT_FALSE(stored.contains("CheckDB"));

    ASSERT_TRUE(config.saveDetectConfig());
    stored = storedSettings();
    // The saver that owns detectState has now run, so the unknown key is gone, and isOnline, read
    // from the number 1, is stored as a boolean. useThickness is stored as the number 0 instead,
    // in line with its reader, which does not accept a boolean.
    EXPECT_FALSE(stored.value("detectState").toObject().contains("handKey"));
    EXPECT_EQ(stored.value("detectState").toObject().value("isOnline"), QJsonValue(true));
    EXPECT_EQ(stored.value("alg").toObject().value("useThickness"), QJsonValue(0));
    EXPECT_EQ(stored.value("CheckDB").toObject().value("AutoDel_days").toInt(), 3650);
    EXPECT_EQ(stored.value("handTopLevel").toString(), QStringLiteral("kept"));

    ASSERT_TRUE(config.savePlcConfig());
    stored = storedSettings();
    EXPECT_EQ(stored.value("plcPara").toObject().value("ResHoldTime").toInt(), 1500);
    // Despite the similar name, PLCCommunicate is not part of what savePlcConfig writes; its
    // section is plcPara.
    EXPECT_EQ(stored.value("PLCCommunicate").toObject(), handEdited.value("PLCCommunicate").toObject());
}

TEST_F(GlobalConfigTest, SaverWithoutFileWritesOnlyItsOwnMembers)
{
    // The savers do not make the folder, so it has to exist first. The file itself may be missing.
    dir.makeDir("user");
    load();
    ASSERT_TRUE(config.savePlcConfig());
    EXPECT_EQ(storedSettings().keys(), QStringList{"plcPara"});
}

TEST_F(GlobalConfigTest, SavedSettingsLoadBackUnchanged)
{
    // A value equal to its fallback would pass even if it were never stored, so values such as
    // Virsual_Times 2500 differ from theirs, here 1000. Both savers must run, because the changed
    // settings are spread over the sections of both.
    dir.makeDir("user");
    load();
    config.SaveImgPath = QStringLiteral("/data/pictures");
    config.saveSrcOKImg = true;
    config.Virsual_Times = 2500;
    config.isOnline = true;
    config.useDiameter = true;
    // 0.25 and -3.5 are exact in binary, so the way through a JSON number and back loses nothing.
    config.setDia2Th(0.25f, -3.5f);
    config.algPara.bEqual = true;
    config.systitle = QStringLiteral("线体 3");
    config.network.listenAddress = QStringLiteral("127.0.0.1");
    config.network.maxConnections = 8;
    config.network.maxConnectionsPerPeer = 4;
    config.network.bindTimeoutMs = 2500;
    config.network.useTls = true;
    config.network.clientNames = QStringList{"plc", "线控"};
    ASSERT_TRUE(config.saveSystemConfig());
    ASSERT_TRUE(config.saveDetectConfig());

    hxGlobalConfig reloaded;
    reloaded.readConfig(dir.path());
    EXPECT_EQ(reloaded.SaveImgPath, QStringLiteral("/data/pictures"));
    EXPECT_TRUE(reloaded.saveSrcOKImg);
    EXPECT_EQ(reloaded.Virsual_Times, 2500);
    EXPECT_TRUE(reloaded.isOnline);
    EXPECT_TRUE(reloaded.useDiameter);
    float k = 0, b = 0;
    reloaded.getDia2Th(k, b);
    EXPECT_FLOAT_EQ(k, 0.25f);
    EXPECT_FLOAT_EQ(b, -3.5f);
    EXPECT_TRUE(reloaded.algPara.bEqual);
    EXPECT_EQ(reloaded.systitle, QStringLiteral("线体 3"));
    EXPECT_EQ(reloaded.network.listenAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(reloaded.network.maxConnections, 8);
    EXPECT_EQ(reloaded.network.maxConnectionsPerPeer, 4);
    EXPECT_EQ(reloaded.network.bindTimeoutMs, 2500);
    EXPECT_TRUE(reloaded.network.useTls);
    EXPECT_EQ(reloaded.network.clientNames, (QStringList{"plc", "线控"}));
    // Not set in this test, so it shows a default that comes through saving and loading unchanged.
    EXPECT_EQ(reloaded.network.webSocketMaxMessageBytes, 16 * 1024 * 1024);
}

TEST_F(GlobalConfigTest, SaveIntoMissingUserFolderFailsAndSaysSo)
{
    QtMessageGuard guard({"never watched"});
    // The "user" folder is deliberately not made here. Loading works without it, and only the save
    // fails.
    load();
    EXPECT_FALSE(config.saveSystemConfig());
    EXPECT_FALSE(guard.messages().filter("saveSystemConfig").isEmpty());
}

// One kind of settings file. Empty and white-space-only texts count as undamaged, just like no
// file, while valid JSON that is not an object, such as "[1,2,3]" or "5", counts as damaged.
struct SettingsFileCase
{
    const char *description;
    const char *text;  // nullptr: no file
    bool damaged;
};

// googletest finds this function by argument-dependent lookup and prints the description in place
// of the raw bytes of the parameter.
void PrintTo(const SettingsFileCase &c, std::ostream *out)
{
    *out << c.description;
}

class SettingsFileKinds : public GlobalConfigTest, public ::testing::WithParamInterface<SettingsFileCase>
{
protected:
    QStringList keptCopies() const
    {
        // A wildcard is needed because the name of a copy ends in a time stamp.
        return QDir(dir.filePath("user")).entryList({"selfdefine.json.bad-*"}, QDir::Files);
    }
};

// A damaged file used to read silently as all defaults: port 10100 on every address.
TEST_P(SettingsFileKinds, ADamagedFileIsReportedKeptAsACopyOnceAndLeftInPlace)
{
    const SettingsFileCase &c = GetParam();
    if (c.text)
        dir.writeFile("user/selfdefine.json", c.text);
    else
        dir.makeDir("user");
    QtMessageGuard guard({"never watched"});
    QString error;
    EXPECT_EQ(config.readConfig(dir.path(), &error), !c.damaged);
    // Holds for each kind of file: 10100 is the fallback, and the one readable object stores the
    // same number. The text that does not parse contains 9000, so the check also shows that
    // nothing is taken from the part before the error.
    EXPECT_EQ(config.tcpServerPort, 10100);
    if (!c.damaged) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(keptCopies().isEmpty());
        return;
    }
    const QStringList copies = keptCopies();
    ASSERT_EQ(copies.size(), 1);
    // Cuts off the fixed prefix and parses the remaining 14 digits, so anything added after the
    // time stamp would fail the check.
    EXPECT_TRUE(QDateTime::fromString(copies.front().mid(QStringLiteral("selfdefine.json.bad-").size()),
                                      QStringLiteral("yyyyMMddhhmmss"))
                    .isValid())
        << copies.front().toStdString();
    EXPECT_EQ(dir.readFile("user/" + copies.front()), QByteArray(c.text));
    EXPECT_EQ(dir.readFile("user/selfdefine.json"), QByteArray(c.text)) << "the file stays as it was";
    // The error has to name both the settings file and its copy, so that the reader of the message
    // can find the two.
    EXPECT_TRUE(error.contains(hxGlobalConfig::settingsFilePath()) && error.contains(copies.front()))
        << error.toStdString();
    EXPECT_FALSE(guard.messages().filter(copies.front()).isEmpty());

    // A station started again on the same file keeps no second copy of it.
    hxGlobalConfig again;
    // Still false: having a copy does not make the damaged file acceptable. The equal lists
    // afterwards show that the earlier copy was recognised and that restarts do not pile up files.
    EXPECT_FALSE(again.readConfig(dir.path()));
    EXPECT_EQ(keptCopies(), copies);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileKinds,
    ::testing::Values(SettingsFileCase{"no file", nullptr, false}, SettingsFileCase{"an empty file", "", false},
                      SettingsFileCase{"white space only", " \n\t\n", false},
                      SettingsFileCase{"an object", "{\"tcpServerPort\": 10100}", false},
                      SettingsFileCase{"text that does not parse", "{ \"tcpServerPort\": 9000, oops", true},
                      SettingsFileCase{"an array", "[1,2,3]", true}, SettingsFileCase{"a string", "\"x\"", true},
                      SettingsFileCase{"a number", "5", true}));

TEST_F(GlobalConfigTest, AFileDamagedSinceTheLoadIsKeptAsACopyBeforeASave)
{
    // Loads while no file exists, so the config holds the fallbacks. The damage comes afterwards,
    // and the saver is the first to meet it.
    load();
    const QByteArray broken = "{ \"tcpServerPort\": 9000, oops";
    dir.writeFile("user/selfdefine.json", broken);
    QtMessageGuard guard({"never watched"});
    ASSERT_TRUE(config.saveSystemConfig());
    const QStringList copies = QDir(dir.filePath("user")).entryList({"selfdefine.json.bad-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(dir.readFile("user/" + copies.front()), broken);
    // The save goes through with the values in memory, so 10100 is stored, and the broken text
    // with its 9000 remains only in the copy.
    EXPECT_EQ(storedSettings().value("tcpServerPort").toInt(), 10100);
}

TEST_F(GlobalConfigTest, ShadowingDatFormWinsEveryLoadAndIsWarnedAboutAtSave)
{
    // A non-empty .dat form is read in preference to the text, while the saver writes the text.
    // The saved 7100 is therefore hidden at the next load, and 7000 comes back.
    dir.writeFile("user/selfdefine.json.dat", QJsonDocument(QJsonObject{{"tcpServerPort", 7000}}).toJson());
    QtMessageGuard guard({"never watched"});
    load();
    EXPECT_EQ(config.tcpServerPort, 7000);
    config.tcpServerPort = 7100;
    ASSERT_TRUE(config.saveSystemConfig());
    EXPECT_EQ(storedSettings().value("tcpServerPort").toInt(), 7100);
    // One message from the load and one from the save. The count is taken before the second load
    // below.
    EXPECT_EQ(guard.messages().filter("selfdefine.json.dat").size(), 2);

    hxGlobalConfig reloaded;
    reloaded.readConfig(dir.path());
    EXPECT_EQ(reloaded.tcpServerPort, 7000);
}

TEST_F(GlobalConfigTest, StandParamRoundTripUsesTheStoredKeySpellings)
{
    // No directory is passed, unlike with readConfig, so the file is found through the application
    // directory that TempAppDir has replaced. As the file does not exist yet, the values that
    // follow are the fallbacks.
    config.readStandParam();
    EXPECT_EQ(config.point1, QPoint(0, 0));
    EXPECT_EQ(config.point2, QPoint(100, 100));
    EXPECT_DOUBLE_EQ(config.scale, 1.0);
    EXPECT_DOUBLE_EQ(config.length, 1000.0);
    EXPECT_EQ(config.pointCircle, 20);

    config.point1 = QPoint(12, 34);
    config.point2 = QPoint(560, 78);
    config.scale = 0.125;
    config.length = 250.5;
    config.pointXoffset = -12.5;
    config.pointYoffset = 3.25;
    config.pointCircle = 9;
    ASSERT_TRUE(config.writeStandParam());

    // A round trip alone would pass with any spelling used on both sides, so the keys are checked
    // as text. point1_X has a capital letter and point1_y, point2_x and point2_y do not; making
    // them uniform could leave values in existing files unread.
    const QString text = QString::fromUtf8(dir.readFile("user/standparam.ini"));
    for (const char *line : {"[General]", "point1_X=12", "point1_y=34", "point2_x=560", "point2_y=78", "scale=0.125",
                             "length=250.5", "pointXoffset=-12.5", "pointYoffset=3.25", "pointCircle=9"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << " in\n" << text.toStdString();

    hxGlobalConfig reloaded;
    reloaded.readStandParam();
    EXPECT_EQ(reloaded.point1, QPoint(12, 34));
    EXPECT_EQ(reloaded.point2, QPoint(560, 78));
    EXPECT_DOUBLE_EQ(reloaded.scale, 0.125);
    EXPECT_DOUBLE_EQ(reloaded.length, 250.5);
    EXPECT_DOUBLE_EQ(reloaded.pointXoffset, -12.5);
    EXPECT_DOUBLE_EQ(reloaded.pointYoffset, 3.25);
    EXPECT_EQ(reloaded.pointCircle, 9);
}

TEST_F(GlobalConfigTest, StandParamThatCannotBeWrittenIsReported)
{
    // A file in place of the folder makes the write fail whatever rights the test runs with,
    // whereas removing write permission would not stop root.
    dir.writeFile("user", "a file where the folder should be");
    QtMessageGuard guard({"never watched"});
    EXPECT_FALSE(config.writeStandParam());
}

} // namespace
