#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>

// While alive, lets the messages of one logging category through from a given level on
// and keeps them with their level; every message still goes on to the handler installed
// before. One capture at a time.
class CategoryLogCapture
{
public:
    // category: the logging category's name ("hx.net"); lowest: QtDebugMsg or QtInfoMsg,
    // the lowest level switched on while the capture is alive.
    CategoryLogCapture(const char *category, QtMsgType lowest);
    ~CategoryLogCapture();
    CategoryLogCapture(const CategoryLogCapture &) = delete;
    CategoryLogCapture &operator=(const CategoryLogCapture &) = delete;

    // Every kept message, in the order they were written.
    QStringList messages() const;
    // The kept messages of one level.
    QStringList texts(QtMsgType type) const;
    // Whether a kept message contains every fragment.
    bool contains(const QStringList &fragments) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    struct Entry
    {
        QtMsgType type;
        QString text;
    };
    QByteArray m_category;
    QtMessageHandler m_previous = nullptr;
    QList<Entry> m_entries;
    mutable QMutex m_mutex;
};
