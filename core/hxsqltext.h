#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// One SQL statement or condition with its values kept apart from the text:
// every value sits behind a positional placeholder '?' and travels in `values`.
// The empty condition (empty text, no values) means "no WHERE clause".
struct BoundSql
{
    QString text;         // SQL text, one '?' wherever a value goes
    QVariantList values;  // values to bind, in the order of the placeholders

    bool isEmpty() const { return text.isEmpty(); }
};

// Free functions that compose SQL text for Qt SQL. They open nothing and run
// nothing, hold no state and may be called from any thread.
//
// Column order is always the key order of the map (QString order: case-sensitive,
// upper case before lower case). Values are bound as their text form
// (QVariant::toString()). Table and column names must match
// ^[A-Za-z_][A-Za-z0-9_]*$; a builder given any other name logs it and returns
// empty text with no values, which every runner refuses. Type texts are written
// unchanged: they are the program's own.

// True when `name` may be written into SQL text as a table or column name.
bool isSqlIdentifier(const QString &name);

// "CREATE TABLE IF NOT EXISTS table (keyColumn keyType, name type, ...)";
// `columns` maps column name to its SQL type text. Empty on a bad name.
QString buildCreateTableSql(const QString &table, const QString &keyColumn, const QString &keyType,
                            const QVariantMap &columns);

// "INSERT INTO table(a,b) VALUES(?,?)" with the values' texts in key order.
// An empty map gives a statement the database rejects: callers check first.
BoundSql buildInsertSql(const QString &table, const QVariantMap &values);

// The condition "column = ?" with the one value.
BoundSql buildCondition(const QString &column, const QString &value);

// "UPDATE table SET a = ?,b = ?[ WHERE condition]": the assignments' values in
// key order, then the condition's values. An empty condition changes every row.
BoundSql buildUpdateSql(const QString &table, const QVariantMap &values, const BoundSql &condition);

// "DELETE FROM table[ WHERE condition]". An empty condition removes every row.
BoundSql buildDeleteSql(const QString &table, const BoundSql &condition);

// "SELECT a,b FROM table[ WHERE condition]"; an empty column list selects "*".
BoundSql buildSelectSql(const QString &table, const QStringList &columns, const BoundSql &condition);

// "ALTER TABLE table ADD COLUMN column type". Empty on a bad name.
QString buildAddColumnSql(const QString &table, const QString &column, const QString &type);

// "ALTER TABLE table DROP column". Empty on a bad name.
QString buildDropColumnSql(const QString &table, const QString &column);
