#pragma once

#include <QString>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <optional>

// One result row that waits to be stored: its table and its values as they are bound.
struct UnstoredRow
{
    QString table;
    QVariantMap values;
};

// The result rows the database could not store, oldest first, kept until it can: at most a
// limit of them; a row beyond it drops the oldest, which is logged with the number dropped
// since the queue was last empty. They can be written to a file of JSON lines and read back,
// one object per row, the values as bound (a byte array as {"base64": text}):
//   {"table":"kztable","values":{"diameter":431.5,"model":"A12","pic":{"base64":"/9j/..."}}}
// Not thread-safe: the result database serialises its use.
class UnstoredRows
{
public:
    // limit: how many rows are kept at most (at least 1).
    explicit UnstoredRows(int limit);

    void setLimit(int limit);
    int limit() const;

    // Appends `row`, dropping the oldest rows beyond the limit (logged).
    void append(UnstoredRow row);
    bool isEmpty() const;
    int size() const;
    // The oldest row. Precondition: not empty.
    const UnstoredRow &front() const;
    // Removes the oldest row. Precondition: not empty.
    void popFront();
    // Rows dropped since the queue was last empty.
    int dropped() const;
    // Forgets every row (they were kept elsewhere).
    void clear();

    // Writes every row to `path` in their order, all or nothing (the old file stays until the
    // new one is complete). False, with the reason in `error`, when it cannot be written.
    bool save(const QString &path, QString *error) const;
    // Appends the rows of the file at `path` that `accepts`, in the file's order. Lines that
    // are no row, or a row it refuses, are skipped; their number goes to *unreadable. False,
    // with the reason in `error`, when the file cannot be read.
    bool load(const QString &path, const std::function<bool(const UnstoredRow &)> &accepts, int *unreadable,
              QString *error);

    // One row as its line of the file, without the line end.
    static QByteArray toJsonLine(const UnstoredRow &row);
    // The row of one line; nothing for a line that is not one.
    static std::optional<UnstoredRow> fromJsonLine(const QByteArray &line);

private:
    std::deque<UnstoredRow> m_rows;
    int m_limit;
    int m_dropped = 0;
};
