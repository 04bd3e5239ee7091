#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>

// While alive, records every Qt message at warning level or above; messages
// that contain one of the watched fragments fail the running test.
// An empty watch list watches every warning.
class QtMessageGuard
{
public:
    explicit QtMessageGuard(QStringList watched = {});
    ~QtMessageGuard();
    QtMessageGuard(const QtMessageGuard &) = delete;
    QtMessageGuard &operator=(const QtMessageGuard &) = delete;

    // Every warning-or-worse message seen so far.
    QStringList messages() const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);
    void record(QtMsgType type, const QString &text);

    QStringList m_watched;
    QStringList m_messages;
    mutable QMutex m_mutex;
    QtMessageHandler m_previous = nullptr;
    QtMessageGuard *m_outer = nullptr;
};
