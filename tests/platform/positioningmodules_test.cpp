// The engine and designer modules as the station loads them: from the application directory,
// through their init entries, the designer attached to the engine, both deleted through their
// interfaces.
#include "idesigner.h"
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

// The init entry of the module `file` linked into `appDir` and loaded by `library`.
ModuleEntries::ModuleEntry installedEntry(const QTemporaryDir &appDir, const QString &file, const QString &target,
                                          const char *entry, QLibrary &library)
{
    const QString installed = appDir.filePath(file);
    EXPECT_TRUE(QFile::link(target, installed));
    library.setFileName(installed);
    EXPECT_TRUE(library.load()) << library.errorString().toStdString();
    return reinterpret_cast<ModuleEntries::ModuleEntry>(library.resolve(entry));
}

TEST(PositioningModules, EngineReadsTheTasksOfItsApplicationDirectoryAndTheDesignerEditsThem)
{
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    ASSERT_TRUE(QDir(appDir.path()).mkpath("config"));
    QFile tasks(appDir.filePath("config/tasks.json"));
    ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
    tasks.write(R"({"A12": {"calibrated": true, "bandInner": 0.865, "bandOuter": 0.969, "holeRadius": 0.0246},
                    "B7": {"calibrated": false}})");
    tasks.close();

    QLibrary engineModule;
    const auto engineInit = installedEntry(appDir, "libhxbengine.so", HX_TEST_ENGINE_MODULE,
                                           ModuleEntries::kEngineInit, engineModule);
    ASSERT_NE(engineInit, nullptr);
    EXPECT_NE(engineModule.resolve(ModuleEntries::kEngineFree), nullptr);
    IEngine *engine = static_cast<IEngine *>(engineInit(0));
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
        arrived.wait_for(lock, std::chrono::seconds(120), [&] { return !map.isEmpty(); });
    }
    EXPECT_NEAR(map.value("AlgoResult").toMap().value("angle").toDouble(), 90.0, 0.5);

    QLibrary designerModule;
    const auto designerInit = installedEntry(appDir, "libhxdesigner.so", HX_TEST_DESIGNER_MODULE,
                                             ModuleEntries::kDesignerInit, designerModule);
    ASSERT_NE(designerInit, nullptr);
    EXPECT_NE(designerModule.resolve(ModuleEntries::kDesignerFree), nullptr);
    IDesigner *designer = static_cast<IDesigner *>(designerInit(0));
    ASSERT_NE(designer, nullptr);
    designer->setEngine(engine);
    EXPECT_TRUE(designer->isHidden());
    designer->showDesigner(nullptr);
    EXPECT_FALSE(designer->isHidden());
    designer->hideDesigner();
    EXPECT_TRUE(designer->isHidden());

    // The station's order: the designer goes first, then the engine and its module.
    delete designer;
    delete engine;
    EXPECT_TRUE(engineModule.unload());
    // A map the station still holds outlives the module that made it.
    EXPECT_EQ(map.keys(), (QStringList{"AlgoResult", "originImage", "taskCali", "taskName", "tasktime"}));
    EXPECT_FALSE(map.value("AlgoResult").toMap().value("resultTip").toString().isEmpty());
    map.clear();
}

} // namespace
