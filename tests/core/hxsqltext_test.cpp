/*
 * Pins down the SQL builders in two ways: by exact text and by effect. A parameterised table
 * compares each statement and its bound values with literals, and further tests feed in names that
 * must be refused. The last test runs built statements on a temporary SQLite file and reads the
 * rows back through a probe. The rule throughout is that names go into the text only after passing
 * the identifier check, while row and condition values travel separately behind "?" marks.
 */
#include "hxsqltext.h"

#include "qtmessageguard.h"
#include "sqliteprobe.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

struct BuilderCase
{
    const char *description;
    // Stored as a function so that the builder runs inside the test body, not while the table is
    // being set up.
    std::function<BoundSql()> build;
    QString expectedText;
    QVariantList expectedValues;
};

void PrintTo(const BuilderCase &c, std::ostream *out)
{
    *out << c.description;
}

BoundSql textOnly(const QString &text)
{
    // Lets builders that return bare text share the table with those that return text and values;
    // the value list stays empty.
    return BoundSql{text, {}};
}

// A map filled in the order the callers happen to use; the key order must win.
QVariantMap filledModelDiameterHight()
{
    // QMap iterates in key order, so these come out as diameter, hight, model although model goes
    // in first.
    QVariantMap map;
    map.insert(QStringLiteral("model"), QStringLiteral("VARCHAR(32)"));
    map.insert(QStringLiteral("diameter"), QStringLiteral("INT(100)"));
    map.insert(QStringLiteral("hight"), QStringLiteral("INT(100)"));
    return map;
}

// Keys sort by character code, where capitals precede small letters: EndType, endtime, startType,
// starttime, type. In the third and fourth, "T" against "t" decides.
const QVariantMap kTimeRow = {
    {QStringLiteral("type"), QStringLiteral("shift")},
    {QStringLiteral("starttime"), QStringLiteral("08:00:00")},
    {QStringLiteral("startType"), 1},
    {QStringLiteral("endtime"), QStringLiteral("20:00:00")},
    {QStringLiteral("EndType"), 2},
};

class SqlBuilderText : public ::testing::TestWithParam<BuilderCase>
{
};

TEST_P(SqlBuilderText, GivesExactTextAndValuesInPlaceholderOrder)
{
    const BuilderCase &c = GetParam();
    const BoundSql sql = c.build();
    // Converted to std::string so that a mismatch prints as readable text.
    EXPECT_EQ(sql.text.toStdString(), c.expectedText.toStdString());
    EXPECT_EQ(sql.values, c.expectedValues);
}

// Holds the text "model = ?" and the value "A"; the update, delete and select cases share it.
const BoundSql kModelIsA = buildCondition(QStringLiteral("model"), QStringLiteral("A"));

INSTANTIATE_TEST_SUITE_P(
    Builders, SqlBuilderText,
    ::testing::Values(
        BuilderCase{"create: columns in key order, not fill order",
                    [] {
                        return textOnly(buildCreateTableSql("t", "uid", "INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL",
                                                            filledModelDiameterHight()));
                    },
                    "CREATE TABLE IF NOT EXISTS t (uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, diameter "
                    "INT(100), hight INT(100), model VARCHAR(32))",
                    {}},
        BuilderCase{"create: empty map gives the key column alone",
                    [] { return textOnly(buildCreateTableSql("t", "uid", "INTEGER", {})); },
                    "CREATE TABLE IF NOT EXISTS t (uid INTEGER)", {}},
        BuilderCase{"insert: upper case sorts before lower case",
                    [] { return buildInsertSql("kztimetable_2", kTimeRow); },
                    "INSERT INTO kztimetable_2(EndType,endtime,startType,starttime,type) VALUES(?,?,?,?,?)",
                    {"2", "20:00:00", "1", "08:00:00", "shift"}},
        BuilderCase{"insert: values bound as their text form",
                    [] {
                        // Expected as text: 2.5 becomes "2.5", true becomes "true", and the
                        // invalid QVariant becomes a null string but still takes up its
                        // placeholder.
                        return buildInsertSql("t", {{"a", 2.5}, {"b", QVariant()}, {"c", true}});
                    },
                    "INSERT INTO t(a,b,c) VALUES(?,?,?)", {"2.5", QString(), "true"}},
        BuilderCase{"insert: empty map (the database rejects it)", [] { return buildInsertSql("t", {}); },
                    "INSERT INTO t() VALUES()", {}},
        BuilderCase{"condition", [] { return buildCondition("type", "it's %1"); }, "type = ?", {"it's %1"}},
        BuilderCase{"update with a condition on a column it also sets",
                    [] {
                        // The SET values come first in key order, 500 for diameter and B for
                        // model, and the condition's A comes last. Swapping the two model values
                        // would look for rows named B and rename them to A.
                        return buildUpdateSql("t", {{"model", "B"}, {"diameter", 500}}, kModelIsA);
                    },
                    "UPDATE t SET diameter = ?,model = ? WHERE model = ?", {"500", "B", "A"}},
        BuilderCase{"update without a condition changes every row",
                    [] { return buildUpdateSql("t", {{"model", "B"}}, BoundSql()); }, "UPDATE t SET model = ?",
                    {"B"}},
        BuilderCase{"delete with a condition", [] { return buildDeleteSql("t", kModelIsA); },
                    "DELETE FROM t WHERE model = ?", {"A"}},
        BuilderCase{"delete without a condition", [] { return buildDeleteSql("t", BoundSql()); }, "DELETE FROM t",
                    {}},
        BuilderCase{"select named columns with a condition",
                    [] { return buildSelectSql("t", {"model", "pic"}, kModelIsA); },
                    "SELECT model,pic FROM t WHERE model = ?", {"A"}},
        BuilderCase{"select with an empty column list selects *",
                    [] { return buildSelectSql("t", {}, BoundSql()); }, "SELECT * FROM t", {}},
        BuilderCase{"add column", [] { return textOnly(buildAddColumnSql("t", "note", "TEXT")); },
                    "ALTER TABLE t ADD COLUMN note TEXT", {}},
        BuilderCase{"drop column", [] { return textOnly(buildDropColumnSql("t", "note")); },
                    "ALTER TABLE t DROP note", {}},
        BuilderCase{"a '%1' in one piece is not taken for a placeholder",
                    [] { return textOnly(buildCreateTableSql("t", "uid", "INTEGER", {{"a", "TEXT DEFAULT '%2'"}})); },
                    "CREATE TABLE IF NOT EXISTS t (uid INTEGER, a TEXT DEFAULT '%2')", {}}));

TEST(SqlIdentifier, AcceptsOnlyLettersDigitsAndUnderscoreNotStartingWithADigit)
{
    // Covers a leading underscore, mixed case, and digits after the first character.
    const QStringList good = {"kztable", "_x", "EndType", "kztimetable_2", "A1_b2"};
    // "a\n": a trailing newline slips past a plain "$" anchor.
    const QStringList bad = {"", "1abc", "kz table", "x;drop", "a-b", "t)", "model'", "名字", "a\n", "`valueTable`"};
    for (const QString &name : good)
        EXPECT_TRUE(isSqlIdentifier(name)) << name.toStdString();
    for (const QString &name : bad)
        EXPECT_FALSE(isSqlIdentifier(name)) << name.toStdString();
}

TEST(SqlIdentifier, EveryBuilderGivenABadNameReturnsEmptyTextAndNoValues)
{
    // One refused name is tried in each position while the other arguments stay valid, so an empty
    // result can only come from that name.
    const QString bad = QStringLiteral("t; DROP TABLE kztable; --");
    // The bad text is the key, since map keys become column names; the value 1 is harmless.
    const QVariantMap badColumn = {{bad, 1}};
    const std::vector<std::pair<const char *, BoundSql>> built = {
        {"create, bad table", textOnly(buildCreateTableSql(bad, "uid", "INTEGER", {}))},
        {"create, bad key", textOnly(buildCreateTableSql("t", bad, "INTEGER", {}))},
        {"create, bad column", textOnly(buildCreateTableSql("t", "uid", "INTEGER", badColumn))},
        {"insert, bad table", buildInsertSql(bad, {{"a", 1}})},
        {"insert, bad column", buildInsertSql("t", badColumn)},
        {"condition, bad column", buildCondition(bad, "x")},
        {"update, bad table", buildUpdateSql(bad, {{"a", 1}}, BoundSql())},
        {"update, bad column", buildUpdateSql("t", badColumn, kModelIsA)},
        {"delete, bad table", buildDeleteSql(bad, kModelIsA)},
        {"select, bad table", buildSelectSql(bad, {}, BoundSql())},
        {"select, bad column", buildSelectSql("t", {bad}, kModelIsA)},
        {"add column, bad column", textOnly(buildAddColumnSql("t", bad, "TEXT"))},
        {"drop column, bad table", textOnly(buildDropColumnSql(bad, "a"))},
    };
    for (const auto &[description, sql] : built) {
        SCOPED_TRACE(description);
        EXPECT_TRUE(sql.text.isEmpty()) << sql.text.toStdString();
        // Values are checked as well because some calls bring valid ones: the update with a bad
        // column also receives the condition's "A", which must not survive without its statement.
        EXPECT_TRUE(sql.values.isEmpty());
    }
}

// The builders' statements, run on a real file: values stay values.
TEST(SqlBuilderOnSqlite, BoundValuesReachTheFileVerbatimAndConditionsBindInTheirOwnPlace)
{
    QtMessageGuard guard({QStringLiteral("QSql")});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SqliteProbe probe(dir.filePath("builders.db"));
    probe.exec(buildCreateTableSql("m", "uid", "INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL",
                                   {{"model", "VARCHAR(32)"}, {"note", "TEXT"}}));
    // Each value would do harm if pasted into the text: a quote ends the literal, "%1" looks like
    // an argument mark, and the third closes the statement and drops the table.
    const QStringList hostile = {"it's", "%1", "x'); DROP TABLE m; --", "a,b", "50%"};
    for (const QString &value : hostile) {
        // The same value goes into both columns, so each insert binds it twice.
        const BoundSql insert = buildInsertSql("m", {{"model", value}, {"note", value}});
        probe.exec(insert.text, insert.values);
    }
    // The table is still there, so the DROP inside the third value was stored and not run. Without
    // the table, the reads below would mean nothing.
    ASSERT_EQ(probe.tables(), QStringList{"m"});
    QStringList stored;
    // uid grows with each insert, so ordering by it gives the rows in the order of hostile and the
    // lists compare directly.
    for (const QVariantList &row : probe.rows("select model from m order by uid"))
        stored << row.value(0).toString();
    EXPECT_EQ(stored, hostile);

    // The row selected by its old name gets the new name; no other row changes.
    const BoundSql rename = buildUpdateSql("m", {{"model", "renamed"}, {"note", "n"}}, buildCondition("model", "it's"));
    probe.exec(rename.text, rename.values);
    // Of five rows only "it's" matches, so one is renamed, none keeps the old name, and the total
    // stays five. Values bound in the wrong order would break the first two counts.
    EXPECT_EQ(probe.value("select count(*) from m where model = 'renamed' and note = 'n'").toInt(), 1);
    EXPECT_EQ(probe.value("select count(*) from m where model = ?", {"it's"}).toInt(), 0);
    EXPECT_EQ(probe.count("m"), hostile.size());

    // An empty condition means no WHERE clause, so all rows go while the table itself remains.
    const BoundSql removeAll = buildDeleteSql("m", BoundSql());
    probe.exec(removeAll.text, removeAll.values);
    EXPECT_EQ(probe.count("m"), 0);
}

} // namespace
