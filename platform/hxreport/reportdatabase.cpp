/*
 * Runs the program's read-only SELECTs and copies their results into a ReportTable. Each public
 * query fills in the titles and the thumbnail column, builds its statement from a TableSelection
 * and its values from boundValues(), then hands both to select(), the one place where statements
 * are executed. Time limits are turned into texts in the zone the table stores, and positioning
 * times are turned back to local ones afterwards. open() must have succeeded first; otherwise the
 * queries fail with a reason.
 */
#include "reportdatabase.h"

#include "reportconstants.h"
#include "reportlog.h"

#include "resultdbconstants.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The range test compares texts, not dates, so this format has to match what the tables store and
// has to sort as text in time order.
const QString kTimeFormat = QLatin1String(ResultDb::kTimeFormat);

// The recognition and log tables keep local time texts.
QString localTimeText(const QDateTime &time)
{
    return time.toLocalTime().toString(kTimeFormat);
}

// The positioning table's time is SQLite's CURRENT_TIMESTAMP, which is UTC.
QString utcTimeText(const QDateTime &time)
{
    return time.toUTC().toString(kTimeFormat);
}

// For example, at UTC+8 a stored 20:00:00 is shown as 04:00:00 of the next day. A text that does
// not parse is passed through unchanged, so the operator still sees what the row holds.
QString utcTextAsLocal(const QString &utcText)
{
    QDateTime time = QDateTime::fromString(utcText, kTimeFormat);
    if (!time.isValid())
        return utcText;
    // Parsing yields a local time. This relabels the same clock figures as UTC without shifting
    // them; without it the conversion below would change nothing.
    time.setTimeSpec(Qt::UTC);
    return localTimeText(time);
}

// One of the three tables as a query reads it: newest first within a time range,
// narrowed to one model where the table has a model column.
struct TableSelection
{
    // The order here fixes the order of the values in each row, so it must match the headers and
    // the thumbnailColumn the caller sets.
    const char *columns;
    const char *table;
    const char *timeColumn;
    const char *modelColumn;  // null: no model filter

    // The statement; its values are boundValues(from, to, model) and the row limit.
    QString sql(const QString &model) const
    {
        // Only column and table names are pasted into the text; the values stay placeholders, so a
        // quote in a model name cannot break the statement.
        QString text = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ?")
                           .arg(QLatin1String(columns), QLatin1String(table), QLatin1String(timeColumn));
        if (modelColumn && !model.isEmpty())
            text += QStringLiteral(" AND %1 = ?").arg(QLatin1String(modelColumn));
        // The key column settles the order of rows with equal times. Sorting descending before
        // LIMIT makes a cut table keep the newest rows.
        return text
               + QStringLiteral(" ORDER BY %1 DESC, %2 DESC LIMIT ?")
                     .arg(QLatin1String(timeColumn), QLatin1String(ResultDb::kKeyColumn));
    }
};

// The order follows the placeholders of TableSelection::sql(). The model is added whenever it is
// not empty, without knowing whether the table has a model column, so a table without one must be
// given an empty model here.
QVariantList boundValues(const QString &from, const QString &to, const QString &model)
{
    QVariantList values{from, to};
    if (!model.isEmpty())
        values << model;
    return values;
}

void setError(QString *error, const QString &text)
{
    qCWarning(hxReportLog).noquote() << text;
    if (error)
        *error = text;
}

} // namespace

// Qt keeps connections in a registry by name. The object's address in hexadecimal gives each
// living instance a name of its own.
ReportDatabase::ReportDatabase()
    : m_connectionName(QStringLiteral("hxreport-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{
}

ReportDatabase::~ReportDatabase()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        // Passing false fetches the connection without opening it. The temporary handle is gone by
        // the end of this statement, as Qt requires before removeDatabase().
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool ReportDatabase::open(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        setError(error, tr("没有找到数据库文件 %1").arg(path));
        return false;
    }
    // A repeated open() reuses the registered connection, since adding the same name again would
    // replace it with a warning from Qt.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QLatin1String(ResultDb::kDriver), m_connectionName);
    // Name and options take effect only when a connection is opened, so an earlier one is closed
    // first. If the new file then fails to open, isOpen() is false.
    db.close();
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        setError(error, tr("无法打开数据库 %1: %2").arg(path, db.lastError().text()));
        return false;
    }
    return true;
}

bool ReportDatabase::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

bool ReportDatabase::recognitions(const ReportQuery &query, ReportTable *out, QString *error)
{
    const TableSelection selection{"model, diameter, hight, correlate, detecttime, time, pic",
                                   ResultDb::kRecognitionTable, "time", "model"};
    out->headers = QStringList{tr("型号"), tr("直径"), tr("高度"), tr("得分"), tr("检测耗时(秒)"), tr("时间"),
                               tr("缩略图")};
    // Counted from zero in the column list above: model is 0, pic is 6.
    out->thumbnailColumn = 6;
    return select("recognitions", selection.sql(query.model),
                  boundValues(localTimeText(query.from), localTimeText(query.to), query.model), out, error);
}

bool ReportDatabase::positionings(const ReportQuery &query, ReportTable *out, QString *error)
{
    const TableSelection selection{
        "create_time, modeName, runState, ImagePath, center, centerPix, errorCode, score, angle, runtime",
        ResultDb::kPositioningTable, "create_time", "modeName"};
    out->headers = QStringList{tr("时间"),   tr("型号"),   tr("状态"), tr("图片路径"), tr("中心"),
                               tr("像素中心"), tr("错误码"), tr("得分"), tr("角度"),     tr("耗时(秒)")};
    out->thumbnailColumn = -1;
    if (!select("positionings", selection.sql(query.model),
                boundValues(utcTimeText(query.from), utcTimeText(query.to), query.model), out, error))
        return false;
    // create_time is column 0. The rows were already sorted and limited by their UTC texts, so
    // only the display changes here.
    for (QVariantList &row : out->rows)
        row[0] = utcTextAsLocal(row[0].toString());
    return true;
}

bool ReportDatabase::logs(const ReportQuery &query, ReportTable *out, QString *error)
{
    const TableSelection selection{"time, class, message", ResultDb::kLogTable, "time", nullptr};
    out->headers = QStringList{tr("时间"), tr("类型"), tr("内容")};
    out->thumbnailColumn = -1;
    // The empty model goes to both calls, keeping the placeholders and the bound values equal in
    // number.
    return select("logs", selection.sql(QString()),
                  boundValues(localTimeText(query.from), localTimeText(query.to), QString()), out, error);
}

QStringList ReportDatabase::modelNames()
{
    // Each table on its own, so a database that lacks one still lists the other's models.
    const QString queries[] = {
        QStringLiteral("SELECT DISTINCT model FROM %1 WHERE model <> '' LIMIT ?")
            .arg(QLatin1String(ResultDb::kRecognitionTable)),
        QStringLiteral("SELECT DISTINCT modeName FROM %1 WHERE modeName <> '' LIMIT ?")
            .arg(QLatin1String(ResultDb::kPositioningTable)),
    };
    QStringList names;
    // select() always binds a row limit last, which is why both statements end in "LIMIT ?". A
    // failed query is logged and skipped.
    for (const QString &sql : queries) {
        ReportTable rows;
        if (!select("modelNames", sql, {}, &rows, nullptr))
            continue;
        for (const QVariantList &row : qAsConst(rows.rows))
            names << row.value(0).toString();
    }
    // A model may occur in both tables, so the duplicates are removed after the lists are merged.
    names.sort();
    names.removeDuplicates();
    return names;
}

bool ReportDatabase::select(const char *operation, const QString &sql, const QVariantList &values, ReportTable *out,
                            QString *error)
{
    // Cleared before any check, so a failed query leaves no rows of an earlier one; the headers
    // set by the caller remain.
    out->rows.clear();
    out->truncated = false;
    if (!isOpen()) {
        setError(error, tr("数据库未打开"));
        return false;
    }
    {
        // The inner block destroys the query before the function returns. Forward-only reading
        // spares Qt from caching rows that are copied anyway.
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            setError(error, tr("查询失败 (%1): %2").arg(QLatin1String(operation), query.lastError().text()));
            return false;
        }
        for (const QVariant &value : values)
            query.addBindValue(value);
        // One row more than is shown tells whether the table was cut.
        query.addBindValue(ReportConstants::kMaxRows + 1);
        if (!query.exec()) {
            setError(error, tr("查询失败 (%1): %2").arg(QLatin1String(operation), query.lastError().text()));
            return false;
        }
        const int columns = query.record().count();
        while (query.next()) {
            // With a limit of 5000, a 5001st row is not copied and only sets the flag; exactly
            // 5000 matches end the loop with the flag still false.
            if (out->rows.size() == ReportConstants::kMaxRows) {
                out->truncated = true;
                break;
            }
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << query.value(c);
            out->rows << row;
        }
        // Ends the statement now: an unfinished SELECT holds SQLite's read lock.
        query.finish();
    }
    return true;
}
