/*
 * Serves one ReportTable to a view. setTable() swaps in a whole result, data() answers texts
 * straight from its rows, and pictures go through thumbnail(), which decodes a row's bytes on
 * first request and keeps the pixmap.
 */
#include "reporttablemodel.h"

#include "reportconstants.h"

#include <QByteArray>

ReportTableModel::ReportTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ReportTableModel::setTable(ReportTable table)
{
    beginResetModel();
    m_table = std::move(table);
    // The cache is keyed by row number, so old entries would show the previous result's pictures
    // beside the new rows.
    m_thumbnails.clear();
    endResetModel();
}

const ReportTable &ReportTableModel::table() const
{
    return m_table;
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_table.rows.size();
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.headers.size();
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_table.rows.size())
        return QVariant();
    const bool isThumbnail = index.column() == m_table.thumbnailColumn;
    if (isThumbnail && role == Qt::DecorationRole)
        return thumbnail(index.row());
    // The thumbnail column gives no text, which keeps raw JPEG bytes out of cells and tooltips.
    if (!isThumbnail && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return m_table.rows[index.row()].value(index.column());
    return QVariant();
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_table.headers.value(section);
    return section + 1;
}

QPixmap ReportTableModel::thumbnail(int row) const
{
    const auto cached = m_thumbnails.constFind(row);
    if (cached != m_thumbnails.constEnd())
        return *cached;
    QPixmap picture;
    const QByteArray bytes = m_table.rows[row].value(m_table.thumbnailColumn).toByteArray();
    if (!bytes.isEmpty() && picture.loadFromData(bytes)) {
        picture = picture.scaled(ReportConstants::kThumbnailSide, ReportConstants::kThumbnailSide,
                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // An empty or undecodable picture is stored too, as a null pixmap, so it is not decoded again
    // at each repaint.
    m_thumbnails.insert(row, picture);
    return picture;
}
