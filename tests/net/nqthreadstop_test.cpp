#include "nettestsupport.h"
#include "nqthreadstop.h"

#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {

QStringList g_critical;

void recordCritical(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg)
        g_critical.append(text);
}

TEST(StopThreadBounded, ThreadWithAnEventLoopEndsAndIsDeleted)
{
    auto *thread = new QThread;
    thread->start();
    QPointer<QThread> watch(thread);
    EXPECT_TRUE(stopThreadBounded(thread, "Test::stop"));
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(stopThreadBounded(nullptr, "Test::stop"));
}

TEST(StopThreadBounded, ThreadThatIgnoresQuitIsLeftToFreeItselfAndLogged)
{
    std::atomic<bool> release{false};
    QThread *thread = QThread::create([&release] {
        while (!release)
            QThread::msleep(5);
    });
    thread->start();
    QPointer<QThread> watch(thread);
    g_critical.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordCritical);
    const bool stopped = stopThreadBounded(thread, "Test::stop");
    qInstallMessageHandler(previous);

    EXPECT_FALSE(stopped);
    ASSERT_EQ(g_critical.size(), 1);
    EXPECT_TRUE(g_critical.front().startsWith("Test::stop\n")) << g_critical.front().toStdString();
    // Still running, so still alive; once it ends it deletes itself.
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(watch->isRunning());
    release = true;
    EXPECT_TRUE(waitUntil([&] { return watch.isNull(); }));
}

} // namespace
