/*
 * Two independent checks on names and paths, both working on text: the first judges a bare name
 * before it is used, the second compares a finished path with the folder it should lie in.
 */
#include "modelnames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

bool isValidModelName(const QString &name, QString *why)
{
    QString problem;
    if (name.isEmpty())
        problem = QStringLiteral("the name is empty");
    else if (name == QLatin1String(".") || name == QLatin1String(".."))
        problem = QStringLiteral("\"%1\" names a folder level").arg(name);
    else if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        problem = QStringLiteral("the name holds a path separator");
    else if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        problem = QStringLiteral("the name holds a control character");
    // *why is written only on refusal, so a caller's string keeps its old content when the name
    // passes.
    if (problem.isEmpty())
        return true;
    if (why)
        *why = problem;
    return false;
}

bool isDirectlyInside(const QString &path, const QString &root)
{
    if (root.isEmpty() || path.isEmpty())
        return false;
    // Cleaning resolves ".." and drops a trailing slash before the parent is compared.
    // "/lib/a/../b/" becomes "/lib/b", whose parent "/lib" matches the root "/lib"; uncleaned, its
    // file name would be empty.
    const QFileInfo target(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return !target.fileName().isEmpty()
           && target.absolutePath() == QDir::cleanPath(QFileInfo(root).absoluteFilePath());
}
