/*
 * Keeps one category's messages by standing in as Qt's message handler. That handler is a plain
 * function without user data, so it finds its object through activeCapture, which the constructor
 * sets and the destructor clears. Messages can arrive from several threads, so the entries are
 * read and written under the mutex.
 */
#include "categorylogcapture.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

std::atomic<CategoryLogCapture *> activeCapture{nullptr};

} // namespace

CategoryLogCapture::CategoryLogCapture(const char *category, QtMsgType lowest)
    : m_category(category)
{
    // Set before the handler is installed, so that the first message already finds its capture.
    activeCapture.store(this);
    m_previous = qInstallMessageHandler(&CategoryLogCapture::handler);
    const char *level = lowest == QtDebugMsg ? "debug" : "info";
    // For "hx.net" and QtDebugMsg the rule reads "hx.net.debug=true". The call replaces rules set
    // this way earlier instead of adding to them.
    QLoggingCategory::setFilterRules(QStringLiteral("%1.%2=true").arg(QLatin1String(category), QLatin1String(level)));
}

CategoryLogCapture::~CategoryLogCapture()
{
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(m_previous);
    activeCapture.store(nullptr);
}

QStringList CategoryLogCapture::messages() const
{
    QMutexLocker lock(&m_mutex);
    QStringList texts;
    for (const Entry &entry : m_entries)
        texts << entry.text;
    return texts;
}

QStringList CategoryLogCapture::texts(QtMsgType type) const
{
    QMutexLocker lock(&m_mutex);
    QStringList texts;
    for (const Entry &entry : m_entries) {
        if (entry.type == type)
            texts << entry.text;
    }
    return texts;
}

bool CategoryLogCapture::contains(const QStringList &fragments) const
{
    // messages() takes the lock itself and returns a copy; holding the non-recursive mutex here as
    // well would deadlock. An empty fragment list matches as soon as one message is kept.
    const QStringList kept = messages();
    return std::any_of(kept.cbegin(), kept.cend(), [&](const QString &message) {
        return std::all_of(fragments.cbegin(), fragments.cend(),
                           [&](const QString &fragment) { return message.contains(fragment); });
    });
}

void CategoryLogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    CategoryLogCapture *capture = activeCapture.load();
    // Comparing with a QByteArray compares the text of the names, not their addresses.
    if (capture && context.category && capture->m_category == context.category) {
        QMutexLocker lock(&capture->m_mutex);
        capture->m_entries.append({type, text});
    }
    // The lock is already released here, so a slow previous handler does not block readers.
    if (capture && capture->m_previous)
        capture->m_previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}
