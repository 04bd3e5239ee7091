// The stored interface language as start-up and the settings page read it.
#include "languagesetting.h"

#include "qtmessageguard.h"
#include "tempappdir.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row: the value put in the file and the name read() must return for it. Where the two differ
// the row also expects one warning.
struct StoredLanguageCase
{
    const char *description;
    const char *stored;  // nullptr: no key
    const char *read;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the description for a
// failing row instead of the raw bytes of the struct.
void PrintTo(const StoredLanguageCase &c, std::ostream *out)
{
    *out << c.description;
}

class StoredLanguage : public AppDirTest, public ::testing::WithParamInterface<StoredLanguageCase>
{
};

// "../../../x" led the translation listing out of the language folder, into whatever lay there.
TEST_P(StoredLanguage, IsOneFolderNameOrChineseWithAWarning)
{
    const StoredLanguageCase &c = GetParam();
    if (c.stored) {
        // The object lives in this block alone, because its destructor writes the pending value to
        // the file, which must happen before read() looks there.
        QSettings settings(LanguageSetting::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("language"), QString::fromUtf8(c.stored));
    }
    QtMessageGuard guard({"never watched"});
    EXPECT_EQ(LanguageSetting::read(), QString::fromUtf8(c.read));
    // "../../../x" is read as "Chinese", so it counts as refused and one warning is due. "English"
    // comes back unchanged and warns of nothing. A missing key also gives "Chinese", but as the
    // plain default, so the null check keeps it out.
    const bool refused = c.stored && QString::fromUtf8(c.read) != QString::fromUtf8(c.stored);
    EXPECT_EQ(guard.messages().filter(QStringLiteral("no language folder name")).size(), refused ? 1 : 0)
        << guard.messages().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredLanguage,
    ::testing::Values(StoredLanguageCase{"nothing stored", nullptr, "Chinese"},
                      StoredLanguageCase{"English", "English", "English"},
                      StoredLanguageCase{"a name with a dot inside", "zh.CN", "zh.CN"},
                      StoredLanguageCase{"a path out of the folder", "../../../x", "Chinese"},
                      StoredLanguageCase{"two components", "English/sub", "Chinese"},
                      StoredLanguageCase{"a Windows path", "a\\b", "Chinese"},
                      StoredLanguageCase{"an absolute path", "/tmp", "Chinese"},
                      StoredLanguageCase{"the folder itself", ".", "Chinese"},
                      StoredLanguageCase{"the parent folder", "..", "Chinese"},
                      StoredLanguageCase{"an empty name", "", "Chinese"}));

} // namespace
