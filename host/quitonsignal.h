#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the application's event loop when the process gets SIGINT or SIGTERM, so the host
// shuts the station down as after a quit instead of dying in the middle of its work. The
// handler only writes a byte to a socket pair; the loop reads it. One object per process,
// made after the QApplication.
class QuitOnSignal : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignal(QObject *parent = nullptr);
    ~QuitOnSignal() override;

private:
    static void handle(int signal);

    QSocketNotifier *m_notifier = nullptr;
};
