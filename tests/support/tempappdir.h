#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh temporary folder that stands in for the application directory
// for as long as the object lives; the previous directory comes back after.
class TempAppDir
{
public:
    TempAppDir();
    ~TempAppDir();
    TempAppDir(const TempAppDir &) = delete;
    TempAppDir &operator=(const TempAppDir &) = delete;

    QString path() const;
    // path() joined with a relative path.
    QString filePath(const QString &relative) const;
    // Creates the folder (and its parents) under path(); returns its absolute path.
    QString makeDir(const QString &relative) const;
    // Writes bytes to a file under path(), creating parent folders.
    void writeFile(const QString &relative, const QByteArray &bytes) const;
    QByteArray readFile(const QString &relative) const;
    // The permission bits (mode & 0777) of a file under path(); ~0u when it is missing.
    unsigned fileMode(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Fixture base: every test gets its own application directory.
class AppDirTest : public ::testing::Test
{
protected:
    TempAppDir appDir;
};
