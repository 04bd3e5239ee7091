// Removing a folder tree while the tree changes under the removal, with entries that are not
// plain files, and with other file systems mounted inside it.
#include "foldertreeremoval.h"
#include "hxfileutils.h"
#include "qtmessageguard.h"
#include "tempappdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int kOutsideFiles = 30;

class FolderTreeRemovalTest : public ::testing::Test
{
protected:
    // Also a link, whether its target exists or not.
    bool exists(const QString &relative) const
    {
        return QFileInfo::exists(dir.filePath(relative)) || QFileInfo(dir.filePath(relative)).isSymLink();
    }
    int outsideFiles() const { return int(QDir(dir.filePath("outside")).entryList(QDir::Files).size()); }

    // "outside" with its files, and an archive day "Data/day" with pictures in two folders.
    void layTrees() const
    {
        for (int k = 0; k < kOutsideFiles; ++k)
            dir.writeFile(QStringLiteral("outside/precious%1.png").arg(k), "p");
        dir.writeFile("Data/day/Good/Source/a.png", "a");
        dir.writeFile("Data/day/Good/Source/deeper/b.png", "b");
        dir.writeFile("Data/day/Error/c.png", "c");
    }

    // Moves the folder out of the tree and puts a link to "outside" in its place.
    void swapForLink(const QString &relative) const
    {
        ASSERT_TRUE(QDir().rename(dir.filePath(relative), dir.filePath("parked")));
        ASSERT_TRUE(QFile::link(dir.filePath("outside"), dir.filePath(relative)));
    }

    TempAppDir dir;
};

TEST_F(FolderTreeRemovalTest, AFolderSwappedForALinkDuringTheRemovalCostsOnlyTheLink)
{
    const struct
    {
        const char *description;
        const char *swapBefore;  // the folder about to be opened when the swap happens
        const char *swapped;
        bool dayRemoved;
    } cases[] = {
        // Listed, examined as a folder, then swapped before it is opened.
        {"the folder about to be opened", "Data/day/Good/Source", "Data/day/Good/Source", true},
        // Already open: the removal goes on in the moved folder, and its old name stays a link.
        {"a folder the removal is inside", "Data/day/Good/Source/deeper", "Data/day/Good", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        layTrees();
        bool swapped = false;
        const FolderTreeRemoval removal([&](const QString &folder) {
            if (!swapped && folder == dir.filePath(c.swapBefore)) {
                swapped = true;
                swapForLink(c.swapped);
            }
        });
        QtMessageGuard logged({QStringLiteral("never watched")});
        EXPECT_EQ(removal.remove(dir.filePath("Data/day")), c.dayRemoved);
        EXPECT_TRUE(swapped);
        EXPECT_EQ(outsideFiles(), kOutsideFiles) << "nothing outside the tree is touched";
        EXPECT_EQ(exists("Data/day"), !c.dayRemoved);
        EXPECT_FALSE(exists("Data/day/Error"));
        ASSERT_TRUE(removeDirRecursively(dir.filePath("Data"), dir.path()));
        ASSERT_TRUE(removeDirRecursively(dir.filePath("parked"), dir.path()));
        EXPECT_EQ(outsideFiles(), kOutsideFiles);
    }
}

// A socket file bound at `path`; it stays after its descriptor is closed.
bool bindSocket(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}

TEST_F(FolderTreeRemovalTest, FifosSocketsAndBrokenLinksAreRemovedAsFiles)
{
    const QByteArray nowhere = QFile::encodeName(dir.filePath("nowhere.png"));
    const struct
    {
        const char *day;
        std::function<bool(const QByteArray &path)> make;
    } cases[] = {
        {"Data/fifo", [](const QByteArray &path) { return ::mkfifo(path.constData(), 0600) == 0; }},
        {"Data/socket", bindSocket},
        {"Data/broken", [&](const QByteArray &path) { return ::symlink(nowhere.constData(), path.constData()) == 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day);
        dir.writeFile(QString::fromLatin1(c.day) + "/Good/a.png", "a");
        ASSERT_TRUE(c.make(QFile::encodeName(dir.filePath(QString::fromLatin1(c.day) + "/Good/entry"))))
            << std::strerror(errno);
        EXPECT_TRUE(removeDirRecursively(dir.filePath(c.day), dir.filePath("Data")));
        EXPECT_FALSE(exists(c.day));
    }
}

// Undoes a mount of the test's own mount namespace when the test ends.
class MountGuard
{
public:
    explicit MountGuard(QString target)
        : m_target(std::move(target))
    {
    }
    ~MountGuard() { ::umount2(QFile::encodeName(m_target).constData(), MNT_DETACH); }
    MountGuard(const MountGuard &) = delete;
    MountGuard &operator=(const MountGuard &) = delete;

private:
    QString m_target;
};

// A mount namespace of this thread's own, whose mounts reach no other process; empty when the
// machine allows it, otherwise why not.
QString privateMounts()
{
    const auto reason = [](const char *what) { return QStringLiteral("%1: %2").arg(what, std::strerror(errno)); };
    if (::unshare(CLONE_NEWNS) != 0)
        return reason("no mount namespace of its own here");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return reason("mounts cannot be made private here");
    return QString();
}

TEST_F(FolderTreeRemovalTest, AFileSystemMountedInsideTheTreeIsLeftAloneAndKeepsItsParents)
{
    const QString why = privateMounts();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct
    {
        const char *description;
        std::function<int(const QString &target)> mount;
    } cases[] = {
        {"a second file system",
         [](const QString &target) {
             return ::mount("tmpfs", QFile::encodeName(target).constData(), "tmpfs", 0, "size=1m");
         }},
        {"a bind mount of the same file system",
         [this](const QString &target) {
             return ::mount(QFile::encodeName(dir.makeDir("elsewhere")).constData(),
                            QFile::encodeName(target).constData(), nullptr, MS_BIND, nullptr);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        const QString target = dir.makeDir("Data/day/Good");
        dir.writeFile("Data/day/Error/c.png", "c");
        if (c.mount(target) != 0)
            GTEST_SKIP() << c.description << " cannot be mounted here: " << std::strerror(errno);
        const MountGuard unmount(target);
        dir.writeFile("Data/day/Good/mounted.png", "m");

        QtMessageGuard logged({QStringLiteral("never watched")});
        EXPECT_FALSE(removeDirRecursively(dir.filePath("Data/day"), dir.filePath("Data")));
        EXPECT_TRUE(exists("Data/day/Good/mounted.png"));
        EXPECT_FALSE(exists("Data/day/Error")) << "the rest of the tree goes";
        EXPECT_FALSE(logged.messages().filter(QStringLiteral("mounted on %1").arg(target)).isEmpty());
    }
}

} // namespace
