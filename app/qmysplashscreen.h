#pragma once

#include <QSplashScreen>

class QPixmap;
class QString;
class QTextEdit;

// A start-up splash screen with a small log: the splash picture of the resource bundle,
// the progress messages listed in a see-through text area over its lower half, and the
// latest message repeated at its bottom-left corner. GUI thread.
class QMySplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    // `picture` is replaced by the bundle's splash picture; `reserved` is kept, not read.
    QMySplashScreen(const QPixmap &picture, int reserved);
    ~QMySplashScreen() override;

public slots:
    // Adds `str` to the log as a new line and shows it as the splash message.
    void ShowMsg(QString str);

private:
    int m_reserved;
    QTextEdit *m_log;
};
