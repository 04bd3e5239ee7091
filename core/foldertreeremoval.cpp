#include "foldertreeremoval.h"

#include "hxcorelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A file descriptor, closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The mount an open folder lies on: its device and, where the kernel reports it, the mount's
// identifier (a bind mount shares the device of its source).
struct Mount
{
    dev_t device = 0;
    std::optional<quint64> id;

    bool operator==(const Mount &other) const
    {
        return device == other.device && (!id || !other.id || *id == *other.id);
    }
};

std::optional<Mount> mountOf(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    Mount mount;
    mount.device = status.st_dev;
    struct statx extended;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &extended) == 0 && (extended.stx_mask & STATX_MNT_ID))
        mount.id = extended.stx_mnt_id;
    return mount;
}

// `error`: the errno of the failed call, taken right after it.
void warn(const char *what, const QString &path, int error)
{
    qCWarning(hxCoreLog).noquote() << "removeDirRecursively:" << what << path << "-" << std::strerror(error);
}

// Removes the entry `name` of the folder `fd` as a file (flags 0) or an empty folder
// (AT_REMOVEDIR); an entry already gone counts as removed.
bool unlinkEntry(int fd, const std::string &name, int flags, const QString &path)
{
    if (::unlinkat(fd, name.c_str(), flags) == 0)
        return true;
    const int error = errno;
    if (error == ENOENT)
        return true;
    warn("cannot remove", path, error);
    return false;
}

// The names of the folder's entries but "." and "..", in byte order; false when it cannot be read.
bool listNames(int fd, const QString &path, std::vector<std::string> *names)
{
    const int listing = ::dup(fd);
    DIR *folder = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!folder) {
        const int error = errno;
        if (listing >= 0)
            ::close(listing);
        warn("cannot list", path, error);
        return false;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names->push_back(name);
    }
    const int error = errno;
    if (error != 0)
        warn("cannot list", path, error);
    ::closedir(folder);
    std::sort(names->begin(), names->end());
    return error == 0;
}

// The removal below one root, which fixes the mount it stays on.
class TreeWalk
{
public:
    TreeWalk(const Mount &root, const FolderTreeRemoval::Step &beforeDescent)
        : m_root(root)
        , m_beforeDescent(beforeDescent)
    {
    }

    // Removes everything the open folder `fd` at `path` holds; true when it is empty afterwards.
    bool empty(int fd, const QString &path) const
    {
        std::vector<std::string> names;
        bool emptied = listNames(fd, path, &names);
        for (const std::string &name : names) {
            // Hidden entries stay, and so does their folder.
            if (name.front() == '.')
                emptied = false;
            else
                emptied = removeEntry(fd, path, name) && emptied;
        }
        return emptied;
    }

private:
    bool removeEntry(int fd, const QString &folder, const std::string &name) const
    {
        const QString path = folder + QLatin1Char('/') + QFile::decodeName(name.c_str());
        struct stat status;
        if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            if (error == ENOENT)
                return true;
            warn("cannot examine", path, error);
            return false;
        }
        if (!S_ISDIR(status.st_mode))
            return unlinkEntry(fd, name, 0, path);

        if (m_beforeDescent)
            m_beforeDescent(path);
        const Descriptor sub(::openat(fd, name.c_str(), kOpenFolder));
        if (!sub.isOpen()) {
            const int error = errno;
            // No longer a folder since it was examined (a link or a file now): removed as what it is.
            if (error == ELOOP || error == ENOTDIR)
                return unlinkEntry(fd, name, 0, path);
            if (error == ENOENT)
                return true;
            warn("cannot open", path, error);
            return false;
        }
        const std::optional<Mount> mount = mountOf(sub.get());
        if (!mount || !(*mount == m_root)) {
            qCWarning(hxCoreLog).noquote() << "removeDirRecursively: left alone, another file system is mounted on"
                                           << path;
            return false;
        }
        return empty(sub.get(), path) && unlinkEntry(fd, name, AT_REMOVEDIR, path);
    }

    const Mount m_root;
    const FolderTreeRemoval::Step &m_beforeDescent;
};

} // namespace

FolderTreeRemoval::FolderTreeRemoval(Step beforeDescent)
    : m_beforeDescent(std::move(beforeDescent))
{
}

bool FolderTreeRemoval::remove(const QString &path) const
{
    if (path.isEmpty()) {
        qCWarning(hxCoreLog, "removeDirRecursively: no folder given");
        return false;
    }
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString absolute = info.filePath();
    const std::string base = QFile::encodeName(info.fileName()).toStdString();
    if (base.empty()) {
        qCWarning(hxCoreLog).noquote() << "removeDirRecursively: refused to remove" << absolute;
        return false;
    }
    const QString parentPath = info.absolutePath();
    const Descriptor parent(::open(QFile::encodeName(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isOpen()) {
        const int error = errno;
        if (error == ENOENT)
            return true;
        warn("cannot open", parentPath, error);
        return false;
    }
    struct stat status;
    if (::fstatat(parent.get(), base.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return true;
        warn("cannot examine", absolute, error);
        return false;
    }
    // A link loses only itself; anything else that is not a folder is not removed here.
    if (S_ISLNK(status.st_mode))
        return unlinkEntry(parent.get(), base, 0, absolute);
    if (!S_ISDIR(status.st_mode))
        return true;
    const Descriptor root(::openat(parent.get(), base.c_str(), kOpenFolder));
    const std::optional<Mount> mount = root.isOpen() ? mountOf(root.get()) : std::nullopt;
    if (!mount) {
        warn("cannot open", absolute, errno);
        return false;
    }
    return TreeWalk(*mount, m_beforeDescent).empty(root.get(), absolute)
           && unlinkEntry(parent.get(), base, AT_REMOVEDIR, absolute);
}
