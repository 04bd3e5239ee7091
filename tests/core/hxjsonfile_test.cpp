/*
 * Checks reading and writing JSON objects in files. A read of x.json first tries x.bin in Qt's
 * binary form, then x.json.dat, then the text itself, and takes the first that gives a non-empty
 * object. The load-order cases put a different marker into each form to see which one was taken.
 * The other tests cover the parse code, how the binary name is derived, the exact bytes and
 * permissions of a written file, and the warning about a file that hides the text.
 */
#include "hxjsonfile.h"
#include "qtmessageguard.h"
#include "tempappdir.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <gtest/gtest.h>

namespace {

QByteArray binaryForm(const QJsonObject &object)
{
    // Qt marks toBinaryData as deprecated, so the warning is turned off around this one call,
    // which the tests need to make a .bin file that the reader accepts.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QJsonDocument(object).toBinaryData();
    QT_WARNING_POP
}

QByteArray textForm(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

// The value of "form" names the file it is written to, so a loaded object tells where it came
// from.
const QJsonObject fromBin{{"form", "bin"}};
const QJsonObject fromDat{{"form", "dat"}};
const QJsonObject fromText{{"form", "text"}};

// EmptyObject and Invalid are kept apart because the first parses without an error and must still
// be passed over.
enum class Content { Missing, Valid, EmptyObject, Invalid };

struct LoadOrderCase
{
    const char *name;
    Content bin;
    Content dat;
    Content text;
    const char *expectedForm; // nullptr: an empty object
};

void PrintTo(const LoadOrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class JsonLoadOrder : public ::testing::TestWithParam<LoadOrderCase>
{
protected:
    // The valid and empty contents come from the caller, because the .bin file needs the binary
    // form and the other two take text.
    void place(const QString &relative, Content content, const QByteArray &valid, const QByteArray &emptyObject)
    {
        switch (content) {
        case Content::Missing:
            break;
        case Content::Valid:
            dir.writeFile(relative, valid);
            break;
        case Content::EmptyObject:
            dir.writeFile(relative, emptyObject);
            break;
        case Content::Invalid:
            dir.writeFile(relative, "{ this is not json");
            break;
        }
    }

    TempAppDir dir;
};

TEST_P(JsonLoadOrder, TakesTheFirstNonEmptyForm)
{
    const LoadOrderCase &c = GetParam();
    place("user/selfdefine.bin", c.bin, binaryForm(fromBin), binaryForm(QJsonObject()));
    place("user/selfdefine.json.dat", c.dat, textForm(fromDat), "{}");
    place("user/selfdefine.json", c.text, textForm(fromText), "{}");

    const QJsonObject loaded = readJsonFile(dir.filePath("user/selfdefine.json"));
    if (c.expectedForm)
        EXPECT_EQ(loaded.value("form").toString().toStdString(), c.expectedForm);
    else
        EXPECT_TRUE(loaded.isEmpty());
}

// The last argument makes each case name part of a test name, where googletest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, JsonLoadOrder,
    ::testing::Values(
        LoadOrderCase{"only_text", Content::Missing, Content::Missing, Content::Valid, "text"},
        LoadOrderCase{"binary_wins_over_all", Content::Valid, Content::Valid, Content::Valid, "bin"},
        LoadOrderCase{"invalid_binary_falls_to_dat", Content::Invalid, Content::Valid, Content::Valid, "dat"},
        LoadOrderCase{"empty_binary_falls_to_dat", Content::EmptyObject, Content::Valid, Content::Valid, "dat"},
        LoadOrderCase{"empty_dat_falls_to_text", Content::Missing, Content::EmptyObject, Content::Valid, "text"},
        LoadOrderCase{"invalid_dat_falls_to_text", Content::Invalid, Content::Invalid, Content::Valid, "text"},
        LoadOrderCase{"invalid_text_is_empty", Content::Missing, Content::Missing, Content::Invalid, nullptr},
        LoadOrderCase{"nothing_present", Content::Missing, Content::Missing, Content::Missing, nullptr},
        LoadOrderCase{"all_empty", Content::EmptyObject, Content::EmptyObject, Content::EmptyObject, nullptr}),
    [](const ::testing::TestParamInfo<LoadOrderCase> &info) { return std::string(info.param.name); });

class JsonFileTest : public ::testing::Test
{
protected:
    TempAppDir dir;
};

TEST_F(JsonFileTest, ParseErrorCodeIsReportedOnlyForTheTextFile)
{
    // -7 is no parse code, so it shows whether the call wrote to the variable at all.
    int error = -7;
    EXPECT_TRUE(readJsonFile(dir.filePath("missing.json"), &error).isEmpty());
    EXPECT_EQ(error, -7) << "a missing file leaves the code untouched";

    dir.writeFile("broken.json", "{\"a\": ");
    EXPECT_TRUE(readJsonFile(dir.filePath("broken.json"), &error).isEmpty());
    EXPECT_NE(error, QJsonParseError::NoError);

    // An array parses, so the code is NoError although the result is empty. A caller cannot take
    // NoError to mean that an object was read.
    dir.writeFile("array.json", "[1, 2]");
    EXPECT_TRUE(readJsonFile(dir.filePath("array.json"), &error).isEmpty());
    EXPECT_EQ(error, QJsonParseError::NoError);
}

TEST_F(JsonFileTest, EveryJsonInThePathIsReplacedInTheBinaryName)
{
    // For a.json.d/b.json both ".json" parts become ".bin", so the reader looks for a.bin.d/b.bin.
    // The file in a.json.d is a decoy that would be taken if only the last part were replaced.
    dir.writeFile("a.json.d/b.bin", binaryForm(fromBin));
    dir.writeFile("a.bin.d/b.bin", binaryForm(QJsonObject{{"form", "both replaced"}}));
    EXPECT_EQ(readJsonFile(dir.filePath("a.json.d/b.json")).value("form").toString(), QStringLiteral("both replaced"));
}

TEST_F(JsonFileTest, PathWithoutJsonSuffixReadsTheTextAfterTheBinaryCheckFails)
{
    dir.writeFile("settings.txt", textForm(fromText));
    EXPECT_EQ(readJsonFile(dir.filePath("settings.txt")).value("form").toString(), QStringLiteral("text"));
}

TEST_F(JsonFileTest, WriteReplacesTheFileWithSortedIndentedText)
{
    const QString path = dir.filePath("out.json");
    // The old content is longer, so a write that did not truncate would leave a tail. In the
    // result "B" comes before "a" because capitals sort first by character code.
    dir.writeFile("out.json", "old content that is much longer than the new one");
    ASSERT_TRUE(writeJsonFile(path, QJsonObject{{"b", 1}, {"B", 2}, {"a", true}}));
    EXPECT_EQ(dir.readFile("out.json"), QByteArray("{\n    \"B\": 2,\n    \"a\": true,\n    \"b\": 1\n}\n"));
}

TEST_F(JsonFileTest, WriteWithPermissionsGivesANewAndAnOldFileExactlyThose)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString path = dir.filePath("private.json");
    ASSERT_TRUE(writeJsonFile(path, fromText, ownerOnly));
    EXPECT_EQ(dir.fileMode("private.json"), 0600u) << "made";
    // Widened to 0644 so that the rewrite has to narrow the rights and cannot pass by keeping
    // those of the first write.
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_EQ(dir.fileMode("private.json"), 0644u);
    ASSERT_TRUE(writeJsonFile(path, fromDat, ownerOnly));
    EXPECT_EQ(dir.fileMode("private.json"), 0600u) << "rewritten";
    EXPECT_EQ(readTextJsonFile(path), fromDat);
}

TEST_F(JsonFileTest, WriteIntoMissingFolderFailsAndCreatesNothing)
{
    QtMessageGuard guard({"never watched"});
    EXPECT_FALSE(writeJsonFile(dir.filePath("no/such/folder/x.json"), fromText));
    // Looks at the topmost missing folder, since making any part of the path would have created
    // it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no")));
}

TEST_F(JsonFileTest, ShadowingFileIsNamedInAWarningAtEveryLoad)
{
    dir.writeFile("user/model.json.dat", textForm(fromDat));
    QtMessageGuard guard({"never watched"});
    // Two reads of one path must give two messages, so the warning is not limited to the first
    // load.
    readJsonFile(dir.filePath("user/model.json"));
    readJsonFile(dir.filePath("user/model.json"));
    const QStringList messages = guard.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.front().contains("model.json.dat")) << messages.front().toStdString();
}

} // namespace
