// The main window's actions, log-in and log-out and interface language, run from the station
// library as the host loads it, with the stand-in modules and the build's translation folder
// in temporary application directories.
#include "detectionstation.h"
#include "hxglobalconfig.h"
#include "hxglobaldata.h"
#include "hxmainwin.h"
#include "scriptedoperatordialogs.h"
#include "tempappdir.h"
#include "userstore.h"
#include "widgettestkit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Generous: the machine is shared.
constexpr int kWaitMs = 15000;
// Hashes of the seeded users: few iterations keep the log-ins quick.
constexpr int kTestIterations = 1000;

// The refusal test compares this with the start button's whole style sheet as text, so a changed
// space or order in the window's own string fails it too.
const QString kFlashStyle = QStringLiteral("font: bold 14px;background-color: rgb(210, 255, 44);");

// Gives a test a station directory of its own and one main window. What the station reads at
// start-up has to be in appDir before start() is called; SetUp() puts the common part there and a
// test adds users, an ini file or programs itself.
class MainWinActionsTest : public WidgetTest
{
protected:
    // A failed ASSERT in here also stops the test: GoogleTest skips the body after a fatal failure
    // in SetUp().
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A local helper that is gone when SetUp() returns; the tests depend on what it leaves in
        // appDir.
        const StationSetup station(appDir);
        station.installStandIns();
        // One camera, so the core-control module starts; no picture is taken.
        station.setCameraPictures({});
        station.setFreeLinePort();
        // The entry is a link into the build tree. A test that wants a language folder of its own
        // has to remove the link first, or it would write into the build's folder.
        link(QStringLiteral(HX_TEST_LANGUAGE_DIR), QStringLiteral("language"));
        // The configuration is one object for the whole process, so a test that left detection
        // running would otherwise make the next one start with refused actions.
        hxGlobalConfig::instance()->runState = false;
    }

    // The window goes first, while the scripted dialogs and the application directory it works
    // with still exist.
    void TearDown() override
    {
        window.reset();
        hxGlobalConfig::instance()->runState = false;
        WidgetTest::TearDown();
    }

    // `target` of the build tree as the entry `name` of the application directory.
    void link(const QString &target, const QString &name) const
    {
        // ASSERT needs a function returning void and leaves just this function. A caller in a test
        // body runs on after the failure.
        ASSERT_TRUE(QFile::link(target, appDir.filePath(name))) << name.toStdString();
    }

    // A copy, not a link: the station never unloads the user-login module, which finds its
    // users beside its file as first loaded, so a link would give every later test the
    // module of the first one's application directory.
    void installUserModule() const
    {
        // QFile::copy does not overwrite: a second call in one test would fail because the file is
        // already there.
        ASSERT_TRUE(QFile::copy(QStringLiteral(HX_TEST_USER_MODULE), appDir.filePath(QStringLiteral("libQUserInfo.so"))));
    }

    // Users in the user-login module's file; each one's password is its name with "-password".
    void seedUsers(const QVector<QPair<QString, int>> &users) const
    {
        // The hashes are made with kTestIterations. For a user "op" at level 4 the stored password
        // is that of "op-password", which logIn() types in again.
        UserStore store(appDir.filePath(QStringLiteral("user/users.json")), kTestIterations);
        ASSERT_TRUE(store.load(nullptr));
        for (const auto &[name, level] : users)
            ASSERT_TRUE(store.addUser(name, name + QStringLiteral("-password"), level, nullptr));
    }

    // Builds the window but does not show it; the tests trigger its actions directly. The
    // reference is valid until TearDown() or another start() replaces the window.
    hxMainWin &start()
    {
        window = std::make_unique<hxMainWin>();
        return *window;
    }

    // Searches the whole tree below the window for the object name and type, and gives null when
    // either does not match. trigger() checks for that; most other callers use the result at once,
    // so renaming a widget in the form means renaming it here.
    template <typename T>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    // The action's slot runs inside this call. A slot that opens a blocking dialog therefore
    // returns here after the dialog has closed, so whatever is to answer that dialog has to be set
    // up before.
    void trigger(const char *action) const
    {
        QAction *item = child<QAction>(action);
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }

    // Logs `name` in through the module's log-in dialog.
    void logIn(const QString &name)
    {
        // Registered before the trigger, because the log-in dialog holds up trigger() until it is
        // closed. The handler fills in the dialog and presses its OK button from within.
        whenModalShown([name](QWidget &dialog) {
            dialog.findChild<QComboBox *>(QStringLiteral("nameBox"))->setEditText(name);
            dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(name + QStringLiteral("-password"));
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        trigger("action_Login");
    }

    // One entry for each visible top-level window of the application, so a second window of a
    // class already shown changes the list as well. Taken before and after an action, it tells
    // whether something opened or closed.
    QStringList visibleWindows() const
    {
        QStringList shown;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible())
                shown.append(QString::fromLatin1(top->metaObject()->className()));
        }
        return shown;
    }

    // Declared before the window: members are destroyed in reverse order, so the directory
    // outlasts the window even without the reset in TearDown().
    TempAppDir appDir;
    // Stands in for the operator: it records messages and questions in its script and answers
    // questions from the list a test sets.
    ScopedOperatorDialogs dialogs;
    std::unique_ptr<hxMainWin> window;
};

// The page is given as a function because the window that makes it does not exist yet when the
// cases are listed; the test calls it after start().
struct PageCase
{
    const char *description;
    // The action's object name in the main window, as trigger() takes it.
    const char *action;
    // The page the action opens.
    std::function<QWidget *()> page;
    QString title;  // null: the page keeps its own
    bool maximizable;
    Qt::WindowModality modality;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside the type. Without it
// a failed case would be printed as raw bytes.
void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.description;
}

// The window of that class; the pages are windows of their own, also over the main window.
QWidget *pageOfClass(const char *className)
{
    // Hidden windows are in this list too, which lets a test find a page before its action shows
    // it. The class name must match exactly: a subclass is not found, nor is a page embedded in
    // another window. With several windows of one class the first in Qt's order is taken.
    for (QWidget *page : QApplication::topLevelWidgets()) {
        if (qstrcmp(page->metaObject()->className(), className) == 0)
            return page;
    }
    return nullptr;
}

// The About window: the window holding the text with the software version.
QWidget *aboutPage()
{
    // The first text edit of each window is looked at, and the main window's text browser is one
    // as well, so the version text decides. A new version number has to be entered here too, or
    // the About case finds no page.
    for (QWidget *page : QApplication::topLevelWidgets()) {
        const auto *text = page->findChild<QTextEdit *>();
        if (text && text->toPlainText().contains(QStringLiteral("3.0.1.6")))
            return page;
    }
    return nullptr;
}

// Adds the case parameter to the fixture, so each case gets its own directory and window.
class MainWinPages : public MainWinActionsTest, public ::testing::WithParamInterface<PageCase>
{
};

// The pages exist hidden once the window is built; the action gives them the parent, flags, title
// and modality checked here.
TEST_P(MainWinPages, ActionOpensItsPageOverTheMainWindow)
{
    const PageCase &c = GetParam();
    hxMainWin &win = start();
    QWidget *page = c.page();
    ASSERT_NE(page, nullptr);
    // Read before the trigger, since the action may replace the title. The work-order case expects
    // to find this one unchanged afterwards.
    const QString ownTitle = page->windowTitle();
    // Without this, a page that was already open would pass the visibility check below.
    ASSERT_FALSE(page->isVisible());

    // Returns with the page still open, for the application-modal ones too: they block the other
    // windows by their modality and not by a loop that holds up the slot.
    trigger(c.action);
    EXPECT_EQ(page->parentWidget(), &win);
    EXPECT_TRUE(page->isVisible());
    // A widget with a parent is normally drawn inside it; the dialog window type is what keeps the
    // page a window of its own.
    EXPECT_TRUE(page->isWindow());
    // Null, not empty, selects the page's own title. A case with an empty but non-null title would
    // demand an empty one.
    EXPECT_EQ(page->windowTitle(), c.title.isNull() ? ownTitle : c.title);
    // A dialog window with a close button (Qt adds the title and system menu it needs).
    EXPECT_EQ(page->windowType(), Qt::Dialog);
    EXPECT_TRUE(page->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(page->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), c.maximizable);
    EXPECT_FALSE(page->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(page->windowModality(), c.modality);
    // Qt sets this attribute for every modality except NonModal. The comparison fits the two
    // modalities used in the cases; a window-modal case would need another one.
    EXPECT_EQ(page->testAttribute(Qt::WA_ShowModal), c.modality == Qt::ApplicationModal);
    EXPECT_FALSE(page->windowIcon().isNull());
    EXPECT_TRUE(dialogs.script().messages.isEmpty());
}

// The cases are numbered by position, from 0 for About to 7 for the calibration, so one inserted
// in the middle renames the tests after it.
INSTANTIATE_TEST_SUITE_P(
    Actions, MainWinPages,
    ::testing::Values(
        PageCase{"About", "action_about", aboutPage, QStringLiteral("关于"), false, Qt::ApplicationModal},
        PageCase{"work orders", "action_connect_mode", [] { return pageOfClass("QWorkMgrUI"); }, QString(), true,
                 Qt::ApplicationModal},
        PageCase{"model manager", "action_modelmgr", [] { return pageOfClass("QModelMgrDlg"); },
                 QStringLiteral("模板管理"), true, Qt::ApplicationModal},
        PageCase{"debug page, not modal", "action_debug", [] { return pageOfClass("QDebugDlg"); },
                 QStringLiteral("调试工具"), false, Qt::NonModal},
        PageCase{"settings page", "actionSystemSeting", [] { return pageOfClass("hxSystemConfigUI"); },
                 QStringLiteral("系统参数设置"), false, Qt::ApplicationModal},
        PageCase{"camera page", "actioncamSetting", [] { return pageOfClass("QCamSettingDlg"); },
                 QStringLiteral("相机配置"), false, Qt::ApplicationModal},
        PageCase{"algorithm page, not modal", "actionalgo", [] { return pageOfClass("QAlgParamDlg"); },
                 QStringLiteral("算法参数"), false, Qt::NonModal},
        PageCase{"calibration", "action_ImageCali",
                 [] { return pageOfClass("hxImageCaliUI"); }, QStringLiteral("图像标定"),
                 false, Qt::ApplicationModal}));

// The camera is the one SetUp() configured without pictures: the page needs its serial number, not
// an image.
TEST_F(MainWinActionsTest, CameraPageShowsTheFirstCameraOfTheCoreControlModule)
{
    start();
    trigger("actioncamSetting");
    QWidget *page = pageOfClass("QCamSettingDlg");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLineEdit *>(QStringLiteral("m_SerialNo"))->text(),
              QLatin1String(StationSetup::kCamera));
}

TEST_F(MainWinActionsTest, DesignerOpensOverTheMainWindowWhileDetectionIsStopped)
{
    hxMainWin &win = start();
    trigger("action_designer");
    // Looked up after the trigger, unlike the pages above, so the test does not ask that the
    // designer exists before it is first opened.
    QWidget *designer = pageOfClass("TaskDesignerWindow");
    ASSERT_NE(designer, nullptr);
    EXPECT_TRUE(designer->isVisible());
    EXPECT_EQ(designer->parentWidget(), &win);
    EXPECT_TRUE(dialogs.script().messages.isEmpty());
}

// The parameter is the object name of the refused action.
class MainWinRefusals : public MainWinActionsTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(MainWinRefusals, WhileDetectionRunsTheActionIsRefusedAndTheStartButtonFlashes)
{
    start();
    // Sets the flag the actions look at without starting a detection. It is done after start(), so
    // the window is built as in the other tests.
    hxGlobalConfig::instance()->runState = true;
    const QStringList shownBefore = visibleWindows();

    trigger(GetParam());
    // Comparing the whole list also proves that the operator is told once, not twice.
    EXPECT_EQ(dialogs.script().messages, QStringList{QStringLiteral("请停止检测再使用该功能.")});
    EXPECT_EQ(dialogs.script().messageTitles, QStringList{QStringLiteral("提示")});
    // Read directly after the trigger with no events handled in between, so a timer that ends the
    // flashing cannot have run yet.
    EXPECT_EQ(child<QPushButton>("btn_start_detect")->styleSheet(), kFlashStyle);
    EXPECT_EQ(visibleWindows(), shownBefore) << "nothing opened";
}

// Both actions open their windows in the tests above, where detection is stopped. The refusal
// comes from the running state alone.
INSTANTIATE_TEST_SUITE_P(Actions, MainWinRefusals, ::testing::Values("action_modelmgr", "action_designer"));

// The actions exist in the window, as trigger() asserts, but open no window, show no message and
// ask nothing.
TEST_F(MainWinActionsTest, BanRasterAndIpActionsDoNothing)
{
    start();
    const QStringList shownBefore = visibleWindows();
    for (const char *action : {"action_setting_ban", "action_cali_raster", "action_setting_ip"})
        trigger(action);
    EXPECT_EQ(visibleWindows(), shownBefore);
    EXPECT_TRUE(dialogs.script().messages.isEmpty());
    EXPECT_TRUE(dialogs.script().questions.isEmpty());
}

// SetUp() does not install the user module, so this is the station as it comes without one. The
// user-manager action is hidden then but still answers a trigger, which is why two messages are
// expected.
TEST_F(MainWinActionsTest, WithoutTheUserModuleLogInAndUserManagerAreNotEnabled)
{
    start();
    trigger("action_Login");
    trigger("action_userManager");
    EXPECT_EQ(dialogs.script().messages, (QStringList{QStringLiteral("该功能未启用."), QStringLiteral("该功能未启用.")}));
    EXPECT_EQ(dialogs.script().messageTitles, (QStringList{QStringLiteral("提示"), QStringLiteral("提示")}));
    EXPECT_FALSE(child<QAction>("action_userManager")->isVisible());
}

struct UserCase
{
    QString name;
    int level;
    // Whether the user manager and the model manager's delete-all button appear. The cases put the
    // limit between level 4 and level 5.
    bool managesUsers;
};

void PrintTo(const UserCase &c, std::ostream *os)
{
    *os << c.name.toStdString() << " at level " << c.level;
}

class MainWinLogIn : public MainWinActionsTest, public ::testing::WithParamInterface<UserCase>
{
};

// One action does both jobs: with nobody logged in it opens the log-in dialog, otherwise it asks
// whether to log out. Its text and the global user data are checked after each step.
TEST_P(MainWinLogIn, LogInThroughTheModuleThenTheLogOutQuestionAnsweredBothWays)
{
    const UserCase &c = GetParam();
    installUserModule();
    // The three users are there in every case, so the level taken over has to be that of the name
    // typed in and not of the first user in the file.
    seedUsers({{QStringLiteral("root"), 9}, {QStringLiteral("admin"), 5}, {QStringLiteral("op"), 4}});
    start();
    auto *logInAction = child<QAction>("action_Login");
    auto *userManager = child<QAction>("action_userManager");

    auto *deleteAll = pageOfClass("QModelMgrDlg")->findChild<QPushButton *>(QStringLiteral("m_pbDelAll"));
    ASSERT_NE(deleteAll, nullptr);

    logIn(c.name);
    EXPECT_EQ(logInAction->text(), QStringLiteral("注 销"));
    EXPECT_EQ(userManager->isVisible(), c.managesUsers);
    // The page itself is not open, so isVisible() would be false for its button in every case.
    // isHidden() tells whether the button alone was hidden.
    EXPECT_EQ(!deleteAll->isHidden(), c.managesUsers) << "the model manager's delete-all button";
    EXPECT_EQ(hxGlobalData::instance()->userName, c.name);
    EXPECT_EQ(hxGlobalData::instance()->userLevel, c.level);

    // Used up in order: the first question is cancelled, the second confirmed.
    dialogs.script().questionAnswers = {false, true};
    trigger("action_Login");
    // Fatal, because the next line takes element 0.
    ASSERT_EQ(dialogs.script().questions.size(), 1);
    // A copy, since the second log-out below adds another question to the script's list.
    const IOperatorDialogs::Question question = dialogs.script().questions.at(0);
    EXPECT_EQ(question.title, QStringLiteral("提示"));
    EXPECT_EQ(question.text, QStringLiteral("你确定要注销 %1 ?").arg(c.name));
    EXPECT_TRUE(question.withCancel);
    EXPECT_EQ(question.okText, QStringLiteral("确认"));
    EXPECT_EQ(question.cancelText, QStringLiteral("取消"));
    EXPECT_EQ(logInAction->text(), QStringLiteral("注 销")) << "cancelled: still logged in";
    EXPECT_EQ(hxGlobalData::instance()->userName, c.name);

    // The same action again, now with the answer true: the user is logged out and the window is
    // back in its first state.
    trigger("action_Login");
    EXPECT_EQ(dialogs.script().questions.size(), 2);
    EXPECT_EQ(logInAction->text(), QStringLiteral("登 录"));
    EXPECT_FALSE(userManager->isVisible());
    EXPECT_TRUE(deleteAll->isHidden());
    EXPECT_TRUE(hxGlobalData::instance()->userName.isEmpty());
    EXPECT_FALSE(hxGlobalData::instance()->userName.isNull()) << "no name is empty, not null";
    EXPECT_EQ(hxGlobalData::instance()->userLevel, 0);
    EXPECT_TRUE(dialogs.script().messages.isEmpty());
}

// Levels 4 and 5 lie on both sides of the limit; 9 shows that higher levels keep the rights.
INSTANTIATE_TEST_SUITE_P(Users, MainWinLogIn,
                         ::testing::Values(UserCase{QStringLiteral("op"), 4, false},
                                           UserCase{QStringLiteral("admin"), 5, true},
                                           UserCase{QStringLiteral("root"), 9, true}));

TEST_F(MainWinActionsTest, LoggedInAdministratorReachesTheUserManagerAndTheDataController)
{
    installUserModule();
    seedUsers({{QStringLiteral("root"), 9}, {QStringLiteral("admin"), 5}});
    start();
    logIn(QStringLiteral("admin"));

    // Stays null if the user manager never opens, so the comparison after the trigger fails in
    // that case as well.
    const QWidget *managerParent = nullptr;
    whenModalShown([&managerParent](QWidget &manager) {
        managerParent = manager.parentWidget();
        // Closes the manager; until then trigger() below would not return.
        static_cast<QDialog &>(manager).reject();
    });
    trigger("action_userManager");
    EXPECT_EQ(managerParent, window.get());

    // The status tick shows the user the data controller holds.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            // The labels are searched by text, so the test does not depend on the one that holds
            // the user's name. The wait handles events, which lets the status tick run, and ends
            // as soon as the name appears.
            for (QLabel *label : child<QStatusBar>("statusBar")->findChildren<QLabel *>()) {
                if (label->text() == QStringLiteral("admin"))
                    return true;
            }
            return false;
        },
        kWaitMs));
}

// The source text's translation in the installed catalogues.
QString translated(const char *context, const char *source)
{
    // Qt returns the source text itself when no installed translator knows it. The checks that a
    // language's translators are gone rest on that.
    return QCoreApplication::translate(context, source);
}

// Gives an empty string when the file or the key is missing, which none of the expected languages
// equals.
QString storedLanguage(const TempAppDir &appDir)
{
    return QSettings(appDir.filePath(QStringLiteral("plendrist.ini")), QSettings::IniFormat)
        .value(QStringLiteral("language"))
        .toString();
}

// No ini file is written first, so the window starts in its default language, Chinese. The switch
// goes to English and back, since translators left over from one language would show up in the
// other.
TEST_F(MainWinActionsTest, SwitchingLanguagesReplacesEveryTranslatorAndTheWindowsTextsFollow)
{
    hxMainWin &win = start();
    auto *models = child<QAction>("action_modelmgr");
    auto *startButton = child<QPushButton>("btn_start_detect");
    auto *tabs = child<QTabWidget>("nq_main_tabWidget");
    // Qt's own texts come from Qt's Chinese catalogue.
    EXPECT_EQ(translated("QPlatformTheme", "OK"), QStringLiteral("确定"));
    EXPECT_EQ(models->text(), QStringLiteral("型号管理"));
    // Puts the window into the logged-in state directly, without the user module, so that the
    // log-in action has its second text to translate.
    win.onLogInOut(QStringLiteral("root"), 9, 0);

    win.onLanguageChange(QStringLiteral("English"));
    // Qt posts the language change to the windows as an event; until it is delivered the widgets
    // keep their old texts.
    QCoreApplication::processEvents();
    EXPECT_EQ(storedLanguage(appDir), QStringLiteral("English"));
    EXPECT_EQ(translated("QPlatformTheme", "OK"), QStringLiteral("OK")) << "the Chinese translators are gone";
    EXPECT_EQ(models->text(), QStringLiteral("Models"));
    EXPECT_EQ(startButton->text(), QStringLiteral("Start detection"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Status"));
    EXPECT_EQ(child<QAction>("action_Login")->text(), QStringLiteral("Log out")) << "a logged-in user's text";

    win.onLanguageChange(QStringLiteral("Chinese"));
    QCoreApplication::processEvents();
    EXPECT_EQ(storedLanguage(appDir), QStringLiteral("Chinese"));
    // The Chinese text is the source text. Getting it back unchanged means that no English
    // catalogue translates it any longer.
    EXPECT_EQ(translated("hxMainWin", "开始检测"), QStringLiteral("开始检测")) << "the English translators are gone";
    EXPECT_EQ(translated("QPlatformTheme", "OK"), QStringLiteral("确定"));
    EXPECT_EQ(models->text(), QStringLiteral("型号管理"));
    EXPECT_EQ(startButton->text(), QStringLiteral("开始检测"));
    EXPECT_EQ(child<QAction>("action_Login")->text(), QStringLiteral("注 销"));
}

// Two catalogues are placed at different depths of one language folder, and the text of the start
// button shows which of them was installed last.
TEST_F(MainWinActionsTest, LanguageFolderLoadsItsSubfoldersFirstSoItsOwnFilesWin)
{
    // Qt asks the translator installed last first: the folder's own file decides.
    const QString folder = appDir.filePath(QStringLiteral("language"));
    // Removes the link itself and leaves the build's folder as it is. The new folder below can
    // then be made in its place.
    ASSERT_TRUE(QFile::remove(folder)) << "the build's translation folder is a link";
    // "zz" sorts after "english.qm". Loading the entries simply by name would install the
    // subfolder's file last and let it win, so the test can tell the two orders apart.
    appDir.makeDir(QStringLiteral("language/Ordered/zz"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HX_TEST_QM_DIR "/mainwin_marked.qm"),
                            appDir.filePath(QStringLiteral("language/Ordered/zz/marked.qm"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HX_TEST_QM_DIR "/mainwin_english.qm"),
                            appDir.filePath(QStringLiteral("language/Ordered/english.qm"))));
    hxMainWin &win = start();

    win.onLanguageChange(QStringLiteral("Ordered"));
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QPushButton>("btn_start_detect")->text(), QStringLiteral("Start detection"));
}

TEST_F(MainWinActionsTest, SettingsPagesLanguageSwitchesTheStation)
{
    start();
    trigger("actionSystemSeting");
    QWidget *page = pageOfClass("hxSystemConfigUI");
    ASSERT_NE(page, nullptr);
    auto *languages = page->findChild<QComboBox *>(QStringLiteral("comboBox"));
    // Chosen by the item's data, which is the language's name, since the visible text may be
    // translated. An unknown name gives -1 and would clear the selection.
    languages->setCurrentIndex(languages->findData(QStringLiteral("English")));
    page->findChild<QPushButton *>(QStringLiteral("m_pbApply"))->click();
    QCoreApplication::processEvents();

    EXPECT_EQ(storedLanguage(appDir), QStringLiteral("English"));
    EXPECT_EQ(child<QAction>("action_modelmgr")->text(), QStringLiteral("Models"));
    // The open settings page has to take on the new language as well, not just the main window.
    EXPECT_EQ(page->findChild<QPushButton *>(QStringLiteral("m_pbApply"))->text(), QStringLiteral("Apply"));
}

TEST_F(MainWinActionsTest, EmptyLanguageKeepsTheTranslatorsAndTheStoredLanguage)
{
    hxMainWin &win = start();
    // English is set first because it is not the default: an empty name that fell back to Chinese
    // would then show in both checks.
    win.onLanguageChange(QStringLiteral("English"));
    QCoreApplication::processEvents();

    win.onLanguageChange(QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(storedLanguage(appDir), QStringLiteral("English"));
    EXPECT_EQ(child<QAction>("action_modelmgr")->text(), QStringLiteral("Models"));
}

// The table's headers are translated, so the filling of its columns must not depend on the Chinese
// header texts.
TEST_F(MainWinActionsTest, EnglishModelTableStillFillsItsColumns)
{
    // Written before start(), because the window takes its first language from this file.
    // QSettings keeps keys without a group under [General].
    appDir.writeFile(QStringLiteral("plendrist.ini"), "[General]\nlanguage=English\n");
    start();
    const QAbstractItemModel *table = child<QTableView>("tableview_checkstate")->model();
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Model"));
    EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Count"));
    // With nothing detected yet the table holds the one "NG" row with a count of 0.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->index(0, 0).data().toString(), QStringLiteral("NG"));
    EXPECT_EQ(table->index(0, 1).data().toString(), QStringLiteral("0"));
}

// An executable shell script.
void writeProgram(const QString &path, const QByteArray &script)
{
    // The script is closed, and so written out, before it is made executable. Without the owner's
    // execute permission the station could not start it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST_F(MainWinActionsTest, DataQueryStartsTheProgramOfTheApplicationDirectoryOnly)
{
    // A program of the same name on the search path: never the one started.
    const QTemporaryDir searchPath;
    // The file name is relative, so where started.txt turns up and the path written in it both
    // show the directory the program was started in.
    const QByteArray script = "#!/bin/sh\npwd > started.txt\n";
    writeProgram(searchPath.filePath(QStringLiteral("hxReport")), script);
    const QByteArray path = qgetenv("PATH");
    // Put in front of the old path, so a look-up by bare name would find this program first.
    qputenv("PATH", searchPath.path().toLocal8Bit() + ':' + path);
    start();
    {
        QtMessageGuard guard({searchPath.path()});
        // The application directory has no hxReport yet. The action must report that one path as
        // not startable, although the search path offers a program of the same name.
        trigger("action_checkdata");
        ASSERT_EQ(guard.messages().size(), 1);
        EXPECT_TRUE(guard.messages().at(0).contains(QStringLiteral("data-query program cannot be started")));
        EXPECT_TRUE(guard.messages().at(0).contains(appDir.filePath(QStringLiteral("hxReport"))));
    }
    // The environment belongs to the whole process, so the old value is put back before the test
    // goes on.
    qputenv("PATH", path);

    writeProgram(appDir.filePath(QStringLiteral("hxReport")), script);
    trigger("action_checkdata");
    const QString started = appDir.filePath(QStringLiteral("started.txt"));
    // Waits for content, not for the file: the shell creates it empty before pwd writes into it.
    ASSERT_TRUE(QTest::qWaitFor([&started] { return QFile(started).size() > 0; }, kWaitMs));
    EXPECT_EQ(QString::fromLocal8Bit(appDir.readFile(QStringLiteral("started.txt"))).trimmed(), appDir.path())
        << "started in the application directory";
    EXPECT_FALSE(QFile::exists(searchPath.filePath(QStringLiteral("started.txt"))));
}

} // namespace
