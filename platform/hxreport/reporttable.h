#pragma once

#include <QStringList>
#include <QVariantList>
#include <QVector>

// The rows of one finished query, copied out of the database: column titles and
// one list of values per row, in the titles' order.
struct ReportTable
{
    QStringList headers;
    QVector<QVariantList> rows;
    int thumbnailColumn = -1;  // column whose values are JPEG bytes; -1 for none
    bool truncated = false;    // more rows matched than the table holds
};
