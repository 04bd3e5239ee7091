/*
 * Joins relative names onto one base folder, held as an override behind a mutex or else taken from
 * the running executable. path() gets the base from appDir() and hands it to join(), which settles
 * the separators between the two parts. All of this is text work: the disk is not consulted.
 */
#include "hxapppaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex &overrideMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &overrideDir()
{
    static QString dir;
    return dir;
}

} // namespace

QString hxAppPaths::appDir()
{
    {
        // One lock covers the test and the copy, so the override cannot change between them.
        QMutexLocker lock(&overrideMutex());
        if (!overrideDir().isEmpty())
            return overrideDir();
    }
    return QCoreApplication::applicationDirPath();
}

void hxAppPaths::setAppDir(const QString &dir)
{
    QString cleaned = dir;
    // Stops at one character, so "/" stays the root instead of becoming empty, which would restore
    // the default.
    while (cleaned.size() > 1 && (cleaned.endsWith(QLatin1Char('/')) || cleaned.endsWith(QLatin1Char('\\'))))
        cleaned.chop(1);
    QMutexLocker lock(&overrideMutex());
    overrideDir() = cleaned;
}

QString hxAppPaths::path(const QString &relative)
{
    return join(appDir(), relative);
}

QString hxAppPaths::normalized(const QString &relative)
{
    QString result = relative;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

QString hxAppPaths::join(const QString &base, const QString &relative)
{
    QString tail = normalized(relative);
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    QString head = base;
    while (head.size() > 1 && head.endsWith(QLatin1Char('/')))
        head.chop(1);
    if (tail.isEmpty())
        return head;
    if (head.isEmpty())
        return tail;
    // The root already ends in its separator: "/" and "a" give "/a".
    if (head == QLatin1String("/"))
        return head + tail;
    return head + QLatin1Char('/') + tail;
}

std::string hxAppPaths::toCvPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}
