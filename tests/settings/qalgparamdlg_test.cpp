/*
 * Drives the algorithm parameter page through its widgets and compares what it shows, what lands
 * in the settings file and what the running configuration holds. Each test starts from the
 * settings stored in SetUp(), shows the page, edits or clicks, and then reads back the file or
 * config(). File choices, message boxes and the background picture dialog are answered from a
 * script, so answers have to be queued before the click that needs them. The background picture is
 * a real file in the test's application directory, and its content, inode and neighbours tell
 * whether a replacement took place.
 */
#include "qalgparamdlg.h"

#include "qshowimg.h"
#include "settingspagetest.h"

#include <QCheckBox>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <sys/stat.h>

#include <memory>

namespace {

// stat() follows symbolic links, so a link gives the inode of the file it points to. A path that
// can't be examined gives 0.
ino_t inodeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Encodes in memory, so the same bytes can be written as the chosen file and later compared with
// the installed background.
QByteArray pictureBytes(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QSize shownPictureSize(QDialog &dialog)
{
    const QPixmap shown = dialog.findChild<QLabel *>(QStringLiteral("label"))->pixmap(Qt::ReturnByValue);
    // A label without a picture gives the invalid size (-1, -1), which equals none of the sizes
    // the tests expect.
    return shown.isNull() ? QSize() : shown.size();
}

// Builds a complete AlgPara section. RatioType and Threshold have no widget on the page, so their
// fixed values show whether a save keeps keys it does not edit. Mind the argument order: the edge
// width comes before acThres.
QJsonObject algPara(int useBackground, bool bEqual, int filterSize, int polarity, int edgeWidth, int acThres)
{
    return QJsonObject{{"useBackground", useBackground}, {"bEqual", bEqual},     {"filterSize", filterSize},
                       {"circle_polarity", polarity},   {"circle_edgewidth", edgeWidth}, {"circle_acthres", acThres},
                       {"RatioType", 2},                {"Threshold", 21}};
}

// Adds shortcuts for the page's widgets and a background picture to the shared settings page
// fixture.
class AlgParamDlgTest : public SettingsPageTest<QAlgParamDlg>
{
protected:
    void SetUp() override
    {
        SettingsPageTest<QAlgParamDlg>::SetUp();
        // DetectImage and plcPara are there to be left alone: a save that rewrote the whole file
        // from the page's fields would lose vendorKey or TrigerFilter.
        loadSettings(QJsonObject{{"AlgPara", algPara(0, false, 50, 0, 3, 3)},
                                 {"DetectImage", QJsonObject{{"Debug", 1001}, {"vendorKey", "kept"}}},
                                 {"plcPara", QJsonObject{{"TrigerFilter", 7}}}});
    }

    QSpinBox *spin(const char *name) { return child<QSpinBox>(name); }
    QComboBox *polarity() { return child<QComboBox>("comboBox_transform"); }
    QLabel *note() { return child<QLabel>("label"); }

    QString backgroundPath() const { return appDir.filePath("user/background.png"); }
    // Returns the path as well, for tests that go on to choose this very file.
    QString writeBackground(QSize size) const
    {
        appDir.writeFile("user/background.png", pictureBytes(size, Qt::darkGray));
        return backgroundPath();
    }
};

// Showing clamps to the widgets' ranges, and Apply then stores the clamped number, not the one
// that was in the file. A filter size of 1200 is shown as 999 and saved as 999.
TEST_F(AlgParamDlgTest, ShowingClampsStoredValuesToTheFieldsAndApplyStoresWhatIsShown)
{
    struct Case
    {
        const char *description;
        QJsonObject stored;
        bool useBackgroundShown;
        // The order differs from algPara(), which takes polarity, edge width and then acThres.
        int filterShown, acThresShown, edgeWidthShown, polarityShown;
        int useBackgroundStored;
    };
    // The second row stores useBackground 7: the box is checked, and Apply writes 1, since a check
    // box can return only two values. In the last row polarity 5 matches no item, so the combo box
    // has index -1 and -1 is what Apply stores.
    const Case cases[] = {
        {"in range", algPara(0, true, 320, 1, 5, 7), false, 320, 7, 5, 1, 0},
        {"above the ranges", algPara(7, false, 1200, 0, 150, 100), true, 999, 99, 99, 0, 1},
        {"below the ranges", algPara(1, false, -5, 1, -3, -1), true, 0, 0, 0, 1, 1},
        {"an unknown polarity", algPara(0, false, 50, 5, 3, 3), false, 50, 3, 3, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        loadSettings(QJsonObject{{"AlgPara", c.stored}});
        ASSERT_TRUE(showPage());
        EXPECT_EQ(child<QCheckBox>("checkBox")->isChecked(), c.useBackgroundShown);
        EXPECT_EQ(child<QCheckBox>("checkBox_equal")->isChecked(), c.stored.value("bEqual").toBool());
        EXPECT_EQ(spin("spinBox_filterSize")->value(), c.filterShown);
        EXPECT_EQ(spin("spinBox_circle_ACThres")->value(), c.acThresShown);
        EXPECT_EQ(spin("spinBox_circle_EdgeWidth")->value(), c.edgeWidthShown);
        EXPECT_EQ(polarity()->currentIndex(), c.polarityShown);

        click("m_pbApply");
        const AlgPara &para = config()->algPara;
        EXPECT_EQ(para.useBackground, c.useBackgroundStored);
        EXPECT_EQ(para.bEqual, c.stored.value("bEqual").toBool());
        EXPECT_EQ(para.filterSize, c.filterShown);
        EXPECT_EQ(para.circle_acthres, c.acThresShown);
        EXPECT_EQ(para.circle_edgewidth, c.edgeWidthShown);
        EXPECT_EQ(para.circle_polarity, c.polarityShown);
        // Hidden again so that the next row is a fresh showing that has to take up the newly
        // loaded settings.
        page().hide();
    }
}

TEST_F(AlgParamDlgTest, ApplyWritesTheRecordThroughTheDetectionSaverAndLeavesOtherSectionsAlone)
{
    // Taken before the page is shown, so a change made by showing alone would be noticed too.
    const QJsonObject before = storedSettings();
    ASSERT_TRUE(showPage());
    // Connected before Apply, as a spy records nothing that was emitted earlier.
    QSignalSpy changed(&page(), &QAlgParamDlg::sgParamChange);
    // The two boxes differ, so each key shows which box it was read from.
    child<QCheckBox>("checkBox")->setChecked(false);
    child<QCheckBox>("checkBox_equal")->setChecked(true);
    spin("spinBox_filterSize")->setValue(120);
    spin("spinBox_circle_ACThres")->setValue(9);
    spin("spinBox_circle_EdgeWidth")->setValue(4);
    polarity()->setCurrentIndex(1);
    click("m_pbApply");

    const QJsonObject stored = storedSettings();
    // Comparing the whole object catches a missing or additional key as well as a wrong value. The
    // last three arguments are polarity 1, edge width 4 and acThres 9.
    EXPECT_EQ(stored.value("AlgPara").toObject(), algPara(0, true, 120, 1, 4, 9))
        << "all eight keys, the two that are not on the page kept";
    EXPECT_EQ(stored.value("DetectImage"), before.value("DetectImage"));
    EXPECT_EQ(stored.value("plcPara"), before.value("plcPara"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(note()->isVisible());
    EXPECT_TRUE(dialogs.script().messages.isEmpty());
}

TEST_F(AlgParamDlgTest, ExitDiscardsEditsAndAFailedSaveIsReportedInPlaceOfTheNote)
{
    ASSERT_TRUE(showPage());
    spin("spinBox_filterSize")->setValue(700);
    click("m_pbExit");
    EXPECT_FALSE(page().isVisible());
    // The edit to 700 was never applied, so the second showing has to bring back the stored 50.
    ASSERT_TRUE(showPage());
    EXPECT_EQ(spin("spinBox_filterSize")->value(), 50);

    // With a plain file named "user" in its place, nothing can be created below user/, so the save
    // fails whatever the permissions are, even for root.
    ASSERT_TRUE(QDir(appDir.filePath("user")).removeRecursively());
    appDir.writeFile("user", "a file where the folder belongs");
    spin("spinBox_filterSize")->setValue(700);
    click("m_pbApply");
    EXPECT_EQ(lastMessage(), QStringLiteral("参数已生效，但保存失败，重启后将恢复原值。"));
    EXPECT_FALSE(note()->isVisible());
    // The new value is taken into the running configuration although the file could not be
    // written.
    EXPECT_EQ(config()->algPara.filterSize, 700) << "in use for the next picture";
}

TEST_F(AlgParamDlgTest, TheBackgroundDialogShowsThePictureOfTheApplicationDirectoryAndAReplacement)
{
    writeBackground({640, 480});
    const QByteArray replacement = pictureBytes({1000, 1000}, Qt::darkGreen);
    appDir.writeFile("chosen/first.png", replacement);
    appDir.writeFile("chosen/second.png", pictureBytes({20, 10}, Qt::red));
    // Two files are offered in one answer, to show that just the first is used.
    dialogs.script().fileListAnswers << QStringList{appDir.filePath("chosen/first.png"),
                                                    appDir.filePath("chosen/second.png")};
    ASSERT_TRUE(showPage());

    bool answered = false;
    // This runs while the background dialog is up, so it can look at the window and press its
    // button. The flag set here is checked after the click; without it, a dialog that never opened
    // would skip these expectations unnoticed.
    dialogs.script().dialogAnswers << [&](QDialog &dialog) {
        answered = true;
        EXPECT_NE(qobject_cast<QShowImg *>(&dialog), nullptr);
        EXPECT_EQ(dialog.parentWidget(), &page());
        EXPECT_EQ(dialog.windowType(), Qt::Dialog);
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(dialog.testAttribute(Qt::WA_ShowModal));
        // The picture is scaled to a height of 370 with its proportions kept: 640 * 370 / 480 is
        // 493.3, hence 493. The square replacement becomes 370 by 370.
        EXPECT_EQ(shownPictureSize(dialog), QSize(493, 370));

        dialog.findChild<QPushButton *>(QStringLiteral("m_ChangePic_pb"))->click();
        EXPECT_EQ(shownPictureSize(dialog), QSize(370, 370)) << "the dialog shows the new picture";
        return int(QDialog::Rejected);
    };
    click("m_pbShowBackImage");
    ASSERT_TRUE(answered);

    EXPECT_EQ(appDir.readFile("user/background.png"), replacement) << "only the first chosen file";
    const ScriptedOperatorDialogs::Script &script = dialogs.script();
    EXPECT_EQ(script.fileCaptions, QStringList{QStringLiteral("请选择您的背景图")});
    EXPECT_EQ(script.fileFilters, QStringList{QStringLiteral("Picture(*.bmp *.jpg *.png)")});
    EXPECT_EQ(script.fileDirectories, QStringList{QString()});
    EXPECT_EQ(script.messageTitles, QStringList{QStringLiteral("提示")});
    EXPECT_EQ(lastMessage(), QStringLiteral("背景图更新完成，请重启本软件."));
    // Hidden files are listed too, so a leftover with a leading dot in its name would also be
    // found.
    EXPECT_EQ(QDir(appDir.filePath("user")).entryList({"*background*"}, QDir::Files | QDir::Hidden),
              QStringList{"background.png"})
        << "no temporary file is left";
}

// Replacing a file with itself could destroy it, so a choice that is already the background must
// leave the file untouched, also when it is reached through a link.
TEST_F(AlgParamDlgTest, ChoosingTheBackgroundItselfLeavesItInPlace)
{
    const QString background = writeBackground({640, 480});
    ASSERT_TRUE(QFile::link(background, appDir.filePath("link.png")));
    // A new file moved over the old one would have another inode even with equal bytes, which a
    // comparison of contents would not show.
    const ino_t before = inodeOf(background);
    for (const QString &chosen : {background, appDir.filePath("link.png")}) {
        SCOPED_TRACE(chosen.toStdString());
        dialogs.script().messages.clear();
        dialogs.script().fileListAnswers << QStringList{chosen};
        page().onChangeBG();
        EXPECT_EQ(inodeOf(background), before) << "the file was not rewritten";
        EXPECT_EQ(lastMessage(), QStringLiteral("背景图更新完成，请重启本软件."));
    }
}

TEST_F(AlgParamDlgTest, ACopyThatFailsIsReportedAndKeepsTheOldBackground)
{
    writeBackground({640, 480});
    const QByteArray old = appDir.readFile("user/background.png");
    // A directory whose name passes the picture filter: it can be chosen, but it can't be read as
    // a file, so the copy fails.
    appDir.makeDir("folder.png");
    dialogs.script().fileListAnswers << QStringList{appDir.filePath("folder.png")};
    page().onChangeBG();
    EXPECT_EQ(dialogs.script().messages, QStringList{QStringLiteral("背景图更新失败，原背景图保持不变。")});
    // The old bytes must survive the failure, so the background may not be removed or truncated
    // before the new picture has been read.
    EXPECT_EQ(appDir.readFile("user/background.png"), old);

    dialogs.script().messages.clear();
    page().onChangeBG();  // cancelled: no answer left
    EXPECT_TRUE(dialogs.script().messages.isEmpty());
    EXPECT_EQ(appDir.readFile("user/background.png"), old);
}

TEST_F(AlgParamDlgTest, ALanguageChangeRetranslatesAndKeepsTheChosenPolarity)
{
    ASSERT_TRUE(showPage());
    polarity()->setCurrentIndex(1);
    // A marker text: it can disappear only if the page sets its texts anew on the event.
    child<QLabel>("label_6")->setText("changed");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&page(), &change);
    EXPECT_EQ(child<QLabel>("label_6")->text(), QStringLiteral("边缘转换："));
    // The items get their texts again, but the index must stay at 1; falling back to 0 would
    // change the parameter at the next Apply.
    EXPECT_EQ(polarity()->currentIndex(), 1);
    EXPECT_EQ(polarity()->itemText(0), QStringLiteral("从深到浅"));
}

} // namespace
