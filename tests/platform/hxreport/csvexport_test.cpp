/*
 * Pins down the exact CSV text of a report table and the bytes of the file written from it. One
 * parameterised test sends single values through csvText to check quoting and the guard against
 * formulas. The others check that the picture column is dropped and that writeCsvFile reports a
 * failure.
 */
#include "csvexport.h"

#include "tempappdir.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A value and the exact text expected for it between the separators, with any added apostrophe and
// quotes included.
struct FieldCase
{
    const char *description;
    QString value;
    QString field;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the description instead
// of the raw bytes of the object.
void PrintTo(const FieldCase &c, std::ostream *out)
{
    *out << c.description;
}

class CsvFieldTest : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(CsvFieldTest, OneValueBecomesOneField)
{
    ReportTable table;
    table.headers = QStringList{"a", "b"};
    // The second column shows that the separator stays outside the quotes of the first field.
    table.rows << QVariantList{GetParam().value, 1};
    EXPECT_EQ(csvText(table), "a,b\r\n" + GetParam().field + ",1\r\n");
}

// Values, and those a spreadsheet would take for a formula: a model named "=HYPERLINK(...)"
// was exported as a cell a spreadsheet evaluates.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    ::testing::Values(FieldCase{"plain text stays", "A17", "A17"},
                      FieldCase{"Chinese text stays", "检测功能开启", "检测功能开启"},
                      FieldCase{"empty stays empty", "", ""},
                      FieldCase{"a comma is quoted", "(12,34)", "\"(12,34)\""},
                      FieldCase{"quotes are doubled", "say \"NG\"", "\"say \"\"NG\"\"\""},
                      FieldCase{"a line break is quoted", "line1\nline2", "\"line1\nline2\""},
                      FieldCase{"a carriage return is quoted", "a\rb", "\"a\rb\""},
                      FieldCase{"a formula's equals sign", "=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
                      FieldCase{"a formula's plus sign", "+1+1", "'+1+1"},
                      FieldCase{"a formula's minus sign", "-1+HYPERLINK(\"http://x\")", "\"'-1+HYPERLINK(\"\"http://x\"\")\""},
                      FieldCase{"a negative number stays a number", "-12.5", "-12.5"},
                      FieldCase{"a number with a sign and an exponent stays", "+1.5e-3", "+1.5e-3"},
                      FieldCase{"a sign alone is guarded", "-", "'-"},
                      FieldCase{"a formula's at sign", "@SUM(A1)", "'@SUM(A1)"},
                      FieldCase{"a tab first", "\t=1", "'\t=1"},
                      FieldCase{"a carriage return first, then quoted", "\r=1", "\"'\r=1\""},
                      FieldCase{"an equals sign inside stays", "A=B", "A=B"},
                      FieldCase{"a comma first is only quoted", ",=1", "\",=1\""}));

TEST(CsvExportTest, TheThumbnailColumnIsLeftOut)
{
    ReportTable table;
    table.headers = QStringList{"型号", "缩略图", "时间"};
    // Counted from 0. The column goes from the header and the rows alike, whether or not a row
    // holds a picture.
    table.thumbnailColumn = 1;
    table.rows << QVariantList{"A17", QByteArray("\xFF\xD8jpeg", 6), "2024-03-01 08:00:00"};
    table.rows << QVariantList{"B20", QByteArray(), "2024-03-01 09:00:00"};
    EXPECT_EQ(csvText(table), "型号,时间\r\nA17,2024-03-01 08:00:00\r\nB20,2024-03-01 09:00:00\r\n");
}

TEST(CsvExportTest, TheFileIsUtf8WithAByteOrderMarkAndAFailedWriteIsReported)
{
    TempAppDir dir;
    ReportTable table;
    table.headers = QStringList{"型号"};
    table.rows << QVariantList{"A17"};
    const QString path = dir.filePath("out.csv");
    QString error;
    ASSERT_TRUE(writeCsvFile(path, table, &error)) << error.toStdString();
    // The byte order mark belongs to the file alone; csvText returns its text without one.
    EXPECT_EQ(dir.readFile("out.csv"), QByteArray("\xEF\xBB\xBF") + QString("型号\r\nA17\r\n").toUtf8());

    // Missing folders are not created, so this write has to fail and fill in the error.
    EXPECT_FALSE(writeCsvFile(dir.filePath("no/such/folder/out.csv"), table, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
