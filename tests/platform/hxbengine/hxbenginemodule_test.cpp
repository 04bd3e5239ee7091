// The engine module as the station loads it: from the application directory, through its
// init entry, deleted through IEngine.
#include "iengine.h"
#include "itaskmanager.h"
#include "itaskroot.h"
#include "moduleentries.h"
#include "synthetichub.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// The hub is drawn with default parameters and A12 holds a ring given in numbers, so the run has
// to find a real hole instead of merely returning a map.
TEST(HxbEngineModule, EngineFromTheModuleReadsTheTasksOfItsApplicationDirectory)
{
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    const QString installed = appDir.filePath(QStringLiteral("libhxbengine.so"));
    // The link gives the module a path inside the temporary directory, next to the config folder,
    // without copying the library.
    ASSERT_TRUE(QFile::link(QStringLiteral(HX_TEST_ENGINE_MODULE), installed));
    ASSERT_TRUE(QDir(appDir.path()).mkpath("config"));
    QFile tasks(appDir.filePath("config/tasks.json"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write(R"({"A12": {"calibrated": true, "bandInner": 0.865, "bandOuter": 0.969, "holeRadius": 0.0246},
                    "B7": {"calibrated": false}})");
    // Closing flushes the buffered text, so the engine finds the complete JSON when it opens the
    // file itself.
    tasks.close();

    QLibrary module(installed);
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    const auto init = reinterpret_cast<ModuleEntries::ModuleEntry>(module.resolve(ModuleEntries::kEngineInit));
    ASSERT_NE(init, nullptr);
    EXPECT_NE(module.resolve(ModuleEntries::kEngineFree), nullptr);
    IEngine *engine = static_cast<IEngine *>(init(0));
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->initialize());
    ASSERT_NE(engine->taskRoot(), nullptr);
    ITaskManager *manager = engine->taskRoot()->taskManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->taskNames(), (QStringList{"A12", "B7"}));

    std::mutex mutex;
    std::condition_variable arrived;
    QVariantMap map;
    engine->runTask(drawSyntheticHub(SyntheticHubParams()), "A12", [&](QVariantMap m) {
        const std::lock_guard<std::mutex> lock(mutex);
        map = std::move(m);
        arrived.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate also covers a map that arrives before the wait begins. On a time-out the
        // map stays empty, the angle reads as 0.0 and the check for 90 fails.
        arrived.wait_for(lock, std::chrono::seconds(120), [&] { return !map.isEmpty(); });
    }
    EXPECT_NEAR(map.value("AlgoResult").toMap().value("angle").toDouble(), 90.0, 0.5);
    // The engine goes before the module is unloaded, because its destructor and virtual table live
    // in the library's memory.
    delete engine;
    EXPECT_TRUE(module.unload());
}

} // namespace
