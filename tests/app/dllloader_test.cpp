/*
 * Checks how a module file is found by name and how its init entry yields an instance. The
 * parameterized cases test the file name rules alone, on text files that could not be loaded. The
 * fixture tests install test modules, create instances through DllLoader and read the journal to
 * see which entries ran.
 */
#include "dllloader.h"

#include "iengine.h"
#include "moduleentries.h"
#include "moduletest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ExistenceCase
{
    const char *description;
    const char *name;
    bool exists;
};

// GoogleTest finds this function through the namespace of its argument and prints the description
// instead of the raw bytes of the struct.
void PrintTo(const ExistenceCase &c, std::ostream *out)
{
    *out << c.description;
}

class LibraryExists : public ::testing::TestWithParam<ExistenceCase>
{
protected:
    TempAppDir appDir;
};

TEST_P(LibraryExists, AddsPrefixAndSuffixUnlessTheNameEndsInTheSuffix)
{
    // Text is enough as content, since these cases only ask whether a file exists. The case
    // "libhxFoo.SO" expects false and so needs a file system that distinguishes upper and lower
    // case.
    for (const char *file : {"libhxFoo.so", "Plain.SO", "libMixed.So"})
        appDir.writeFile(QLatin1String(file), "module");
    EXPECT_EQ(DllLoader::libraryExists(appDir.path(), QLatin1String(GetParam().name)), GetParam().exists);
    EXPECT_EQ(DllLoader::libraryExists(appDir.path() + QLatin1Char('/'), QLatin1String(GetParam().name)),
              GetParam().exists)
        << "a folder with its separator";
}

INSTANTIATE_TEST_SUITE_P(
    Names, LibraryExists,
    ::testing::Values(ExistenceCase{"a base name gets lib and .so", "hxFoo", true},
                      ExistenceCase{"a whole file name is taken as it is", "libhxFoo.so", true},
                      ExistenceCase{"an upper-case suffix gets no second one", "Plain.SO", true},
                      ExistenceCase{"a mixed-case suffix gets no second one", "libMixed.So", true},
                      ExistenceCase{"file names keep their case", "libhxFoo.SO", false},
                      ExistenceCase{"a module that is not there", "hxBar", false}));

class DllLoaderTest : public ModuleTest
{
};

TEST_F(DllLoaderTest, LoadsTheModuleOfTheApplicationDirectoryAndCallsItsInitEntry)
{
    install(TestModules::kEngine, ModuleEntries::kEngineModule);
    DllLoader loader(ModuleEntries::kEngineModule, ModuleEntries::kEngineInit, ModuleEntries::kEngineFree, {});
    // Declared after the loader, so the engine is deleted first, while the loader still exists.
    const std::unique_ptr<IEngine> engine(static_cast<IEngine *>(loader.createInstance(0)));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(journal(), QStringList{QStringLiteral("hxbengine init")});
}

TEST_F(DllLoaderTest, GivenFoldersAreSearchedInOrder)
{
    const QString empty = appDir.makeDir(QStringLiteral("empty"));
    install(TestModules::kEngine, ModuleEntries::kEngineModule);
    // The first folder holds no module, so an instance proves that the search went on to the
    // second.
    DllLoader loader(ModuleEntries::kEngineModule, ModuleEntries::kEngineInit, ModuleEntries::kEngineFree,
                     {empty, appDir.path()});
    const std::unique_ptr<IEngine> engine(static_cast<IEngine *>(loader.createInstance(0)));
    EXPECT_NE(engine, nullptr);
}

TEST_F(DllLoaderTest, MissingModuleOrInitEntryGivesNoInstance)
{
    // This module sits under the expected file name but has no init entry, so the failure comes
    // after the file is found.
    install(TestModules::kCoreCtrlNoInit, ModuleEntries::kCoreCtrlModule);
    DllLoader withoutEntry(ModuleEntries::kCoreCtrlModule, ModuleEntries::kCoreCtrlInit,
                           ModuleEntries::kCoreCtrlFree, {});
    EXPECT_EQ(withoutEntry.createInstance(0), nullptr);
    DllLoader missing(ModuleEntries::kDesignerModule, ModuleEntries::kDesignerInit, ModuleEntries::kDesignerFree, {});
    EXPECT_EQ(missing.createInstance(0), nullptr);
    EXPECT_TRUE(journal().isEmpty());
}

} // namespace
