#pragma once

#include "thumbnailcache.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class CustomTableView;
class IWheelCtrl;
class QListWidgetItem;
class QStandardItemModel;
class QTableView;
class QWorkMgrCtrl;
class Ui_QWorkMgrUI;

// The window in which the operator keeps the work orders of a store: adds, renames, deletes
// and reorders them, chooses the one in use and puts models of the library into the selected
// work order or takes them out. Each change is saved at once; the window's next close
// reports with sgUpdatedefect that something changed. GUI thread only.
class QWorkMgrUI : public QWidget
{
    Q_OBJECT

public:
    // What the thumbnail list shows.
    enum ViewMode {
        SelectedModels = 0,   // the models of the selected work order
        UnselectedModels = 1, // the trained models that are not in it
        AllModels = 2,        // every trained model
    };

    // A hidden window without parent on `store` and `wheelCtrl` (neither owned; both outlive
    // the window). init() sets it up.
    QWorkMgrUI(QWorkMgrCtrl *store, IWheelCtrl *wheelCtrl);
    ~QWorkMgrUI() override;

    // Sets up the tables, the thumbnail list and the connections and fills the order table;
    // once, right after construction.
    void init();

    // Shows the work order in use with its models and thumbnails, then the window; true.
    virtual bool showWorkMgr();
    // True; kept for the pages that ask the window whether it may close.
    virtual bool checkState();
    // A detection option's check box changed: "work_mode_UseDiameter" and
    // "work_mode_UseThickness" set the option to (state == Qt::Checked) and save the detection
    // settings; true. Any other box: false, nothing changes.
    virtual bool onModeStateChanged(QObject *box, int state);
    // Called by showWorkMgr before the window is shown; true.
    virtual bool prepareShow();

    // Removes `model` from every work order and saves the store. The window is not redrawn
    // and the change is not reported at the next close.
    void removeDefect(const QString &model);
    // The status line's text.
    void setStateText(const QString &text);

signals:
    void sgShowMsg(QString str);
    // Something changed since the last close; emitted by the close.
    void sgUpdatedefect();

public slots:
    // The filter: every library model whose name contains `text` ("" and "*": all of them).
    void onTextChanged(const QString &text);
    // Saves the options of the model `m_str` and announces the change of the library.
    void onSaveItemState(const QString &m_str);
    // The nine buttons, told apart by the sender's object name.
    void onButtonClicked();
    void onSelectItem(const QString &name);
    void onItemDoubleClicked(QListWidgetItem *p);
    void onShowMsg(const QString &str);
    // A row of the order table was dragged from `from` to the drop position `to`.
    void onRowChange(int from, int to);
    // A row of the order table was clicked: its work order becomes the selected one.
    void onTableClick(const QModelIndex &index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUpThumbnailList();
    void setUpOrderTable();
    void setUpModelTable();
    // Both tables: no headers, rows of the order tables' height, the last column stretched,
    // no editing, alternating row colours.
    static void setUpRowTable(QTableView *table);
    // Redraws the order table from the store; the table's current row is lost.
    void fillWorkTable();
    // Shows the trained models of the work order `order` in the model table; models no
    // longer trained leave the stored work order (saved with the next save).
    void showWorkModels(const QString &order);
    // Shows the thumbnails of `mode` for the work order `order`.
    void showModelList(const QString &order, int mode);
    // Shows one thumbnail per library model of `names`, "NG" left out.
    void showModelIcons(QStringList names);

    // The button handlers.
    void addSelectedModels();
    void removeSelectedModels();
    void switchViewMode(ViewMode mode);
    void useCurrentRow();
    void modifyCurrentRow();
    void deleteCurrentRow();
    void addWorkOrder();

    // The name in column 1 of the order table's current row; empty when there is none.
    QString currentRowName() const;
    // The name of the selected work order, the one whose models the right side shows.
    QString selectedWorkName() const;
    void setViewModeButtons(ViewMode mode);
    void showDuplicates(const QStringList &duplicates);

    CustomTableView *m_orderTable = nullptr;
    std::unique_ptr<QStandardItemModel> m_orderModel;
    std::unique_ptr<QStandardItemModel> m_modelTableModel;
    IWheelCtrl *m_wheelCtrl;
    QWorkMgrCtrl *m_store;
    bool m_changed = false;
    int m_viewMode = SelectedModels;
    std::unique_ptr<Ui_QWorkMgrUI> ui;
    ThumbnailCache m_thumbnails;
};
