#pragma once

#include <QDate>
#include <QFileInfoList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <optional>

// Keeps the picture archive's drive from filling up: at its start and then every five minutes
// it checks the free space of the drive that holds "<archive root>/Data"; once that has been
// found below 5120 MB it removes, in that and every later cycle, each date folder of the archive
// ("yyyy-MM-dd") older than three days. It removes nothing outside that folder, follows no
// symbolic link (not even one swapped in while it removes), leaves a file system mounted inside
// the archive alone and skips a cycle whose free-space query fails. Nothing in the station starts
// it: an owner sets the path, then starts the thread.
class QDiskCleanThread : public QThread
{
    Q_OBJECT

public:
    // Free bytes of the drive that holds `folder`, as QStorageInfo::bytesFree gives them (the
    // drive's own count, not the caller's quota); no value when the query fails.
    using FreeSpaceQuery = std::function<std::optional<qint64>(const QString &folder)>;
    // Today's local date.
    using Clock = std::function<QDate()>;

    explicit QDiskCleanThread(QObject *parent = nullptr);
    // Stops the loop, waking it from its pause, and waits until it has ended.
    ~QDiskCleanThread() override;

    // The watched folder, set before the start. Accepted only when its canonical path is the
    // archive's "Data" folder below the archive root (the configured SaveImgPath, or the
    // application directory while that folder does not exist), and neither "/", the home
    // folder, the application directory nor an ancestor of one of them. False, with a log
    // line, otherwise; the worker then watches nothing.
    bool setPath(const QString &path);
    // The accepted folder as a canonical path; empty when none was accepted.
    QString path() const { return m_path; }

    // Replacements for tests, set before the start.
    void setFreeSpaceQuery(FreeSpaceQuery query);
    void setClock(Clock clock);
    void setIntervalMs(unsigned long intervalMs);
    // The pause between two cycles, in milliseconds.
    unsigned long intervalMs() const { return m_intervalMs; }
    // Free megabytes below which cleaning starts, and the age in days a date folder may reach
    // once cleaning (0 or less: three days).
    void setLimits(qint64 freeSpaceLimitMB, int cleaningRetentionDays);

    // Ends the loop at the end of the running cycle or at once from its pause. Any thread.
    void stop();

protected:
    void run() override;

private:
    // One check of the free space and, while cleaning, one pass of removals.
    void runCycle();
    // Free megabytes (2^20 bytes, rounded down) of the drive holding `folder`.
    std::optional<qint64> freeSpaceMB(const QString &folder) const;
    // The real sub-folders of `folder` (no symbolic links), newest first.
    static QFileInfoList listSubDirs(const QString &folder);
    // The entries named as an archive date before `cutoff`, in their order.
    static QFileInfoList filterDatedBefore(const QFileInfoList &list, const QDate &cutoff);
    // Removes `folder` with its contents when it is a real folder directly inside the watched
    // folder; true when it is gone.
    bool removeDirTree(const QString &folder) const;

    std::atomic<bool> m_stop{false};
    QString m_path;
    bool m_cleaning = false;
    int m_retentionDays;
    int m_cleaningRetentionDays;
    qint64 m_freeSpaceLimitMB;
    unsigned long m_intervalMs;
    FreeSpaceQuery m_freeSpace;
    Clock m_clock;
    QMutex m_pauseMutex;
    QWaitCondition m_pause;
};
