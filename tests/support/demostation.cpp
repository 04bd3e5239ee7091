/*
 * Makes the demo library once in a seed folder and gives each caller a copy of it. Laying out
 * first ensures the seed, then copies its files, and last links in the station folder's entries.
 * The first step that fails records a failed expectation and ends the work, leaving in place what
 * was laid out until then.
 */
#include "demostation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Training the demo's models, maybe under the sanitizers on a shared machine.
constexpr int kMakeTimeoutMs = 900000;
// The positioning tasks are the maker's last step.
constexpr char kLastMadeFile[] = "/config/tasks.json";

} // namespace

DemoStation::DemoStation(QString seed, QString maker, QString stationDir)
    : m_seed(std::move(seed))
    , m_maker(std::move(maker))
    , m_stationDir(std::move(stationDir))
{
}

bool DemoStation::ensureSeed() const
{
    // The last file made stands for the whole seed. A folder without it comes from an interrupted
    // run and is removed, so that the maker starts afresh.
    if (QFile::exists(m_seed + QLatin1String(kLastMadeFile)))
        return true;
    QDir(m_seed).removeRecursively();
    QProcess maker;
    maker.start(m_maker, {QStringLiteral("--out"), m_seed});
    // The wait ends with false after 15 minutes or when the program did not start; the exit code
    // only counts after a normal exit.
    const bool made = maker.waitForFinished(kMakeTimeoutMs) && maker.exitStatus() == QProcess::NormalExit
                      && maker.exitCode() == 0;
    EXPECT_TRUE(made) << "the demo library was not made: " << maker.readAllStandardError().toStdString();
    return made;
}

bool DemoStation::layOut(const QString &appDir) const
{
    if (!ensureSeed())
        return false;
    QDirIterator files(m_seed, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // With seed "/s/seed" and appDir "/tmp/a", "/s/seed/config/tasks.json" becomes
        // "/tmp/a/config/tasks.json". The slash comes from the file's path, so m_seed must not end
        // in one.
        const QString target = appDir + file.mid(m_seed.size());
        // QFile::copy does not overwrite, so a file already present in appDir makes the layout
        // fail.
        const bool copied = QDir().mkpath(QFileInfo(target).path()) && QFile::copy(file, target);
        EXPECT_TRUE(copied) << target.toStdString();
        if (!copied)
            return false;
    }
    // The station folder's entries (programs, modules, translation folders), linked in as
    // the deployed files.
    for (const QFileInfo &entry : QDir(m_stationDir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // An entry that is itself a link is followed to its target, so the new link does not
        // depend on the station folder's link.
        const QString target = entry.isSymLink() ? entry.symLinkTarget() : entry.absoluteFilePath();
        const bool linked = QFile::link(target, QDir(appDir).filePath(entry.fileName()));
        EXPECT_TRUE(linked) << entry.fileName().toStdString();
        if (!linked)
            return false;
    }
    return true;
}
