#include "csvexport.h"

#include "reportlog.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace {

// A spreadsheet takes a cell that begins with one of these for a formula (a model named
// "=HYPERLINK(...)" would be evaluated); the usual guard is a leading apostrophe, which
// makes the cell text. A plain number ("-12.5") computes nothing and stays a number.
bool readAsFormula(const QString &value)
{
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    static const QRegularExpression kPlainNumber(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return !value.isEmpty() && kFormulaStarts.contains(value.front()) && !kPlainNumber.match(value).hasMatch();
}

QString csvField(const QString &value)
{
    const QString text = readAsFormula(value) ? QLatin1Char('\'') + value : value;
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList &fields)
{
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const QString &field : fields)
        escaped << csvField(field);
    return escaped.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

// The texts of `values` without the thumbnail column.
QStringList exportedFields(const QVariantList &values, int thumbnailColumn)
{
    QStringList fields;
    fields.reserve(values.size());
    for (int c = 0; c < values.size(); ++c) {
        if (c != thumbnailColumn)
            fields << values[c].toString();
    }
    return fields;
}

} // namespace

QString csvText(const ReportTable &table)
{
    QVariantList headers;
    for (const QString &header : table.headers)
        headers << header;
    QString text = csvLine(exportedFields(headers, table.thumbnailColumn));
    for (const QVariantList &row : table.rows)
        text += csvLine(exportedFields(row, table.thumbnailColumn));
    return text;
}

bool writeCsvFile(const QString &path, const ReportTable &table, QString *error)
{
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + csvText(table).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        qCWarning(hxReportLog).noquote() << "writeCsvFile: cannot write" << path << reason;
        if (error)
            *error = reason;
        return false;
    }
    return true;
}
