/*
 * Shows start-up progress by sending each message both to a text area laid over the lower half of
 * the picture and to the splash screen's own message line.
 */
#include "qmysplashscreen.h"

#include "appconstants.h"

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QTextEdit>

QMySplashScreen::QMySplashScreen(const QPixmap &picture, int reserved)
    : QSplashScreen(picture)
    , m_reserved(reserved)
    , m_log(new QTextEdit(this))
{
    const QPixmap splash(QString::fromLatin1(App::kSplashPicture));
    // The bundled picture is loaded separately because its height also places the log area below.
    setPixmap(splash);
    // The area reaches 30 pixels past the picture's right edge, where it is clipped.
    m_log->setGeometry(App::kSplashLogLeft, splash.height() / 2, splash.width(),
                       splash.height() / 2 - App::kSplashLogBottomGap);
    m_log->setAttribute(Qt::WA_TranslucentBackground);
    m_log->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255, 60);color:#1E296B;border:0px solid gray;"));
    QPalette palette = m_log->palette();
    palette.setBrush(QPalette::Base, QBrush(QColor(255, 0, 0, 0)));
    m_log->setPalette(palette);
    m_log->append(tr("程序正在启动..."));
}

QMySplashScreen::~QMySplashScreen()
{
    // Deleting the child here also takes it off this widget's child list, so the base destructor
    // does not delete it again.
    delete m_log;
    m_log = nullptr;
}

void QMySplashScreen::ShowMsg(QString str)
{
    if (m_log)
        m_log->append(str);
    showMessage(str, Qt::AlignLeft | Qt::AlignBottom, Qt::black);
}
