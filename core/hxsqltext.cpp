/*
 * Composes SQL text from checked names and leaves a '?' for each value. Every builder first passes
 * its table and column names through allIdentifiers() and returns an empty result when one is
 * refused. Builders that take a condition add its text after WHERE and its values after the
 * statement's own, so the values line up with the marks from left to right.
 */
#include "hxsqltext.h"

#include "hxcorelog.h"

#include <QRegularExpression>

namespace {

// Checks every name and logs the first that may not go into SQL text.
bool allIdentifiers(const char *builder, const QStringList &names)
{
    // Names cannot be bound behind a placeholder as values can, so this check is what keeps
    // quotes, spaces and punctuation in them out of the text.
    for (const QString &name : names) {
        if (!isSqlIdentifier(name)) {
            qCWarning(hxCoreLog, "%s: refused name \"%s\" (table and column names are letters, digits and '_')",
                      builder, qUtf8Printable(name));
            return false;
        }
    }
    return true;
}

// A count of 3 gives three marks, which the caller joins to "?,?,?"; a count of 0 gives an empty
// list.
QStringList placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks;
}

// Walks the map in key order, the same order in which values.keys() gives the builders their
// column names. That shared order is what pairs each mark with its value.
QVariantList textForms(const QVariantMap &values)
{
    QVariantList texts;
    texts.reserve(values.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        texts << QVariant(it.value().toString());
    return texts;
}

} // namespace

bool isSqlIdentifier(const QString &name)
{
    // Anchored on the whole text: a plain '$' would also accept a trailing newline.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    // "wheel_2" matches; "2wheel", "a-b" and the empty text do not.
    return pattern.match(name).hasMatch();
}

QString buildCreateTableSql(const QString &table, const QString &keyColumn, const QString &keyType,
                            const QVariantMap &columns)
{
    if (!allIdentifiers("buildCreateTableSql", QStringList{table, keyColumn} + columns.keys()))
        return QString();
    // Key "uid" of type "INTEGER" with the columns b TEXT and a REAL gives "uid INTEGER, a REAL, b
    // TEXT": the key column leads, the others follow in key order.
    QString definitions = keyColumn + QLatin1Char(' ') + keyType;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        definitions += QStringLiteral(", ") + it.key() + QLatin1Char(' ') + it.value().toString();
    // arg() with both texts at once fills the marks in a single pass, so a "%1" inside a type text
    // would stay as it is. Two chained calls would replace it.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, definitions);
}

BoundSql buildInsertSql(const QString &table, const QVariantMap &values)
{
    if (!allIdentifiers("buildInsertSql", QStringList{table} + values.keys()))
        return BoundSql();
    BoundSql sql;
    // For table t and the values b = 2, a = 1 the text is "INSERT INTO t(a,b) VALUES(?,?)" and the
    // bound texts are "1", "2".
    sql.text = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                   .arg(table, values.keys().join(QLatin1Char(',')),
                        placeholders(values.size()).join(QLatin1Char(',')));
    sql.values = textForms(values);
    return sql;
}

BoundSql buildCondition(const QString &column, const QString &value)
{
    if (!allIdentifiers("buildCondition", QStringList{column}))
        return BoundSql();
    return BoundSql{column + QStringLiteral(" = ?"), QVariantList{value}};
}

BoundSql buildUpdateSql(const QString &table, const QVariantMap &values, const BoundSql &condition)
{
    if (!allIdentifiers("buildUpdateSql", QStringList{table} + values.keys()))
        return BoundSql();
    QStringList assignments;
    for (const QString &column : values.keys())
        assignments << column + QStringLiteral(" = ?");
    BoundSql sql;
    sql.text = condition.isEmpty()
                   ? QStringLiteral("UPDATE %1 SET %2").arg(table, assignments.join(QLatin1Char(',')))
                   : QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(table, assignments.join(QLatin1Char(',')), condition.text);
    // The marks of SET stand before those of WHERE, so the assignments' values go first: a = 1, b
    // = 2 under the condition uid = 7 bind as "1", "2", "7".
    sql.values = textForms(values) + condition.values;
    return sql;
}

BoundSql buildDeleteSql(const QString &table, const BoundSql &condition)
{
    if (!allIdentifiers("buildDeleteSql", QStringList{table}))
        return BoundSql();
    BoundSql sql;
    sql.text = condition.isEmpty() ? QStringLiteral("DELETE FROM %1").arg(table)
                                   : QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, condition.text);
    // The only marks in a DELETE are those of its condition, so its values are taken over
    // unchanged.
    sql.values = condition.values;
    return sql;
}

BoundSql buildSelectSql(const QString &table, const QStringList &columns, const BoundSql &condition)
{
    // The table is in the list even when no columns are given, so the "*" form is checked as well.
    if (!allIdentifiers("buildSelectSql", QStringList{table} + columns))
        return BoundSql();
    const QString columnList = columns.isEmpty() ? QStringLiteral("*") : columns.join(QLatin1Char(','));
    BoundSql sql;
    sql.text = QStringLiteral("SELECT %1 FROM %2").arg(columnList, table);
    if (!condition.isEmpty())
        sql.text += QStringLiteral(" WHERE ") + condition.text;
    sql.values = condition.values;
    return sql;
}

QString buildAddColumnSql(const QString &table, const QString &column, const QString &type)
{
    if (!allIdentifiers("buildAddColumnSql", QStringList{table, column}))
        return QString();
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type);
}

QString buildDropColumnSql(const QString &table, const QString &column)
{
    if (!allIdentifiers("buildDropColumnSql", QStringList{table, column}))
        return QString();
    return QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column);
}
