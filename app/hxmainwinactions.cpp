// The main window's menu and tool-bar actions, log-in and log-out, and the interface language.
#include "hxmainwin.h"

#include "appconstants.h"
#include "hxapplog.h"
#include "hxapppaths.h"
#include "hxglobalconfig.h"
#include "hxglobaldata.h"
#include "hximagecaliui.h"
#include "hxsystemconfigui.h"
#include "hxviewerconstants.h"
#include "idesigner.h"
#include "ioperatordialogs.h"
#include "iuserctrl.h"
#include "languagesetting.h"
#include "moduletext.h"
#include "operatordialogs.h"
#include "qalgparamdlg.h"
#include "qcamsettingdlg.h"
#include "qdebugdlg.h"
#include "qmodelmgrdlg.h"
#include "qworkmgrui.h"
#include "ui_hxmainwin.h"
#include "wheelctrl.h"

#include <QAction>
#include <QIcon>
#include <QProcess>

namespace {

// The windows of the pages: dialogs with a close button, some also with a maximise button.
constexpr Qt::WindowFlags kPageFlags = Qt::Dialog | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kLargePageFlags = kPageFlags | Qt::WindowMaximizeButtonHint;

// The state sgCurrentUserInfo reports after a log-in; any other state is a log-out.
constexpr int kLoggedInState = 0;

// A text made by the user-login module may point into the module's constant data: the
// station keeps a copy of its own. No name is an empty text, never a null one.
QString ownCopy(const QString &moduleText)
{
    return moduleText.isEmpty() ? QString(QLatin1String("")) : ownedModuleText(moduleText);
}

} // namespace

void hxMainWin::onActionClicked()
{
    const QObject *action = sender();
    if (!action)
        return;
    const QString name = action->objectName();
    const bool detecting = hxGlobalConfig::instance()->runState;
    // action_setting_ban, action_cali_raster and action_setting_ip do nothing.
    if (name == QLatin1String("action_userManager")) {
        if (m_userCtrl)
            m_userCtrl->showUserManager(this);
        else
            showNotEnabled();
    } else if (name == QLatin1String("action_Login")) {
        if (m_userCtrl)
            logInOrOut();
        else
            showNotEnabled();
    } else if (name == QLatin1String("action_about")) {
        openPage(&m_aboutWidget, tr("关于"), kPageFlags, true);
    } else if (name == QLatin1String("action_debug")) {
        openPage(m_debugDlg.get(), tr("调试工具"), kPageFlags, false);
    } else if (name == QLatin1String("action_connect_mode")) {
        // The work-order window keeps its own title and shows itself.
        if (preparePage(m_workMgrUI.get(), QString(), kLargePageFlags, true))
            m_workMgrUI->showWorkMgr();
    } else if (name == QLatin1String("action_checkdata")) {
        startDataQuery();
    } else if (name == QLatin1String("action_modelmgr")) {
        if (detecting)
            refuseWhileDetecting();
        else
            openPage(m_modelMgrDlg.get(), tr("模板管理"), kLargePageFlags, true);
    } else if (name == QLatin1String("actionSystemSeting")) {
        openPage(m_sysConfigUI.get(), tr("系统参数设置"), kPageFlags, true);
    } else if (name == QLatin1String("actioncamSetting")) {
        if (preparePage(m_camSettingDlg.get(), tr("相机配置"), kPageFlags, true)) {
            m_camSettingDlg->showCamInfo();
            m_camSettingDlg->show();
        }
    } else if (name == QLatin1String("action_designer")) {
        if (detecting)
            refuseWhileDetecting();
        else if (m_designer)
            m_designer->showDesigner(this);
    } else if (name == QLatin1String("action_ImageCali")) {
        openPage(m_imageCaliUI.get(), tr("图像标定"), kPageFlags, true);
    } else if (name == QLatin1String("actionalgo")) {
        openPage(m_algParamDlg.get(), tr("算法参数"), kPageFlags, false);
    }
}

bool hxMainWin::preparePage(QWidget *page, const QString &title, Qt::WindowFlags flags, bool modal)
{
    if (!page)
        return false;
    page->setParent(this);
    if (!title.isNull())
        page->setWindowTitle(title);
    page->setWindowFlags(flags);
    page->setWindowIcon(QIcon(QString::fromLatin1(hxViewer::kStationIcon)));
    if (modal) {
        page->setWindowModality(Qt::ApplicationModal);
        page->setAttribute(Qt::WA_ShowModal);
    }
    return true;
}

void hxMainWin::openPage(QWidget *page, const QString &title, Qt::WindowFlags flags, bool modal)
{
    if (preparePage(page, title, flags, modal))
        page->show();
}

void hxMainWin::refuseWhileDetecting()
{
    OperatorDialogs::instance().showMessage(this, IOperatorDialogs::MessageKind::Information, tr("提示"),
                                            tr("请停止检测再使用该功能."));
    flashStartButton();
}

void hxMainWin::showNotEnabled()
{
    OperatorDialogs::instance().showMessage(this, IOperatorDialogs::MessageKind::Information, tr("提示"),
                                            tr("该功能未启用."));
}

void hxMainWin::logInOrOut()
{
    if (m_userCtrl->isLoggedOut()) {
        m_userCtrl->showLogin(this);
        return;
    }
    IOperatorDialogs::Question question;
    question.title = tr("提示");
    question.text = QStringLiteral("%1 %2 ?").arg(tr("你确定要注销"), m_userCtrl->currentUserName());
    question.withCancel = true;
    question.okText = tr("确认");
    question.cancelText = tr("取消");
    // The module reports the log-out through sgCurrentUserInfo; nothing else changes here.
    if (OperatorDialogs::instance().ask(this, question))
        m_userCtrl->logout();
}

void hxMainWin::startDataQuery()
{
    // By absolute path: a program of that name elsewhere on the search path is never started.
    const QString program = hxAppPaths::path(QLatin1String(App::kDataQueryProgram));
    if (!QProcess::startDetached(program, QStringList(), hxAppPaths::appDir()))
        qCWarning(hxAppLog).noquote() << "the data-query program cannot be started:" << program;
}

void hxMainWin::onLogInOut(QString strName, int level, int state)
{
    const QString name = ownCopy(strName);
    hxGlobalData *user = hxGlobalData::instance();
    user->userName = name;
    user->userLevel = level;
    if (m_wheelCtrl)
        m_wheelCtrl->setUser(name, level);
    m_userLoggedIn = state == kLoggedInState;
    applyLogInText();
    setUserManagerVisible(level);
    // The level decides the model manager's delete-all button; no page is gated otherwise.
    if (m_modelMgrDlg)
        m_modelMgrDlg->setUserLevel(level);
}

void hxMainWin::applyLogInText()
{
    // A logged-in user's action logs out.
    ui->action_Login->setText(m_userLoggedIn ? tr("注 销") : tr("登 录"));
}

void hxMainWin::onLanguageChange(QString strLanguage)
{
    // An empty text is no language: storing it would leave the next start untranslated.
    if (strLanguage.isEmpty())
        return;
    if (!LanguageSetting::write(strLanguage))
        qCWarning(hxAppLog).noquote() << "the interface language cannot be stored in" << LanguageSetting::filePath();
    switchLanguage(strLanguage);
}
