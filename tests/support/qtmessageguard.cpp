/*
 * Watches Qt's messages through a process-wide handler that finds its guard through activeGuard.
 * Guards can nest: the newest one records, and its destructor hands back to the outer one, so they
 * must be destroyed in reverse order. Messages are printed to stderr here and not passed to the
 * previous handler.
 */
#include "qtmessageguard.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {
std::atomic<QtMessageGuard *> activeGuard{nullptr};
}

QtMessageGuard::QtMessageGuard(QStringList watched)
    : m_watched(std::move(watched))
{
    // The exchange keeps the outer guard for the destructor and sets this one before its handler
    // can be called.
    m_outer = activeGuard.exchange(this);
    m_previous = qInstallMessageHandler(&QtMessageGuard::handler);
}

QtMessageGuard::~QtMessageGuard()
{
    qInstallMessageHandler(m_previous);
    activeGuard.store(m_outer);
}

QStringList QtMessageGuard::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

void QtMessageGuard::handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (QtMessageGuard *guard = activeGuard.load())
        guard->record(type, text);
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void QtMessageGuard::record(QtMsgType type, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    bool watched = m_watched.isEmpty();
    for (const QString &fragment : qAsConst(m_watched))
        watched = watched || text.contains(fragment);
    {
        // Only the list of messages needs the lock, as m_watched does not change after
        // construction. It is released before the failure is reported.
        QMutexLocker lock(&m_mutex);
        m_messages << text;
    }
    // ADD_FAILURE is thread-safe in GoogleTest on platforms with pthreads.
    if (watched)
        ADD_FAILURE() << "unexpected Qt message: " << text.toStdString();
}
