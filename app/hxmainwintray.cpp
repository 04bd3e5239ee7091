// The main window's operator conveniences: the About window, the tray icon and the hiding of
// the interface into it, the window title, the detection log, the start-button flash and the
// user-manager action.
#include "hxmainwin.h"

#include "appconstants.h"
#include "hxapplog.h"
#include "hxglobalconfig.h"
#include "hxviewerconstants.h"
#include "idesigner.h"
#include "trayavailability.h"
#include "ui_hxmainwin.h"

#include <QAction>
#include <QColor>
#include <QGridLayout>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>

namespace {

const char kFlashStyle[] = "font: bold 14px;background-color: rgb(210, 255, 44);";
constexpr int kAboutButtonMaxWidth = 100;
constexpr int kAboutButtonMaxHeight = 50;

// A see-through text area: the window's own background shows behind it.
void makeSeeThrough(QTextEdit *edit)
{
    // Both halves are needed: the attribute keeps the widget from being treated as opaque, and the
    // palette below makes the text area's own fill invisible.
    edit->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = edit->palette();
    // Alpha is 0, so the red of 255 never shows.
    palette.setBrush(QPalette::Base, QBrush(QColor(255, 0, 0, 0)));
    edit->setPalette(palette);
}

} // namespace

// Each arg() call fills the lowest-numbered marker still left, so the calls must keep the order %1
// to %10: the fourth call supplies the version label and the fifth the version. %10 is read as a
// two-digit marker, not as %1 followed by a 0. A translated text must not hold a marker such as %5
// itself, because a later call would fill it.
QString hxMainWin::aboutText()
{
    // The web site is part of the template; the product texts and labels are translated.
    return QStringLiteral("<h1>%1</h1>"
                          "<p>%2.</p>"
                          "<p>%3:https://www.example.com</p>"
                          "<p>%4:%5</p>"
                          "<p>%6:%7</p>"
                          "<p>%8\uFF1A%9</p>" // a full-width colon, as the texts have it
                          "<p>%10</p>")
        .arg(tr("轮毂型号识别系统"))
        .arg(tr("识别生产线上每个轮毂的型号，并定位其气门孔的角度与圆心"))
        .arg(tr("若需要进一步了解该产品的相关信息，请访问我们的网站"))
        .arg(tr("软件版本"))
        .arg(QLatin1String(App::kSoftwareVersion))
        .arg(tr("算法版本"))
        .arg(QLatin1String(App::kAlgorithmVersion))
        .arg(tr("最后更新时间"))
        .arg(QLatin1String(App::kLastUpdate))
        .arg(tr("版权所有，保留一切权利。"));
}

// Meant to run once: m_aboutWidget can carry a single layout, and a second call would try to give
// it another.
void hxMainWin::initAboutWidget()
{
    m_aboutWidget.setFixedSize(App::kAboutWidth, App::kAboutHeight);
    auto *text = new QTextEdit(&m_aboutWidget);
    text->setReadOnly(true);
    text->append(aboutText());
    makeSeeThrough(text);
    // Made without a parent; adding it to the layout below hands it to m_aboutWidget, which then
    // deletes it.
    auto *close = new QPushButton(tr("关闭"));
    close->setMaximumSize(kAboutButtonMaxWidth, kAboutButtonMaxHeight);
    auto *layout = new QGridLayout(&m_aboutWidget);
    // The text spans columns 1 to 3 and the button takes column 2, so it sits under the middle of
    // the text.
    layout->addWidget(text, 2, 1, 1, 3);
    layout->addWidget(close, 3, 2);
    connect(close, &QPushButton::clicked, &m_aboutWidget, &QWidget::hide);
}

// Builds the icon and its menu but leaves the icon unseen until showOnStart. It has to come before
// any showMainWindow call, which sets the text of m_trayShowAction without a null check.
void hxMainWin::initTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayMenu = new QMenu(this);
    m_trayShowAction = new QAction(tr("后台运行"), this);
    m_trayQuitAction = new QAction(tr("退出"), this);
    m_trayMenu->addAction(m_trayShowAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_trayQuitAction);
    m_trayIcon->setIcon(QIcon(QString::fromLatin1(hxViewer::kStationIcon)));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), this,
            SLOT(onActivated(QSystemTrayIcon::ActivationReason)));
    // The entry hides a shown window and shows a hidden one.
    connect(m_trayShowAction, &QAction::triggered, this, [this] { showMainWindow(isHidden()); });
    connect(m_trayQuitAction, SIGNAL(triggered()), this, SLOT(onQuitApplication()));
}

// Settles the first appearance from the background setting and the presence of a tray, since a
// window hidden without a tray icon would leave the operator no way to bring it back.
void hxMainWin::showOnStart()
{
    const bool inBackground = hxGlobalConfig::instance()->runBackRnning;
    const bool trayAvailable = TrayAvailability::isAvailable();
    if (inBackground && !trayAvailable)
        qCWarning(hxAppLog) << "no system tray to start the station in: the window is shown";
    // Background start with a tray gives false || false, so the window is hidden; background start
    // without one gives false || true, so it is shown.
    showMainWindow(!inBackground || !trayAvailable);
    if (m_trayIcon && trayAvailable)
        m_trayIcon->show();
}

// The tray entry's text names what the next click will do, so it changes together with the
// window's state.
void hxMainWin::showMainWindow(bool show)
{
    if (show) {
        raiseMainWindow();
        m_trayShowAction->setText(tr("后台运行"));
        return;
    }
    m_trayShowAction->setText(tr("显示界面"));
    hide();
    // Page windows and the designer are hidden one by one, as hiding the main window need not take
    // other top-level windows with it. The list may hold null entries.
    for (QWidget *page : pageWindows()) {
        if (page && !page->isHidden())
            page->hide();
    }
    if (m_designer && !m_designer->isHidden())
        m_designer->hideDesigner();
}

void hxMainWin::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A context click opens the tray menu by itself; single and middle clicks do nothing.
    if (reason == QSystemTrayIcon::DoubleClick)
        showMainWindow(true);
}

void hxMainWin::onQuitApplication()
{
    // Set before close(), which delivers the close event before it returns; set afterwards, the
    // flag would come too late for that handling.
    m_quitRequested = true;
    close();
}

// Called before initTrayIcon, it sets both titles but no tooltip, so the tooltip needs a call
// after the icon exists.
void hxMainWin::setWindowTitleInfo()
{
    const QString title = hxGlobalConfig::instance()->systitle;
    setWindowTitle(title);
    ui->m_winTitle->setText(title);
    if (m_trayIcon)
        m_trayIcon->setToolTip(title);
}

void hxMainWin::onShowDetectLog(QString strMsg)
{
    // The size is tested before the new message goes in, so the log may exceed the limit by the
    // last message until the next call. Clearing drops the whole log, not just its oldest lines.
    if (ui->main_textBrowser->toPlainText().size() > App::kDetectLogLimit)
        ui->main_textBrowser->clear();
    ui->main_textBrowser->append(strMsg);
}

void hxMainWin::flashStartButton()
{
    // A non-zero id means a flash is running: further calls neither restart nor lengthen it, and a
    // new one can begin only once the id is back to 0.
    if (m_flashTimerId)
        return;
    m_flashTimerId = startTimer(App::kFlashMs, Qt::CoarseTimer);
    ui->btn_start_detect->setStyleSheet(QLatin1String(kFlashStyle));
}

void hxMainWin::setUserManagerVisible(int level)
{
    // Strictly above: the operator level itself does not see the action.
    ui->action_userManager->setVisible(level > App::kOperatorLevel);
}
