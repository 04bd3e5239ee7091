#pragma once

#include <QString>

#include <functional>

// Removes a folder tree through descriptors, as `rm -r --one-file-system` does: each level is
// opened relative to its parent's descriptor without following a link, each entry is examined
// and removed relative to its folder's descriptor, and no path is resolved again once a folder
// has been listed. A folder swapped for a link while the removal runs so costs the link, never
// what it points to. The removal stays on the mount of the tree's root: a file system (or a
// bind mount) mounted inside it is left alone with everything in it, logged, and keeps its
// parents. Hidden entries (names starting with '.') are left and keep their folder. Everything
// else that is not a folder (files, links whether broken or not, FIFOs, sockets, device nodes)
// is removed as a file. Holds no state; any thread.
class FolderTreeRemoval
{
public:
    // Called with the absolute path of a sub-folder after its folder was listed and just before
    // it is opened; lets tests change the tree at the worst moment.
    using Step = std::function<void(const QString &folder)>;

    explicit FolderTreeRemoval(Step beforeDescent = {});

    // Removes the folder `path` with everything in it. A link at `path` loses only itself; a
    // path that does not exist is already removed; a path that is not a folder is left and
    // counts as done. True when nothing of the folder is left; false (logged) for an empty path
    // or when something kept the folder.
    bool remove(const QString &path) const;

private:
    Step m_beforeDescent;
};
