#pragma once

#include <QString>

#include <string>

// Builds every file path of the station from the application directory.
// Relative paths may be written Windows-style ("\user\selfdefine.json"):
// backslashes become '/' so the same texts work on every platform.
class hxAppPaths
{
public:
    // The application directory: the override set by setAppDir, else the folder
    // of the running executable. No trailing separator. Thread-safe.
    static QString appDir();

    // Overrides the application directory (tests use a temporary folder);
    // an empty text restores the default.
    static void setAppDir(const QString &dir);

    // appDir() joined with a relative path ("\user\selfdefine.json" → "<appDir>/user/selfdefine.json").
    static QString path(const QString &relative);

    // base joined with a relative path, with exactly one '/' between them and
    // backslashes in the relative part turned into '/'.
    static QString join(const QString &base, const QString &relative);

    // A stored Windows-style relative path in the form this platform uses.
    static QString normalized(const QString &relative);

    // A file name as OpenCV's file functions take it (UTF-8).
    static std::string toCvPath(const QString &path);
};
