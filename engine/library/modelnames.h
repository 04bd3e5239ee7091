#pragma once

#include <QString>

// Model names become folder and file names: these checks keep a name from reaching
// outside its own folder.

// Whether `name` may be given to a new model: not empty, not "." or "..", and free of
// '/', '\' and control characters. On false, *why (may be null) says what is wrong.
bool isValidModelName(const QString &name, QString *why = nullptr);

// Whether `path`, made absolute and cleaned, names an entry directly inside the folder
// `root` (also made absolute and cleaned): "root/x" is, "root/x/y", "root" and
// "root/../x" are not. Symbolic links are not resolved. False for an empty path or root.
bool isDirectlyInside(const QString &path, const QString &root);
