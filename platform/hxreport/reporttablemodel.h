#pragma once

#include "reporttable.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>

// Shows one copied-out query result in a table view: the values as text, the
// thumbnail column as a small picture decoded when it is first shown.
class ReportTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ReportTableModel(QObject *parent = nullptr);

    // Replaces the rows (and the columns) shown.
    void setTable(ReportTable table);
    const ReportTable &table() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPixmap thumbnail(int row) const;

    ReportTable m_table;
    mutable QHash<int, QPixmap> m_thumbnails;  // by row, decoded on first use
};
