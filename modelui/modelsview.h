#pragma once

#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ModelsModel;
class QTableView;
class WheelModel;

// Binds a table view to the model table over the library's name-to-model map: the view's dynamic
// property "wheel_prop_tableview_header" (a string list, read once) names its columns (see
// ModelsModel); the controller decides which model names are rows and reports clicks.
// GUI thread only.
class ModelsView : public QObject
{
    Q_OBJECT

public:
    // view: not owned; it gets no edit triggers, alternating row colours, row selection, a
    // stretching last column and this controller's item model, which lists every model of
    // `models` (not owned; it must outlive the controller).
    ModelsView(QTableView *view, QMap<QString, WheelModel *> *models);
    ~ModelsView() override;

    // Rows: `names` without every occurrence of an excluded name, in the given order; reset.
    void setModelList(QStringList names);
    // Names that setModelList leaves out from its next call on.
    void setExcludeList(const QStringList &names);
    // Checkable rows can be toggled by code but not selected; the others are selected whole.
    void setCheckable(bool checkable);
    // Takes the first row showing `name` out of the table.
    void removeModel(const QString &name);

public slots:
    // Rows: every model of the map, in its key order; reset.
    void update2AllModels();
    // Rows: every model of the map but `strExp`; the exclusion list does not apply; reset.
    void update2AllModels(QString strExp);
    // Drops the rows whose model the map no longer holds; reset.
    void updateModels();
    // Reads every cell again; reset.
    void update2CurrentModels();
    // Emits sgSelectModel with the name of the clicked row ("" past the end).
    void SlotListViewItem(QModelIndex index);

signals:
    void sgSelectModel(QString name);
    // A model's values changed; its row is painted again.
    void sgValueChange(QString name);
    // A row's detection flag was toggled.
    void sgItemStateChange(QString name);

private:
    QStringList m_excluded;
    std::unique_ptr<ModelsModel> m_model;
};
