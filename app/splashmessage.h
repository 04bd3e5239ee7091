#pragma once

class QSplashScreen;
class QString;

// Passes `text` to the splash screen's slot ShowMsg(QString); nothing when there is no screen.
void showSplashMessage(QSplashScreen *screen, const QString &text);
