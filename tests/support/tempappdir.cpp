/*
 * Points hxAppPaths at a fresh temporary folder and puts the earlier directory back on
 * destruction, so nested objects have to end in reverse order of creation. Relative paths are
 * joined to the temporary folder itself, so they stay put even if a test changes the application
 * directory meanwhile.
 */
#include "tempappdir.h"

#include "hxapppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

TempAppDir::TempAppDir()
    : m_previous(hxAppPaths::appDir())
{
    EXPECT_TRUE(m_dir.isValid()) << "cannot create a temporary application directory";
    hxAppPaths::setAppDir(m_dir.path());
}

TempAppDir::~TempAppDir()
{
    hxAppPaths::setAppDir(m_previous);
}

QString TempAppDir::path() const
{
    return m_dir.path();
}

QString TempAppDir::filePath(const QString &relative) const
{
    return hxAppPaths::join(m_dir.path(), relative);
}

QString TempAppDir::makeDir(const QString &relative) const
{
    const QString full = filePath(relative);
    EXPECT_TRUE(QDir().mkpath(full)) << full.toStdString();
    return full;
}

void TempAppDir::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString full = filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    // A failed ASSERT leaves this function only; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray TempAppDir::readFile(const QString &relative) const
{
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

unsigned TempAppDir::fileMode(const QString &relative) const
{
    struct stat status {};
    // The mask below yields at most 0777, so ~0u cannot be mistaken for a mode.
    if (::stat(QFile::encodeName(filePath(relative)).constData(), &status) != 0)
        return ~0u;
    return status.st_mode & 0777u;
}
