/*
 * A worker thread that measures free space, pauses and repeats, deleting outdated date folders of
 * the picture archive once space has run low. setPath decides what may be touched and stores a
 * canonical path; each removal is checked against that path again. The limits, queries and path
 * are plain members without a lock, so they are set before start(). Only m_stop and the pause are
 * shared with other threads, through an atomic flag and a mutex with its wait condition.
 */
#include "qdiskcleanthread.h"

#include "hxsettingslog.h"
#include "settingsconstants.h"

#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxglobalconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStorageInfo>

namespace {

constexpr qint64 kBytesPerMB = qint64(1) << 20;

// The default free-space query. An invalid or unready drive, or a negative count, becomes "no
// value", so that it is not mistaken for a full drive, which would start the cleaning.
std::optional<qint64> storageBytesFree(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    const qint64 bytes = storage.bytesFree();
    return bytes < 0 ? std::nullopt : std::optional<qint64>(bytes);
}

// The folder the archive's date folders lie in: "Data" below the configured save folder,
// or below the application directory while that folder does not exist, as the picture
// savers choose it.
QString archiveDataFolder()
{
    // Only the root is made canonical; "Data" is appended as it stands. If "Data" is itself a
    // symbolic link, the canonical path in refusalOf differs from this one and the folder is
    // refused.
    const QString saveFolder = hxsingleton<hxGlobalConfig>::instance()->SaveImgPath;
    const QFileInfo configured(saveFolder);
    const QString root = !saveFolder.isEmpty() && configured.isDir() ? configured.canonicalFilePath()
                                                                     : QFileInfo(hxAppPaths::appDir()).canonicalFilePath();
    return root.isEmpty() ? QString() : QDir(root).filePath(QLatin1String(hxSettings::kArchiveFolder));
}

// True when `folder` is `protectedPath` or one of its ancestors (both canonical).
bool coversPath(const QString &folder, const QString &protectedPath)
{
    // An empty path means that the folder to protect does not exist, so there is nothing to cover.
    if (protectedPath.isEmpty())
        return false;
    if (folder == QLatin1String("/") || folder == protectedPath)
        return true;
    // The added slash limits the match to whole folder names: "/home/op" covers "/home/op/app" but
    // not "/home/operator".
    return protectedPath.startsWith(folder + QLatin1Char('/'));
}

// Why `path` may not be watched; empty when it may.
QString refusalOf(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("empty path");
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return QStringLiteral("no such folder");
    // This runs before the archive comparison, so even the configured archive is refused when the
    // home folder or the application directory lies inside it.
    for (const QString &kept : {QStringLiteral("/"), QFileInfo(QDir::homePath()).canonicalFilePath(),
                                QFileInfo(hxAppPaths::appDir()).canonicalFilePath()}) {
        if (coversPath(canonical, kept))
            return QStringLiteral("it holds %1").arg(kept);
    }
    const QString archive = archiveDataFolder();
    if (archive.isEmpty() || canonical != archive)
        return QStringLiteral("not the picture archive %1").arg(archive);
    return QString();
}

} // namespace

QDiskCleanThread::QDiskCleanThread(QObject *parent)
    : QThread(parent)
    , m_retentionDays(hxSettings::kWatchingRetentionDays)
    , m_cleaningRetentionDays(hxSettings::kCleaningRetentionDays)
    , m_freeSpaceLimitMB(hxSettings::kFreeSpaceLimitMB)
    , m_intervalMs(hxSettings::kDiskCheckIntervalMs)
    , m_freeSpace(storageBytesFree)
    , m_clock([] { return QDate::currentDate(); })
{
}

QDiskCleanThread::~QDiskCleanThread()
{
    // A QThread must not be destroyed while it runs. stop() ends the pause early, and wait() lasts
    // until a cycle in progress has finished; for a thread that was never started it returns at
    // once.
    stop();
    wait();
}

bool QDiskCleanThread::setPath(const QString &path)
{
    // Cleared first, so a refusal also drops a path accepted earlier, and runCycle does nothing
    // while the path is empty.
    m_path.clear();
    const QString refusal = refusalOf(path);
    if (!refusal.isEmpty()) {
        qCWarning(hxSettingsLog).noquote() << "QDiskCleanThread: will not clean" << path << "-" << refusal;
        return false;
    }
    m_path = QFileInfo(path).canonicalFilePath();
    return true;
}

void QDiskCleanThread::setFreeSpaceQuery(FreeSpaceQuery query)
{
    m_freeSpace = std::move(query);
}

void QDiskCleanThread::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void QDiskCleanThread::setIntervalMs(unsigned long intervalMs)
{
    m_intervalMs = intervalMs;
}

void QDiskCleanThread::setLimits(qint64 freeSpaceLimitMB, int cleaningRetentionDays)
{
    m_freeSpaceLimitMB = freeSpaceLimitMB;
    m_cleaningRetentionDays = cleaningRetentionDays;
}

void QDiskCleanThread::stop()
{
    // The flag is set and the wake sent under the mutex that run() holds from its check until it
    // waits. Without it the wake could fall between the two and be lost, and the thread would
    // sleep a whole interval.
    const QMutexLocker lock(&m_pauseMutex);
    m_stop = true;
    m_pause.wakeAll();
}

void QDiskCleanThread::run()
{
    // The flag is not reset anywhere, so after stop() a new start() ends without running a cycle.
    while (!m_stop) {
        runCycle();
        QMutexLocker lock(&m_pauseMutex);
        // Checked under the lock, so a stop between the cycle and the pause is not missed.
        if (m_stop)
            break;
        // Waiting releases the mutex, which lets stop() take it. A timeout and a wake both lead
        // back to the loop condition.
        m_pause.wait(&m_pauseMutex, m_intervalMs);
    }
}

void QDiskCleanThread::runCycle()
{
    if (m_path.isEmpty())
        return;
    // An unknown value ends the cycle even when cleaning has already begun, so nothing is deleted
    // without a valid measurement.
    const std::optional<qint64> freeMB = freeSpaceMB(m_path);
    if (!freeMB) {
        qCWarning(hxSettingsLog).noquote() << "QDiskCleanThread: free space of" << m_path
                                           << "unknown; no cleaning in this cycle";
        return;
    }
    // m_cleaning stays set once the limit has been undercut, even if space recovers, and the
    // message is logged only on the first occasion. With a limit of 5120, 5119 MB starts the
    // cleaning and 5120 MB does not.
    if (*freeMB < m_freeSpaceLimitMB) {
        if (!m_cleaning)
            qCInfo(hxSettingsLog).noquote() << "QDiskCleanThread:" << *freeMB << "MB free; old picture folders of"
                                            << m_path << "are removed from now on";
        m_cleaning = true;
        m_retentionDays = m_cleaningRetentionDays;
    }
    if (!m_cleaning)
        return;
    // Zero days would put the cutoff at today and remove every earlier date folder; a negative
    // number would put it in the future and include today's. Both fall back to the default.
    if (m_retentionDays <= 0)
        m_retentionDays = hxSettings::kCleaningRetentionDays;
    // With three days on the 10th the cutoff is the 7th: the folder of the 6th is removed, that of
    // the 7th is kept because the comparison is strict.
    const QDate cutoff = m_clock().addDays(-m_retentionDays);
    // The result of a removal is not needed here: a folder that is still there is listed and tried
    // again in the next cycle.
    for (const QFileInfo &folder : filterDatedBefore(listSubDirs(m_path), cutoff))
        removeDirTree(folder.absoluteFilePath());
}

std::optional<qint64> QDiskCleanThread::freeSpaceMB(const QString &folder) const
{
    const std::optional<qint64> bytes = m_freeSpace(folder);
    if (!bytes)
        return std::nullopt;
    // Integer division drops the fraction, so 5119.9 MB counts as 5119 and is below a limit of
    // 5120.
    return *bytes / kBytesPerMB;
}

QFileInfoList QDiskCleanThread::listSubDirs(const QString &folder)
{
    // Linked folders are left out here already; removeDirTree tests again because an entry can
    // change between the listing and its removal.
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Time);
}

QFileInfoList QDiskCleanThread::filterDatedBefore(const QFileInfoList &list, const QDate &cutoff)
{
    const QString format = QLatin1String(hxSettings::kArchiveDateFormat);
    QFileInfoList kept;
    for (const QFileInfo &entry : list) {
        // A name that does not parse gives an invalid date and is skipped, so folders with other
        // names survive.
        const QDate date = QDate::fromString(entry.fileName(), format);
        // Only the exact form: "2024-1-5" or "2024-01-05-copy" is not an archive date.
        if (date.isValid() && date.toString(format) == entry.fileName() && date < cutoff)
            kept.append(entry);
    }
    return kept;
}

bool QDiskCleanThread::removeDirTree(const QString &folder) const
{
    // The folder is examined afresh at the moment of removal. The parent of its canonical path has
    // to equal m_path, which is canonical too, so neither the archive folder itself, nor a deeper
    // folder, nor one reached through a link passes.
    const QFileInfo info(folder);
    if (m_path.isEmpty() || info.isSymLink() || !info.isDir()
        || QFileInfo(info.canonicalFilePath()).absolutePath() != m_path) {
        qCWarning(hxSettingsLog).noquote() << "QDiskCleanThread: not removed, outside" << m_path << ":" << folder;
        return false;
    }
    return removeDirRecursively(info.canonicalFilePath(), m_path);
}
