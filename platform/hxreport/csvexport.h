#pragma once

#include "reporttable.h"

#include <QString>

// The table as CSV text: the titles, then one line per row, the thumbnail column
// left out. A value that begins with "=", "+", "-", "@", a tab or a carriage return gets
// an apostrophe in front, so a spreadsheet shows it as text instead of evaluating it
// (negative numbers then arrive as text too). Fields are separated by commas; a field
// holding a comma, a quote or a line break is quoted with its quotes doubled; lines end
// with CR LF.
QString csvText(const ReportTable &table);

// Writes csvText(table) to `path` as UTF-8 with a byte-order mark (so spreadsheet
// programs read the Chinese texts), all or nothing. False, with the reason in
// *error (may be null), when the file cannot be written.
bool writeCsvFile(const QString &path, const ReportTable &table, QString *error);
