#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <ostream>

// Readable QString values in test failure messages (found by argument lookup).
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Reads and writes an SQLite file through a connection of its own, as another
// program would, so tests see only what really reached the file.
// Each call opens, runs one statement with its bound values and closes again.
class SqliteProbe
{
public:
    explicit SqliteProbe(QString path);

    // Rows of the statement, one QVariantList per row; a failure fails the test.
    QList<QVariantList> rows(const QString &sql, const QVariantList &values = {}) const;
    // First column of the first row (e.g. a count); invalid when there is no row.
    QVariant value(const QString &sql, const QVariantList &values = {}) const;
    // Runs a statement that returns nothing; a failure fails the test.
    void exec(const QString &sql, const QVariantList &values = {}) const;

    // Names of the tables (sqlite_sequence left out), sorted.
    QStringList tables() const;
    // Names of the indexes, sorted.
    QStringList indexes() const;
    // "name type" of every column of a table, in table order.
    QStringList columns(const QString &table) const;
    // The CREATE statement the file keeps for a table or index.
    QString schemaText(const QString &name) const;
    qlonglong count(const QString &table) const;

private:
    QString m_path;
};
