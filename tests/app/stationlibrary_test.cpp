// Links the station library alone, as the host does, and loads a module that links it too.
#include "hxapppaths.h"
#include "moduledirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ProbeFunction = void (*)(QString *);

TEST(StationLibrary, ModuleSeesTheHostsApplicationDirectoryAndItsOwnFolder)
{
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    const QString installed = appDir.filePath(QStringLiteral("libhxteststationprobe.so"));
    ASSERT_TRUE(QFile::link(QStringLiteral(HX_TEST_STATION_PROBE), installed));

    // One copy of the path helper in the process: the override the host sets is what the
    // module reads.
    hxAppPaths::setAppDir(appDir.path());
    QLibrary probe(installed);
    ASSERT_TRUE(probe.load()) << probe.errorString().toStdString();
    const auto appDirOf = reinterpret_cast<ProbeFunction>(probe.resolve("StationProbe_appDir"));
    const auto moduleDirOf = reinterpret_cast<ProbeFunction>(probe.resolve("StationProbe_moduleDir"));
    ASSERT_TRUE(appDirOf && moduleDirOf);

    QString seen;
    appDirOf(&seen);
    EXPECT_EQ(seen, appDir.path());
    moduleDirOf(&seen);
    EXPECT_EQ(seen, appDir.path()) << "the link's folder, not the build folder it points into";

    probe.unload();
    hxAppPaths::setAppDir(QString());
}

TEST(StationLibrary, ModuleDirectoryIsTheFolderOfTheObjectHoldingTheAddress)
{
    const QString own = moduleDirectory(reinterpret_cast<const void *>(&moduleDirectory));
    EXPECT_EQ(QFileInfo(own).canonicalFilePath(), QFileInfo(QStringLiteral(HX_TEST_BINARY_DIR)).canonicalFilePath());
    int onTheStack = 0;
    EXPECT_TRUE(moduleDirectory(&onTheStack).isEmpty());
    EXPECT_TRUE(moduleDirectory(nullptr).isEmpty());
}

} // namespace
