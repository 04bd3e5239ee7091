/*
 * Drives the system settings page through its widgets, found by object name. Each test starts with
 * known settings loaded; showing the page fills the fields from them and from the language file.
 * Edits stay in the widgets until Apply, which takes them into the configuration in memory, writes
 * the JSON settings and plendrist.ini, and sends the signals. The tests compare these places with
 * each other, for success, refusal, failed writing and Exit.
 */
#include "hxsystemconfigui.h"

#include "settingspagetest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// The note stays one second; its end is waited for with a margin for loaded machines.
constexpr int kNoteWaitMs = 10000;

// Same order as kPictureKeys and as the `expected` values of the first test. A new box has to be
// added at the same position in each, and the loop there counts to six.
const char *const kPictureBoxes[] = {"checkBox_saveNGCutImg",      "checkBox_saveOKCutImg",
                                     "checkBox_saveNGSrcImg",      "checkBox_saveOKSrcImg",
                                     "checkBox_saveValue_NGSrcImg", "checkBox_saveValue_OKSrcImg"};
const char *const kPictureKeys[] = {"saveCutNGImg", "saveCutOKImg",       "saveSrcNGImg",
                                    "saveSrcOKImg", "saveSrcNGImg_value", "saveSrcOKImg_value"};

// Gives the language items names other than their keys, as a translation would.
class LanguageNameTranslator : public QTranslator
{
public:
    // An empty result makes Qt go on to the source text, so everything except these two names
    // stays untranslated.
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "hxSystemConfigUI") != 0)
            return QString();
        if (qstrcmp(sourceText, "Chinese") == 0)
            return QStringLiteral("中文");
        if (qstrcmp(sourceText, "English") == 0)
            return QStringLiteral("英语");
        return QString();
    }
    // The base class calls a translator without a loaded file empty, and Qt reports installing an
    // empty one as failed.
    bool isEmpty() const override { return false; }
};

class SystemConfigUITest : public SettingsPageTest<hxSystemConfigUI>
{
protected:
    // The page is not shown here, so that a test can first install a translator or write the
    // language file.
    void SetUp() override
    {
        SettingsPageTest<hxSystemConfigUI>::SetUp();
        loadSettings(initialSettings());
    }

    // Settings with every key of the page set, and sections and keys the page does not own.
    QJsonObject initialSettings() const
    {
        // The values for NG and OK differ in each pair, as do the two runBack flags, so two boxes
        // wired the wrong way round would be noticed. "vendorKey" and "Vendor" are there to be
        // found unchanged after Apply.
        return QJsonObject{
            {"tcpServerPort", 10100},
            {"systitle", "Line 3"},
            {"runBackRnning", false},
            {"runBackClosing", true},
            {"DetectImage",
             QJsonObject{{"saveCutNGImg", true}, {"saveCutOKImg", false}, {"saveSrcNGImg", false},
                         {"saveSrcOKImg", true}, {"saveSrcNGImg_value", true}, {"saveSrcOKImg_value", false},
                         {"SaveImgPath", appDir.filePath("pictures")}, {"Debug", 1001}}},
            {"plcPara", QJsonObject{{"TrigerFilter", 7}, {"vendorKey", "kept"}}},
            {"Vendor", QJsonObject{{"list", QJsonArray{1, 2, 3}}}},
        };
    }

    QLineEdit *edit(const char *name) { return child<QLineEdit>(name); }
    QCheckBox *box(const char *name) { return child<QCheckBox>(name); }
    QComboBox *languages() { return child<QComboBox>("comboBox"); }
    QLabel *note() { return child<QLabel>("m_label_SaveInfo"); }
    void writeLanguage(const QString &language)
    {
        // The value is on disk when this local object is destroyed at the end of the function,
        // before the page looks for it.
        QSettings ini(appDir.filePath("plendrist.ini"), QSettings::IniFormat);
        ini.setValue("language", language);
    }
    QString storedLanguage() const
    {
        // Opens the file anew for each call. Without the file or the key the result is an empty
        // string.
        return QSettings(appDir.filePath("plendrist.ini"), QSettings::IniFormat).value("language").toString();
    }
};

TEST_F(SystemConfigUITest, ShowingFillsThePageFromTheSettingsAndTheLanguageFile)
{
    // Needed only while the page fills its list. The items keep the names they got then, also
    // after the translator is removed. Should the assertion leave the test early, the translator's
    // destructor removes it.
    LanguageNameTranslator translator;
    QCoreApplication::installTranslator(&translator);
    writeLanguage("English");
    ASSERT_TRUE(showPage());
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(edit("lineEdit_3")->text(), QStringLiteral("10100"));
    EXPECT_EQ(edit("lineEdit_4")->text(), QStringLiteral("Line 3"));
    EXPECT_EQ(edit("lineEdit")->text(), appDir.filePath("pictures"));
    EXPECT_FALSE(box("checkBox_runBackRunning")->isChecked());
    EXPECT_TRUE(box("checkBox_runBackClosing")->isChecked());
    const bool expected[] = {true, false, false, true, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box(kPictureBoxes[i])->isChecked(), expected[i]) << kPictureBoxes[i];
    ASSERT_EQ(languages()->count(), 2);
    EXPECT_EQ(languages()->itemData(0).toString(), QStringLiteral("Chinese"));
    EXPECT_EQ(languages()->itemData(1).toString(), QStringLiteral("English"));
    // The text is translated and changes with the language, so the stored value has to be matched
    // against the item data.
    EXPECT_EQ(languages()->currentData().toString(), QStringLiteral("English")) << "selected by its key";
    EXPECT_EQ(languages()->currentText(), QStringLiteral("英语"));
    EXPECT_FALSE(note()->isVisible());
}

TEST_F(SystemConfigUITest, ApplyStoresThePageThroughTheSystemSaverAndLeavesOtherSectionsAlone)
{
    // Taken before anything is edited, as the reference for the inverted boxes and for the
    // sections that must not change.
    const QJsonObject before = storedSettings();
    LanguageNameTranslator translator;
    QCoreApplication::installTranslator(&translator);
    ASSERT_TRUE(showPage());
    QCoreApplication::removeTranslator(&translator);
    // The spies start after the page is shown, so signals sent while it fills would not be
    // counted.
    QSignalSpy languageChanged(&page(), &hxSystemConfigUI::sgLanguageChange);
    QSignalSpy updated(&page(), &hxSystemConfigUI::sgUpdateInfo);

    edit("lineEdit_3")->setText("8080");
    edit("lineEdit_4")->setText("Line 4");
    edit("lineEdit")->setText(QString());
    box("checkBox_runBackRunning")->setChecked(true);
    box("checkBox_runBackClosing")->setChecked(false);
    // Each box is inverted, so a box that Apply forgets keeps its old value in the file and fails
    // the check below.
    for (const char *name : kPictureBoxes)
        box(name)->setChecked(!box(name)->isChecked());
    languages()->setCurrentIndex(1);
    click("m_pbApply");

    EXPECT_EQ(config()->tcpServerPort, 8080);
    EXPECT_EQ(config()->systitle, QStringLiteral("Line 4"));
    EXPECT_TRUE(config()->SaveImgPath.isEmpty()) << "an empty path is stored as it is";
    const QJsonObject stored = storedSettings();
    EXPECT_EQ(stored.value("tcpServerPort").toInt(), 8080);
    EXPECT_EQ(stored.value("systitle").toString(), QStringLiteral("Line 4"));
    EXPECT_TRUE(stored.value("runBackRnning").toBool());
    EXPECT_FALSE(stored.value("runBackClosing").toBool());
    const QJsonObject images = stored.value("DetectImage").toObject();
    const QJsonObject imagesBefore = before.value("DetectImage").toObject();
    for (const char *key : kPictureKeys)
        EXPECT_EQ(images.value(key).toBool(), !imagesBefore.value(key).toBool()) << key;
    EXPECT_EQ(images.value("SaveImgPath").toString(), QString());
    // Compares whole sections, so a lost or an added key is noticed as well as a changed one.
    EXPECT_EQ(stored.value("plcPara"), before.value("plcPara"));
    EXPECT_EQ(stored.value("Vendor"), before.value("Vendor"));

    EXPECT_EQ(storedLanguage(), QStringLiteral("English")) << "the key, not the shown name";
    // One signal for choosing the language and pressing Apply together.
    ASSERT_EQ(languageChanged.count(), 1);
    EXPECT_EQ(languageChanged.first().first().toString(), QStringLiteral("English"));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(note()->isVisible());
    EXPECT_TRUE(dialogs.script().messages.isEmpty());
}

TEST_F(SystemConfigUITest, APortOutsideTheTcpRangeIsRefusedAndNothingIsStored)
{
    ASSERT_TRUE(showPage());
    QSignalSpy updated(&page(), &hxSystemConfigUI::sgUpdateInfo);
    // Kept as bytes, so that even rewriting the same values in another form would be noticed.
    const QByteArray fileBefore = appDir.readFile("user/selfdefine.json");
    // Text, nothing, both sides of the range, a fraction and a number too large for an int. 65536
    // is the first value past the end; cut to 16 bits it would turn into 0.
    for (const char *port : {"abc", "", "0", "-1", "65536", "70000", "12.5", "99999999999"}) {
        SCOPED_TRACE(port);
        // Cleared for each port, so that the message read below belongs to this attempt.
        dialogs.script().messages.clear();
        edit("lineEdit_3")->setText(port);
        // A second, valid edit: the port has to be checked before any field is stored, or this
        // title would get through.
        edit("lineEdit_4")->setText("edited");
        click("m_pbApply");
        EXPECT_EQ(lastMessage(), QStringLiteral("端口范围为1-65535"));
        EXPECT_EQ(edit("lineEdit_3")->text(), QString::fromLatin1(port)) << "the field is kept";
        EXPECT_EQ(config()->tcpServerPort, 10100);
        EXPECT_EQ(config()->systitle, QStringLiteral("Line 3")) << "no other field is stored either";
        EXPECT_EQ(appDir.readFile("user/selfdefine.json"), fileBefore);
        EXPECT_FALSE(note()->isVisible());
    }
    EXPECT_EQ(updated.count(), 0);
    // The language is not written either; a refused port stops Apply as a whole.
    EXPECT_FALSE(QFile::exists(appDir.filePath("plendrist.ini")));

    // Both ends of the range belong to it.
    for (const int port : {1, 65535}) {
        edit("lineEdit_3")->setText(QString::number(port));
        click("m_pbApply");
        EXPECT_EQ(config()->tcpServerPort, port);
    }
}

TEST_F(SystemConfigUITest, TheNoteStaysOneSecondAfterTheLastApplyOnOneTimer)
{
    ASSERT_TRUE(showPage());
    click("m_pbApply");
    ASSERT_TRUE(note()->isVisible());
    // Pressed while the note is still up, so this press has to start the second anew.
    click("m_pbApply");
    EXPECT_TRUE(note()->isVisible());
    // Keeps the event loop running, without which the timer could not fire, and returns as soon as
    // the note is gone or the time is up.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !note()->isVisible(); }, kNoteWaitMs));
    // A timer left over from the first Apply would fire on its own; nothing shows it again.
    QTest::qWait(1200);
    EXPECT_FALSE(note()->isVisible());
}

TEST_F(SystemConfigUITest, ApplyWithoutChangesStillWritesBothFilesAndSignals)
{
    // Emptied after the settings were loaded into memory, so the port found in the file below can
    // only have been written by Apply.
    appDir.writeFile("user/selfdefine.json", QByteArray());
    ASSERT_TRUE(showPage());
    QSignalSpy languageChanged(&page(), &hxSystemConfigUI::sgLanguageChange);
    QSignalSpy updated(&page(), &hxSystemConfigUI::sgUpdateInfo);
    click("m_pbApply");
    EXPECT_EQ(storedSettings().value("tcpServerPort").toInt(), 10100);
    // Without a language file the first item is selected, and Apply stores its key.
    EXPECT_EQ(storedLanguage(), QStringLiteral("Chinese"));
    EXPECT_EQ(languageChanged.count(), 1);
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(SystemConfigUITest, AnUnknownStoredLanguageKeepsTheCurrentItemAndApplyReplacesIt)
{
    // No item has this key. Selecting index -1 for it would clear the box and leave Apply without
    // a key to store.
    writeLanguage("Klingon");
    ASSERT_TRUE(showPage());
    EXPECT_EQ(languages()->currentData().toString(), QStringLiteral("Chinese"));
    click("m_pbApply");
    EXPECT_EQ(storedLanguage(), QStringLiteral("Chinese"));
}

TEST_F(SystemConfigUITest, ThePictureFolderComesFromTheFolderPickerAndIsStoredOnlyOnApply)
{
    ASSERT_TRUE(showPage());
    // One answer for two clicks: the first picks this folder, the second finds none.
    dialogs.script().folderAnswers << appDir.filePath("archive");
    click("m_pbSetPath");
    ASSERT_EQ(dialogs.script().fileCaptions, QStringList{QStringLiteral("选择文件夹")});
    EXPECT_EQ(dialogs.script().fileParents.first(), &page());
    EXPECT_EQ(edit("lineEdit")->text(), appDir.filePath("archive"));
    // So far the choice is only in the field; the configuration still has the old folder.
    EXPECT_EQ(config()->SaveImgPath, appDir.filePath("pictures"));

    click("m_pbSetPath");  // cancelled: no answer left
    // A cancelled picker must not empty the field or bring back the stored path.
    EXPECT_EQ(edit("lineEdit")->text(), appDir.filePath("archive"));
    click("m_pbApply");
    EXPECT_EQ(config()->SaveImgPath, appDir.filePath("archive"));
}

TEST_F(SystemConfigUITest, ExitDiscardsTheEditsAndTheNextShowingDisplaysTheStoredValues)
{
    ASSERT_TRUE(showPage());
    edit("lineEdit_3")->setText("9000");
    box("checkBox_runBackClosing")->setChecked(false);
    click("m_pbExit");
    EXPECT_FALSE(page().isVisible());
    EXPECT_EQ(config()->tcpServerPort, 10100);
    // Showing the page again has to refill the fields; otherwise the discarded edits would still
    // stand there and the next Apply would store them.
    ASSERT_TRUE(showPage());
    EXPECT_EQ(edit("lineEdit_3")->text(), QStringLiteral("10100"));
    EXPECT_TRUE(box("checkBox_runBackClosing")->isChecked());
}

TEST_F(SystemConfigUITest, ASettingsFileThatCannotBeWrittenIsReportedInPlaceOfTheNote)
{
    ASSERT_TRUE(showPage());
    // Done after the page is shown, so loading is not disturbed and only the writing fails.
    ASSERT_TRUE(QDir(appDir.filePath("user")).removeRecursively());
    appDir.writeFile("user", "a file where the folder belongs");
    QSignalSpy updated(&page(), &hxSystemConfigUI::sgUpdateInfo);
    edit("lineEdit_4")->setText("Line 5");
    click("m_pbApply");
    EXPECT_EQ(lastMessage(), QStringLiteral("系统参数已生效，但保存失败，重启后将恢复原值。"));
    EXPECT_FALSE(note()->isVisible());
    // The new value is kept in memory although the file could not be written, which is also what
    // the message says.
    EXPECT_EQ(config()->systitle, QStringLiteral("Line 5")) << "in use for this run";
    // Sent despite the failed write, because the values in use have changed.
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(SystemConfigUITest, ALanguageChangeRetranslatesTheFormAndKeepsTheLanguageItems)
{
    ASSERT_TRUE(showPage());
    // Not the first item, so a list that is refilled and falls back to index 0 would be noticed.
    languages()->setCurrentIndex(1);
    // A text the form does not have, so finding the label's own text again proves that it was
    // translated anew.
    child<QLabel>("label")->setText("changed");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&page(), &change);
    EXPECT_EQ(child<QLabel>("label")->text(), QStringLiteral("语言"));
    // Filling the list again without clearing it would give four items.
    ASSERT_EQ(languages()->count(), 2);
    EXPECT_EQ(languages()->currentData().toString(), QStringLiteral("English"));
}

} // namespace
