#pragma once

#include <QAbstractTableModel>
#include <QMap>
#include <QString>
#include <QStringList>

class IWheelModel;
class WheelModel;

// Item model of the model table: one row per listed model name, one column per header key, the
// cells read from the library's name-to-model map at every paint (nothing is cached).
// Column keys: "modelID" (name with a colour chip by training state, red text while the model
// has fewer template pictures than systemfile.ini's MinNum, a pale yellow background when it
// takes no part in training), "modelID_detect" (name only), "count" (detection count); any other
// key gives empty cells and an empty header. A listed name that the map does not hold gives an
// empty row. GUI thread only.
class ModelsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Lists every name of `models` (not owned; it must outlive this model), checkable, and reads
    // the minimum picture count from systemfile.ini.
    ModelsModel(const QStringList &headerKeys, QMap<QString, WheelModel *> *models);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The translated header of a column's key (horizontal, display role only).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Checkable: enabled and user-checkable only (rows cannot be selected); otherwise the
    // default, selectable and enabled.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Column 0 only, for a row whose model the map holds: the display role renames the entry
    // (the row keeps its text); the check-state or user role toggles the model's detection flag
    // (the value is not looked at) and emits sgChangeState. False for anything else.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void setCheckable(bool checkable);
    // Rows: exactly `names` (duplicates and unknown names included); reset.
    void setModels(const QStringList &names);
    // Rows: every name of the map in its key order; reset.
    void resetAllModels();
    // Rows: every name of the map but `name` (exact, case-sensitive); reset.
    void resetAllModelsExcept(const QString &name);
    // Keeps, in their order, the rows whose name the map still holds; reset.
    void dropMissingModels();
    // Same rows, every cell read again; reset.
    void refreshAll();
    // Removes the first row equal to `name`, if any.
    void removeModel(const QString &name);
    // The name of a row; empty past the end.
    QString modelAt(int row) const;

public slots:
    // Reports every cell of each row showing `name` changed, when the map holds that model.
    void onValueChange(QString name);

signals:
    // A row's detection flag was toggled.
    void sgChangeState(QString name);
    // Kept for the users of the table; never emitted.
    void stateChanged(int state);

private:
    // The model of an index's row; null for an invalid index, a row past the end or a name the
    // map does not hold.
    IWheelModel *entryAt(const QModelIndex &index) const;
    QVariant modelColumnData(const IWheelModel &model, int role) const;
    void resetRows(const QStringList &names);

    QMap<QString, WheelModel *> *m_models;
    QStringList m_rows;
    QStringList m_headerKeys;
    bool m_checkable = true;
    int m_minNum;
};
