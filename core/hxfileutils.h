#pragma once

#include <QString>

// File, folder and clock helpers. Each reports failure by its result and holds no state.

// Creates the last level of the path only (its parent must exist).
// True when it was created; false when it exists already or cannot be made.
bool makeDir(const QString &path);

// Removes the folder tree at path through descriptors (FolderTreeRemoval): symbolic links
// are removed themselves, never followed (a path that is a link loses only the link), also
// when a folder is swapped for one meanwhile; FIFOs, sockets and other entries that are not
// folders are removed as files; hidden entries (names starting with '.') and file systems
// mounted inside the tree are left and keep their folder. Afterwards each parent left empty
// is removed too, climbing no further than stopRoot, which itself is never removed; parents
// are left alone when path does not lie inside stopRoot.
// True when the folder is gone (also when it never existed); false for an empty path
// or when something kept the folder.
bool removeDirRecursively(const QString &path, const QString &stopRoot);

// Whether `path` lies strictly inside the folder `root`, at any depth, both made absolute and
// cleaned ("root/a/b" does, "root" and "root/../x" do not). Symbolic links are not resolved.
// False for an empty root.
bool isStrictlyInside(const QString &path, const QString &root);

// Renames or moves a folder (or a file); true on success.
bool renameDir(const QString &oldPath, const QString &newPath);

// Renames a file; false when the new name exists already or the rename fails.
bool renameFile(const QString &oldPath, const QString &newPath);

// Deletes a file; false when it does not exist or cannot be deleted.
bool removeFile(const QString &path);

// The station clock's local date and time (hxClock) in a QDateTime format ("yyyy-MM-dd hh:mm:ss").
QString currentDateTimeText(const QString &format);

// Copies a file. Paths are compared after turning '\' into '/': the same file twice
// is a success that copies nothing. An existing destination is replaced only when
// overwrite is set. False when the source is missing or the copy fails.
bool copyFile(QString source, QString destination, bool overwrite);

// True when both paths name one existing file, also through symbolic links.
bool isSameFile(const QString &a, const QString &b);

// Copies `source` over `target` all or nothing: the bytes go to a temporary file beside the
// target, which is then renamed over it, so a failed copy leaves the old target intact. Makes
// the target's folder when it is missing. False, with the reason in `error`, when the source
// cannot be read or the target cannot be written.
bool replaceFileWithCopy(const QString &source, const QString &target, QString *error);

// The file name without folder up to its first '.' ("archive.tar.gz" → "archive").
QString fileBaseName(const QString &path);

// The part after the last '.' of the file name, empty when there is none ("archive.tar.gz" → "gz").
QString fileSuffix(const QString &path);
