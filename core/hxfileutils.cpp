/*
 * Wraps Qt's file calls in free functions, a few of which add rules of their own.
 * removeDirRecursively() hands the tree to FolderTreeRemoval and then climbs through the emptied
 * parents, with isStrictlyInside() as the limit of that climb. replaceFileWithCopy() writes
 * through QSaveFile, so that a reader of the target sees the old or the new content.
 */
#include "hxfileutils.h"

#include "foldertreeremoval.h"
#include "hxclock.h"
#include "hxcorelog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool isStrictlyInside(const QString &path, const QString &root)
{
    if (root.isEmpty())
        return false;
    const QString cleanRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The closing '/' keeps siblings apart: for the root "/data/img" the path "/data/img2/a" does
    // not start with "/data/img/".
    const QString prefix = cleanRoot.endsWith(QLatin1Char('/')) ? cleanRoot : cleanRoot + QLatin1Char('/');
    return cleanPath.startsWith(prefix) && cleanPath.size() > prefix.size();
}

bool makeDir(const QString &path)
{
    return QDir().mkdir(path);
}

bool removeDirRecursively(const QString &path, const QString &stopRoot)
{
    if (path.isEmpty())
        return false;
    if (!FolderTreeRemoval().remove(path)) {
        qCWarning(hxCoreLog).noquote() << "removeDirRecursively: folder kept, not empty or not removable:" << path;
        return false;
    }
    QString parent = QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).absolutePath();
    // rmdir() fails on a folder that still has entries, which ends the climb. With path "/d/a/b"
    // and stopRoot "/d", an empty "/d/a" goes and "/d" then fails the strict test.
    while (isStrictlyInside(parent, stopRoot) && QDir().rmdir(parent))
        parent = QFileInfo(parent).absolutePath();
    return true;
}

bool renameDir(const QString &oldPath, const QString &newPath)
{
    return QDir().rename(oldPath, newPath);
}

bool renameFile(const QString &oldPath, const QString &newPath)
{
    return QFile::rename(oldPath, newPath);
}

bool removeFile(const QString &path)
{
    return QFile::remove(path);
}

QString currentDateTimeText(const QString &format)
{
    return hxClock::now().toString(format);
}

bool copyFile(QString source, QString destination, bool overwrite)
{
    source.replace(QLatin1Char('\\'), QLatin1Char('/'));
    destination.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (source == destination)
        return true;
    if (!QFile::exists(source))
        return false;
    // QFile::copy() does not overwrite, so the old file has to go first; without the flag an
    // existing destination makes the copy fail.
    if (overwrite && QFile::exists(destination))
        QFile::remove(destination);
    return QFile::copy(source, destination);
}

bool isSameFile(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    // The canonical path of a missing file is empty, so without the first test two missing files
    // would count as the same.
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool replaceFileWithCopy(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    QSaveFile out(target);
    // The target changes only in commit(); when a step before it fails, QSaveFile drops its
    // temporary file.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(target, out.errorString());
        return false;
    }
    return true;
}

QString fileBaseName(const QString &path)
{
    return QFileInfo(path).baseName();
}

QString fileSuffix(const QString &path)
{
    return QFileInfo(path).suffix();
}
