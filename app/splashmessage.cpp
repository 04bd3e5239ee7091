#include "splashmessage.h"

#include <QSplashScreen>
#include <QString>

void showSplashMessage(QSplashScreen *screen, const QString &text)
{
    // By name: the station's splash screen class declares the slot.
    if (screen)
        QMetaObject::invokeMethod(screen, "ShowMsg", Q_ARG(QString, text));
}
