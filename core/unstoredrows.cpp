/*
 * Keeps rows in a queue of limited length, oldest first, and carries them to a file and back.
 * append() adds at the back and drops from the front beyond the limit; front() and popFront() hand
 * the rows out in the order they came. save() writes one JSON object per line, and load() sends
 * the accepted lines through append(), so the limit holds for them too.
 */
#include "unstoredrows.h"

#include "hxcorelog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>

#include <algorithm>

namespace {

const char kTableKey[] = "table";
const char kValuesKey[] = "values";
// Bytes are wrapped in an object under this key, which tells them from plain text when they are
// read back.
const char kBytesKey[] = "base64";

// A value as bound, as JSON: texts, numbers, switches and nothing as themselves, bytes as base64.
QJsonValue toJson(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QByteArray:
        return QJsonObject{{QLatin1String(kBytesKey), QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // The number passes through a double, which holds whole numbers exactly up to 2^53.
        return value.toDouble();
    default:
        // A valid value of another type, such as a date, is stored as its text and comes back as
        // text.
        return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
    }
}

// No result means the value cannot be read. A JSON null can be read and gives an invalid QVariant,
// so the two must be kept apart.
std::optional<QVariant> fromJson(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonValue bytes = value.toObject().value(QLatin1String(kBytesKey));
        if (!bytes.isString())
            return std::nullopt;
        return QVariant(QByteArray::fromBase64(bytes.toString().toLatin1()));
    }
    if (value.isArray() || value.isUndefined())
        return std::nullopt;
    return value.isNull() ? QVariant() : value.toVariant();
}

} // namespace

UnstoredRows::UnstoredRows(int limit)
    : m_limit(std::max(1, limit))
{
}

void UnstoredRows::setLimit(int limit)
{
    m_limit = std::max(1, limit);
}

int UnstoredRows::limit() const
{
    return m_limit;
}

void UnstoredRows::append(UnstoredRow row)
{
    m_rows.push_back(std::move(row));
    // A loop, because setLimit() trims nothing itself: with 5 rows waiting and the limit lowered
    // to 3, the next row makes 6 and the three oldest go.
    while (int(m_rows.size()) > m_limit) {
        m_rows.pop_front();
        ++m_dropped;
        qCWarning(hxCoreLog, "unstored result rows: more than %d wait; the oldest was dropped (%d dropped since "
                             "the database last took every row)",
                  m_limit, m_dropped);
    }
}

bool UnstoredRows::isEmpty() const
{
    return m_rows.empty();
}

int UnstoredRows::size() const
{
    return int(m_rows.size());
}

// Precondition: the queue is not empty; the same holds for popFront().
const UnstoredRow &UnstoredRows::front() const
{
    return m_rows.front();
}

void UnstoredRows::popFront()
{
    m_rows.pop_front();
    // Once no row waits any more, the count of dropped rows starts over.
    if (m_rows.empty())
        m_dropped = 0;
}

int UnstoredRows::dropped() const
{
    return m_dropped;
}

void UnstoredRows::clear()
{
    m_rows.clear();
    m_dropped = 0;
}

// error must not be null: it is written without a test when saving fails.
bool UnstoredRows::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // Writes are not tested one by one: QSaveFile remembers a failed write, and commit() then
    // fails and leaves the old file in place.
    for (const UnstoredRow &row : m_rows)
        file.write(toJsonLine(row) + '\n');
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Adds the rows behind those already waiting. A line that does not parse or is not accepted is
// counted and skipped, so it does not cost the lines after it. True means that the file could be
// opened, even when no row was taken. Neither unreadable nor error may be null.
bool UnstoredRows::load(const QString &path, const std::function<bool(const UnstoredRow &)> &accepts,
                        int *unreadable, QString *error)
{
    *unreadable = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        std::optional<UnstoredRow> row = fromJsonLine(line);
        if (row && accepts(*row))
            append(std::move(*row));
        else
            ++*unreadable;
    }
    return true;
}

QByteArray UnstoredRows::toJsonLine(const UnstoredRow &row)
{
    QJsonObject values;
    for (auto it = row.values.cbegin(); it != row.values.cend(); ++it)
        values.insert(it.key(), toJson(it.value()));
    // Compact text has no line breaks, and one inside a value is escaped, so a row fills exactly
    // one line, as load() expects.
    return QJsonDocument(QJsonObject{{QLatin1String(kTableKey), row.table}, {QLatin1String(kValuesKey), values}})
        .toJson(QJsonDocument::Compact);
}

std::optional<UnstoredRow> UnstoredRows::fromJsonLine(const QByteArray &line)
{
    // Text that does not parse gives an empty object, which then fails the isString() test below.
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    const QJsonValue table = object.value(QLatin1String(kTableKey));
    const QJsonValue values = object.value(QLatin1String(kValuesKey));
    if (!table.isString() || !values.isObject() || values.toObject().isEmpty())
        return std::nullopt;
    UnstoredRow row{table.toString(), {}};
    // Held in a variable because toObject() returns a temporary; both iterators must come from the
    // same object.
    const QJsonObject columns = values.toObject();
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        const std::optional<QVariant> value = fromJson(it.value());
        // One unreadable value refuses the whole line, so no row goes on with a column missing.
        if (!value)
            return std::nullopt;
        row.values.insert(it.key(), *value);
    }
    return row;
}
