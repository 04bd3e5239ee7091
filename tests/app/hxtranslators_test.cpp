// The interface language's translators over translation folders laid out in temporary folders.
#include "hxtranslators.h"
#include "tempappdir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Source text and lookup key in one: QCoreApplication::translate returns it unchanged when no
// installed translator knows it, so getting this text back means the translators are gone.
const char kStart[] = "开始检测";

// Asks the application rather than the hxTranslators object, so the answer shows what is really
// installed at the moment of the call.
QString translated()
{
    return QCoreApplication::translate("hxMainWin", kStart);
}

class HxTranslatorsTest : public AppDirTest
{
protected:
    // Copies a built catalogue (HX_TEST_QM_DIR) to `relative` under the temporary folder.
    QString place(const char *catalogue, const QString &relative) const
    {
        const QString target = appDir.filePath(relative);
        // QFile::copy creates no folders, so the target's folder has to exist first.
        appDir.makeDir(QFileInfo(relative).path());
        // QFile::copy refuses to overwrite, so a relative path can be used only once per test.
        // HX_TEST_QM_DIR must be a string literal, because it is joined with "/" by literal
        // concatenation.
        EXPECT_TRUE(QFile::copy(QStringLiteral(HX_TEST_QM_DIR "/") + QLatin1String(catalogue), target));
        return target;
    }

    QString root() const { return appDir.filePath(QStringLiteral("language")); }

    // A member of the derived fixture, so it is destroyed before the base class part, which is set
    // up first.
    hxTranslators translators;
};

TEST_F(HxTranslatorsTest, LoadsSubfoldersBeforeTheFoldersOwnFilesAndSkipsOtherFiles)
{
    const QString own = place("mainwin_english.qm", QStringLiteral("language/English/aa.qm"));
    const QString nested = place("mainwin_marked.qm", QStringLiteral("language/English/zz/nested.qm"));
    appDir.writeFile(QStringLiteral("language/English/notes.txt"), "not a translation");

    translators.switchLanguage(root(), QStringLiteral("English"));
    // Exact list comparison: it fixes the order and also shows that notes.txt was passed over.
    // Both catalogues translate the same text, so the lookup below tells which of them wins: the
    // folder's own file, installed after the nested one.
    EXPECT_EQ(translators.installedFiles(), (QStringList{nested, own}));
    // The last one installed is asked first.
    EXPECT_EQ(translated(), QStringLiteral("Start detection"));
}

// Two links of a folder to itself made the listing branch without end: start-up never came.
TEST_F(HxTranslatorsTest, LinksToFoldersAreNotFollowedAndDeepFoldersAreNotRead)
{
    const QString own = place("mainwin_english.qm", QStringLiteral("language/English/main.qm"));
    const QString folder = appDir.filePath(QStringLiteral("language/English"));
    ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral("/loop1")));
    ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral("/loop2")));
    const QString linkedFile = folder + QStringLiteral("/linked.qm");
    ASSERT_TRUE(QFile::link(own, linkedFile));
    // Depth is counted below the language folder: 1/2/3/4 is the last level whose files are read,
    // and 1/2/3/4/5 is one too many.
    const QString deep = place("mainwin_marked.qm", QStringLiteral("language/English/1/2/3/4/5/deep.qm"));
    const QString allowed = place("mainwin_marked.qm", QStringLiteral("language/English/1/2/3/4/allowed.qm"));

    translators.switchLanguage(root(), QStringLiteral("English"));
    // The subfolder's file comes first, then the folder's own files with linked.qm ahead of
    // main.qm. The linked file is listed under the link's path, not its target's.
    EXPECT_EQ(translators.installedFiles(), (QStringList{allowed, linkedFile, own}))
        << "a link to a file is read; " << deep.toStdString() << " is not";
}

TEST_F(HxTranslatorsTest, SwitchingReplacesEveryTranslatorOfTheFormerLanguage)
{
    place("mainwin_english.qm", QStringLiteral("language/English/main.qm"));
    const QString marked = place("mainwin_marked.qm", QStringLiteral("language/Chinese/main.qm"));
    translators.switchLanguage(root(), QStringLiteral("English"));
    translators.switchLanguage(root(), QStringLiteral("Chinese"));
    // Equality with a one-element list proves that the English file has left the list; the lookup
    // then proves it for the application too.
    EXPECT_EQ(translators.installedFiles(), QStringList{marked});
    EXPECT_EQ(translated(), QStringLiteral("开始检测（已翻译）"));
}

TEST_F(HxTranslatorsTest, EmptyLanguageKeepsTheTranslatorsAndAMissingFolderRemovesThem)
{
    place("mainwin_english.qm", QStringLiteral("language/English/main.qm"));
    translators.switchLanguage(root(), QStringLiteral("English"));

    // An empty name is no request to switch, so the English translator has to survive it.
    translators.switchLanguage(root(), QString());
    EXPECT_EQ(translators.installedFiles().size(), 1);

    // A name without a folder still counts as a switch: the old translators go and nothing
    // replaces them.
    translators.switchLanguage(root(), QStringLiteral("Klingon"));
    EXPECT_TRUE(translators.installedFiles().isEmpty());
    EXPECT_EQ(translated(), QString::fromUtf8(kStart));
}

TEST_F(HxTranslatorsTest, DestructionTakesTheTranslatorsOffTheApplication)
{
    place("mainwin_english.qm", QStringLiteral("language/English/main.qm"));
    {
        // Lives only in this inner block, so its destructor has run before the last lookup.
        hxTranslators scoped;
        scoped.switchLanguage(root(), QStringLiteral("English"));
        EXPECT_EQ(translated(), QStringLiteral("Start detection"));
    }
    EXPECT_EQ(translated(), QString::fromUtf8(kStart));
}

} // namespace
