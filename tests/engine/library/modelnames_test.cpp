/*
 * Checks the rules that keep model names and paths in their places: which new names are accepted,
 * which paths lie exactly one level below a root, and which stored names may be used to touch
 * files. The first two run as tables of cases, the third as a single test that also fixes the
 * layout of the model folders. The paths are made up, and the tests create no files.
 */
#include "modelfolders.h"
#include "modelnames.h"

#include "modellibfixture.h"

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char *description;
    QString name;
    bool valid;
};

// GoogleTest finds this overload through the namespace of NameCase and prints the description when
// a case fails, instead of the raw bytes of the struct.
void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << c.description;
}

class ModelNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ModelNameTest, NewNamesThatCouldLeaveTheirFolderAreRefused)
{
    const NameCase &c = GetParam();
    QString why;
    EXPECT_EQ(isValidModelName(c.name, &why), c.valid);
    // A reason must be given exactly when the name is refused; an accepted name leaves it empty.
    EXPECT_EQ(why.isEmpty(), c.valid) << why.toStdString();
}

// Only "." and ".." mean a folder to the file system, so "..." and ".hub" pass as ordinary names.
// Separators are refused even at the end, and control characters include DEL and the C1 range,
// here 0x85.
INSTANTIATE_TEST_SUITE_P(
    Names, ModelNameTest,
    ::testing::Values(NameCase{"empty", QString(), false}, NameCase{"dot", QStringLiteral("."), false},
                      NameCase{"dot dot", QStringLiteral(".."), false},
                      NameCase{"parent path", QStringLiteral("../x"), false},
                      NameCase{"slash", QStringLiteral("a/b"), false},
                      NameCase{"backslash", QStringLiteral("a\\b"), false},
                      NameCase{"trailing slash", QStringLiteral("a/"), false},
                      NameCase{"tab", QStringLiteral("a\tb"), false},
                      NameCase{"newline", QStringLiteral("a\nb"), false},
                      NameCase{"nul", QString(QChar(0)), false},
                      NameCase{"delete", QStringLiteral("a\x7f"), false},
                      NameCase{"C1 control", QString(QChar(0x85)), false},
                      NameCase{"plain", QStringLiteral("W-18x7.5"), true},
                      NameCase{"chinese", QStringLiteral("轮毂型号1"), true},
                      NameCase{"quote and space", QStringLiteral("O'Brien 5"), true},
                      NameCase{"three dots", QStringLiteral("..."), true},
                      NameCase{"leading dot", QStringLiteral(".hub"), true}));

struct PlaceCase
{
    const char *description;
    QString path;  // relative to the root's parent
    bool inside;
};

void PrintTo(const PlaceCase &c, std::ostream *out)
{
    *out << c.description;
}

class DirectlyInsideTest : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(DirectlyInsideTest, OnlyEntriesRightInsideTheRootCount)
{
    const QString root = QStringLiteral("/srv/app/pattern/template");
    const PlaceCase &c = GetParam();
    // An empty path is passed on as it is; with the prefix it would become the root's parent and
    // test something else.
    EXPECT_EQ(isDirectlyInside(c.path.isEmpty() ? QString() : QStringLiteral("/srv/app/pattern/") + c.path, root),
              c.inside);
}

// Comparing the start of the text would not do: "templateX/A" starts like the root, and
// "template/A/../../Models" climbs from A to template to pattern and ends in pattern/Models. The
// root itself does not count as inside.
INSTANTIATE_TEST_SUITE_P(
    Places, DirectlyInsideTest,
    ::testing::Values(PlaceCase{"a model folder", QStringLiteral("template/A"), true},
                      PlaceCase{"a dotted step inside", QStringLiteral("template/./A"), true},
                      PlaceCase{"the root itself", QStringLiteral("template"), false},
                      PlaceCase{"the root with a slash", QStringLiteral("template/"), false},
                      PlaceCase{"one level deeper", QStringLiteral("template/A/B"), false},
                      PlaceCase{"a step out and in", QStringLiteral("template/A/../../Models"), false},
                      PlaceCase{"the parent", QStringLiteral("template/.."), false},
                      PlaceCase{"a sibling of the root", QStringLiteral("Models/A.jpg"), false},
                      PlaceCase{"a root with a longer name", QStringLiteral("templateX/A"), false},
                      PlaceCase{"nothing", QString(), false}));

TEST(ModelFoldersTest, StoredNamesThatReachOutsideTheirPlacesMayNotTouchFiles)
{
    const ModelFolders folders(QStringLiteral("/srv/app/pattern/"));
    EXPECT_EQ(folders.modelFolder(QStringLiteral("A")), QStringLiteral("/srv/app/pattern/template/A"));
    EXPECT_EQ(folders.modelFile(QStringLiteral("A")), QStringLiteral("/srv/app/pattern/template/A/model.yml"));
    EXPECT_EQ(folders.displayPicture(QStringLiteral("A")), QStringLiteral("/srv/app/pattern/Models/A.jpg"));
    // The stored form uses backslashes and starts at \pattern, unlike the absolute path that
    // displayPicture returns.
    EXPECT_EQ(ModelFolders::storedDisplayPath(QStringLiteral("A")), QStringLiteral(R"(\pattern\Models\A.jpg)"));

    EXPECT_TRUE(folders.mayTouch(QStringLiteral("A")));
    // "A/.." leads back to the template folder itself and "../Models/A" into the display pictures.
    // The backslash is a separator on Windows.
    for (const QString &hostile : {QString(), QStringLiteral(".."), QStringLiteral("../Models/A"),
                                   QStringLiteral("A/.."), QStringLiteral("A\\b"), QStringLiteral("../../etc")}) {
        SCOPED_TRACE(hostile.toStdString());
        QString why;
        EXPECT_FALSE(folders.mayTouch(hostile, &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

} // namespace
