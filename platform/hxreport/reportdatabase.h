#pragma once

#include "reporttable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What one query selects: a time range, both ends included, and a model (empty: every model).
struct ReportQuery
{
    QDateTime from;
    QDateTime to;
    QString model;
};

// The result database as the data-query program reads it: one read-only SQLite
// connection of its own. Every query runs to its end and its rows are copied out
// before it returns, so no read lock outlives a call and the station's inserts
// never wait for this program. GUI thread only (the connection belongs to the
// thread that opened it). Failures return false with the reason and are logged.
class ReportDatabase
{
    Q_DECLARE_TR_FUNCTIONS(ReportDatabase)

public:
    ReportDatabase();
    // Removes the connection.
    ~ReportDatabase();
    ReportDatabase(const ReportDatabase &) = delete;
    ReportDatabase &operator=(const ReportDatabase &) = delete;

    // Opens the file read-only; a missing file is not created. False, with the reason
    // in *error (may be null), when the file does not exist or does not open.
    bool open(const QString &path, QString *error);
    bool isOpen() const;

    // Recognition rows newest first: model, diameter, height, score, detection time
    // (seconds), time and the thumbnail (JPEG bytes). At most ReportConstants::kMaxRows;
    // out->truncated tells that more matched.
    bool recognitions(const ReportQuery &query, ReportTable *out, QString *error);
    // Positioning rows newest first: time (local), model, state, picture path,
    // calibrated and pixel centre, error code, score, angle, run time.
    bool positionings(const ReportQuery &query, ReportTable *out, QString *error);
    // Log rows newest first: time, class, message. The query's model is not used.
    bool logs(const ReportQuery &query, ReportTable *out, QString *error);
    // Every model name of the recognition and positioning rows, sorted; empty on failure.
    QStringList modelNames();

private:
    // Runs one SELECT with its bound values and copies every row, in column order,
    // into out->rows (cleared first), keeping at most kMaxRows of them.
    bool select(const char *operation, const QString &sql, const QVariantList &values, ReportTable *out,
                QString *error);

    QString m_connectionName;
};
