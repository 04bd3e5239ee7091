/*
 * Looks into a SQLite file from a test, apart from the code that writes it. The public methods all
 * end in runOnce, which opens a connection of its own, runs one statement and closes it again.
 * Errors are reported as test failures and not thrown; the caller then gets no rows, or the empty
 * value made from that.
 */
#include "sqliteprobe.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

#include <utility>

namespace {

QList<QVariantList> runOnce(const QString &path, const QString &sql, const QVariantList &values)
{
    // Connection names are shared by the whole process, and adding a name again would replace the
    // connection that has it, so each call makes a unique one.
    const QString name = QStringLiteral("probe-") + QUuid::createUuid().toString();
    QList<QVariantList> result;
    {
        // The database and query objects live in this block so that they are gone before
        // removeDatabase, which would otherwise warn that the connection is still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        if (!database.open()) {
            ADD_FAILURE() << "probe cannot open " << path.toStdString() << ": "
                          << database.lastError().text().toStdString();
        } else {
            QSqlQuery query(database);
            query.prepare(sql);
            // Values are bound by position, the first to the first question mark.
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec()) {
                ADD_FAILURE() << "probe statement failed: " << sql.toStdString() << ": "
                              << query.lastError().text().toStdString();
            }
            // After a failed statement, or one that yields no rows, next() is false at once and
            // the result stays empty.
            while (query.next()) {
                QVariantList row;
                for (int i = 0; i < query.record().count(); ++i)
                    row << query.value(i);
                result << row;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

QStringList firstColumn(const QList<QVariantList> &rows)
{
    QStringList texts;
    for (const QVariantList &row : rows)
        texts << row.value(0).toString();
    return texts;
}

} // namespace

SqliteProbe::SqliteProbe(QString path)
    : m_path(std::move(path))
{
}

QList<QVariantList> SqliteProbe::rows(const QString &sql, const QVariantList &values) const
{
    return runOnce(m_path, sql, values);
}

QVariant SqliteProbe::value(const QString &sql, const QVariantList &values) const
{
    const QList<QVariantList> result = rows(sql, values);
    // No row gives an invalid QVariant, which the callers below turn into an empty text or 0.
    return result.isEmpty() ? QVariant() : result.first().value(0);
}

void SqliteProbe::exec(const QString &sql, const QVariantList &values) const
{
    runOnce(m_path, sql, values);
}

QStringList SqliteProbe::tables() const
{
    // SQLite itself adds sqlite_sequence once a table uses AUTOINCREMENT, so it is left out.
    return firstColumn(rows(QStringLiteral("select name from sqlite_master where type='table' "
                                           "and name <> 'sqlite_sequence' order by name")));
}

QStringList SqliteProbe::indexes() const
{
    // This also lists the indexes SQLite makes itself for UNIQUE and some PRIMARY KEY constraints.
    return firstColumn(rows(QStringLiteral("select name from sqlite_master where type='index' order by name")));
}

QStringList SqliteProbe::columns(const QString &table) const
{
    QStringList result;
    // A table name cannot be bound as a value, so it goes into the text and must be a valid
    // identifier. Columns 1 and 2 of the answer are name and type, giving texts such as "id
    // INTEGER".
    for (const QVariantList &row : rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        result << row.value(1).toString() + QLatin1Char(' ') + row.value(2).toString();
    return result;
}

QString SqliteProbe::schemaText(const QString &name) const
{
    // Indexes that SQLite made itself have no SQL text and give an empty string, as an unknown
    // name does.
    return value(QStringLiteral("select sql from sqlite_master where name = ?"), {name}).toString();
}

qlonglong SqliteProbe::count(const QString &table) const
{
    return value(QStringLiteral("select count(*) from %1").arg(table)).toLongLong();
}
