/*
 * Puts the store's work orders on screen and turns clicks, drops and dialog results into changes
 * of that store. Edits go to the store and are saved, and the tables are filled again from it. Two
 * selections exist side by side: the order table's current row, on which use, modify and delete
 * act, and the name in work_Name_lineEdit, whose work order gains or loses models. init() must run
 * before the window is used, as it creates both table models. m_changed gathers edits until the
 * close, which then emits a single sgUpdatedefect.
 */
#include "qworkmgrui.h"

#include "customtableview.h"
#include "qworkitemdlg.h"
#include "qworkmgrctrl.h"
#include "settingsconstants.h"
#include "ui_qworkmgrui.h"

#include "hxapppaths.h"
#include "hxglobalconfig.h"
#include "hxsingleton.h"
#include "hxviewerconstants.h"
#include "ioperatordialogs.h"
#include "iwheelctrl.h"
#include "iwheelmodel.h"
#include "modelmanager.h"
#include "operatordialogs.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QListWidgetItem>
#include <QStandardItemModel>

#include <algorithm>

namespace {

using namespace hxSettings;

constexpr char kNoModel[] = "NG";

// The order table's look. Entries with blanks in their property names are kept as they
// always were; Qt skips them.
QString orderTableStyle()
{
    static const char *const entries[] = {
        "QTableView {",
        "border: 1px solid rgb(111, 156, 207);",
        "background: rgb(224, 238, 255);",
        "gridline-color: rgb(111, 156, 207);",
        "}",
        "QTableView::item{",
        "padding - left: 5px;",
        "padding - right: 5px;",
        "border: none;",
        "background: white;",
        "border - right: 1px solid rgb(111, 156, 207);",
        "border - bottom: 1px solid rgb(111, 156, 207);",
        "}",
        "QTableView::item:selected{",
        "background: rgba(111, 111, 46, 100);",
        "}",
        "QTableView::item : selected : !active{",
        "color: rgb(65, 65, 65);",
        "}",
        "QTableView::indicator{",
        "width: 20px;",
        "height: 20px;",
        "}",
    };
    QStringList lines;
    for (const char *entry : entries)
        lines << QLatin1String(entry);
    return lines.join(QLatin1String("\t\t")) + QLatin1Char('\t');
}

// The library's entry for pictures without a model, which has no thumbnail.
bool isNoModel(const QString &name)
{
    return name == QLatin1String(kNoModel);
}

} // namespace

QWorkMgrUI::QWorkMgrUI(QWorkMgrCtrl *store, IWheelCtrl *wheelCtrl)
    : QWidget(nullptr)
    , m_wheelCtrl(wheelCtrl)
    , m_store(store)
    , ui(std::make_unique<Ui_QWorkMgrUI>())
    , m_thumbnails(QSize(kThumbnailSidePx, kThumbnailSidePx))
{
    ui->setupUi(this);
    connect(this, &QWorkMgrUI::sgShowMsg, this, &QWorkMgrUI::onShowMsg);
    setWindowIcon(QIcon(QLatin1String(hxViewer::kStationIcon)));
    setWindowTitle(tr("检测模板管理"));
}

QWorkMgrUI::~QWorkMgrUI()
{
    // The models go before the views, which QWidget's destructor deletes: detach them first.
    ui->tableView_work->setModel(nullptr);
    ui->tableView_work_2->setModel(nullptr);
}

void QWorkMgrUI::init()
{
    connect(ui->work_mode_edit_models_filter, &QLineEdit::textChanged, this, &QWorkMgrUI::onTextChanged);
    // All nine buttons share one slot that looks up the sender's object name, so the names in the
    // form and the tables in onButtonClicked() must agree; a button renamed on one side does
    // nothing.
    for (QPushButton *button : {ui->work_showSelect_pb, ui->work_ShowNoSelect_pb, ui->work_ShowALL_pb,
                                ui->work_Edit_pb, ui->work_SelectALL_pb, ui->work_SelectALLR_pb, ui->workmgr_Add,
                                ui->workmgr_Del, ui->workmgr_Mod})
        connect(button, &QPushButton::clicked, this, &QWorkMgrUI::onButtonClicked);
    setUpThumbnailList();
    setUpOrderTable();
    fillWorkTable();
    setUpModelTable();
}

void QWorkMgrUI::setUpThumbnailList()
{
    QListWidget *thumbnails = ui->work_models_listWidget;
    thumbnails->setViewMode(QListView::IconMode);
    thumbnails->setResizeMode(QListView::Adjust);
    thumbnails->setSpacing(kThumbnailSpacingPx);
    thumbnails->setAcceptDrops(false);
    thumbnails->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(thumbnails, &QListWidget::itemClicked, this, &QWorkMgrUI::onItemDoubleClicked);
}

void QWorkMgrUI::setUpOrderTable()
{
    m_orderTable = ui->tableView_work;
    connect(m_orderTable, &CustomTableView::sgRowChange, this, &QWorkMgrUI::onRowChange);
    connect(m_orderTable, &QTableView::clicked, this, &QWorkMgrUI::onTableClick);
    m_orderTable->setAcceptDrops(true);
    setUpRowTable(m_orderTable);
    m_orderTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_orderTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_orderTable->setShowGrid(false);
    m_orderTable->setFocusPolicy(Qt::NoFocus);
    m_orderModel = std::make_unique<QStandardItemModel>();
    m_orderTable->setModel(m_orderModel.get());
    m_orderTable->setStyleSheet(orderTableStyle());
}

void QWorkMgrUI::setUpModelTable()
{
    m_modelTableModel = std::make_unique<QStandardItemModel>(0, 1);
    ui->tableView_work_2->setModel(m_modelTableModel.get());
    setUpRowTable(ui->tableView_work_2);
}

void QWorkMgrUI::setUpRowTable(QTableView *table)
{
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(kOrderRowHeightPx);
    // In the order table column 0 is hidden, so the name column takes the whole width.
    table->horizontalHeader()->setStretchLastSection(true);
    // A name is changed through the dialog of modifyCurrentRow(); an edit in the cell would alter
    // the table but not the store.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
}

bool QWorkMgrUI::showWorkMgr()
{
    const QString inUse = m_store->currentWork();
    // Runs before showModelList() below because it drops models no longer trained from the stored
    // work order, and the thumbnails are then drawn from the shortened list.
    showWorkModels(inUse);
    ui->work_Name_lineEdit->setText(inUse);
    prepareShow();
    // Qt applies a modality change only when the window is next shown, so this has to come before
    // show().
    setWindowModality(Qt::ApplicationModal);
    show();
    setViewModeButtons(SelectedModels);
    m_viewMode = SelectedModels;
    showModelList(inUse, SelectedModels);
    // Has to come last: showModelIcons(), reached through showModelList(), empties the status
    // line.
    setStateText(tr("当前使用的工单为 %1 ").arg(inUse));
    return true;
}

bool QWorkMgrUI::checkState()
{
    return true;
}

bool QWorkMgrUI::onModeStateChanged(QObject *box, int state)
{
    if (!box)
        return false;
    hxGlobalConfig *config = hxsingleton<hxGlobalConfig>::instance();
    // A partially checked box counts as off.
    const bool checked = state == Qt::Checked;
    const QString name = box->objectName();
    if (name == QLatin1String("work_mode_UseDiameter"))
        config->useDiameter = checked;
    else if (name == QLatin1String("work_mode_UseThickness"))
        config->useThickness = checked;
    else
        return false;
    config->saveDetectConfig();
    return true;
}

bool QWorkMgrUI::prepareShow()
{
    return true;
}

void QWorkMgrUI::removeDefect(const QString &model)
{
    m_store->removeDefect(model);
    m_store->saveWorkOrders();
}

void QWorkMgrUI::setStateText(const QString &text)
{
    ui->state_lineEdit->setText(text);
}

void QWorkMgrUI::onTextChanged(const QString &text)
{
    const QMap<QString, WheelModel *> *models = m_wheelCtrl->models();
    const QStringList all = models ? models->keys() : QStringList();
    if (text.isEmpty() || text == QLatin1String("*")) {
        showModelIcons(all);
        return;
    }
    // A plain substring match with case: of "AB1" and "ab2", the text "AB" finds only "AB1". A
    // star means everything only when it is the whole text; in "A*" it is an ordinary character.
    // m_viewMode stays as it was, so the next refresh by showModelList() replaces the filtered
    // thumbnails.
    showModelIcons(all.filter(text, Qt::CaseSensitive));
}

void QWorkMgrUI::onSaveItemState(const QString &m_str)
{
    if (!m_wheelCtrl)
        return;
    m_wheelCtrl->modelManager()->saveModelParam(m_str);
    emit m_wheelCtrl->sgModelChanged();
}

void QWorkMgrUI::onButtonClicked()
{
    using Handler = void (QWorkMgrUI::*)();
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("work_SelectALL_pb"), &QWorkMgrUI::addSelectedModels},
        {QStringLiteral("work_SelectALLR_pb"), &QWorkMgrUI::removeSelectedModels},
        {QStringLiteral("work_Edit_pb"), &QWorkMgrUI::useCurrentRow},
        {QStringLiteral("workmgr_Mod"), &QWorkMgrUI::modifyCurrentRow},
        {QStringLiteral("workmgr_Del"), &QWorkMgrUI::deleteCurrentRow},
        {QStringLiteral("workmgr_Add"), &QWorkMgrUI::addWorkOrder},
    };
    // Looked up with contains() first, because value() gives 0 for an unknown name, which is
    // SelectedModels and would switch the view.
    static const QHash<QString, ViewMode> viewButtons = {
        {QStringLiteral("work_showSelect_pb"), SelectedModels},
        {QStringLiteral("work_ShowNoSelect_pb"), UnselectedModels},
        {QStringLiteral("work_ShowALL_pb"), AllModels},
    };
    if (!sender())
        return;
    const QString name = sender()->objectName();
    // An unknown name yields a null member pointer, which sends the view buttons on to the second
    // table.
    if (const Handler handler = handlers.value(name))
        (this->*handler)();
    else if (viewButtons.contains(name))
        switchViewMode(viewButtons.value(name));
}

void QWorkMgrUI::onSelectItem(const QString &name)
{
    Q_UNUSED(name)
}

void QWorkMgrUI::onItemDoubleClicked(QListWidgetItem *p)
{
    Q_UNUSED(p)
}

void QWorkMgrUI::onShowMsg(const QString &str)
{
    Q_UNUSED(str)
}

void QWorkMgrUI::onRowChange(int from, int to)
{
    m_store->moveWork(from, to);
    // Refills even when moveWork() rejected the positions, so the table shows the store's order
    // whatever the drop did to the view.
    fillWorkTable();
}

void QWorkMgrUI::onTableClick(const QModelIndex &index)
{
    const QString name = m_orderModel->index(index.row(), 1).data().toString();
    const WorkItem *work = m_store->getWork(name);
    if (!work)
        return;
    const QString key = work->key;
    showWorkModels(key);
    ui->work_Name_lineEdit->setText(key);
    // The list of all trained models does not depend on the work order, so in that view the
    // thumbnails stay.
    if (m_viewMode == SelectedModels || m_viewMode == UnselectedModels)
        showModelList(key, m_viewMode);
}

void QWorkMgrUI::closeEvent(QCloseEvent *event)
{
    if (m_changed) {
        event->accept();
        emit sgUpdatedefect();
        m_changed = false;
    }
}

void QWorkMgrUI::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void QWorkMgrUI::fillWorkTable()
{
    // clear() takes the headers and columns away together with the rows, which is why the labels
    // are set again here and column 0 is hidden again at the end.
    m_orderModel->clear();
    m_orderModel->setHorizontalHeaderLabels({tr("序号"), tr("内容")});
    const QString inUse = m_store->currentWork();
    const QStringList names = m_store->workList();
    for (int row = 0; row < names.size(); ++row) {
        const QString &name = names.at(row);
        auto *item = new QStandardItem(name);
        const bool used = name == inUse;
        item->setBackground(used ? kInUseRowColor : kOtherRowColor);
        // Draws the check box as a mark only. The item is not made checkable, so a click cannot
        // toggle it; useCurrentRow() changes the work order in use.
        item->setCheckState(used ? Qt::Checked : Qt::Unchecked);
        m_orderModel->appendRow({new QStandardItem(QString::number(row + 1)), item});
    }
    // The column stays in the model, so the name keeps index 1, where currentRowName() and
    // onTableClick() read it.
    m_orderTable->hideColumn(0);
}

void QWorkMgrUI::showWorkModels(const QString &order)
{
    m_modelTableModel->removeRows(0, m_modelTableModel->rowCount());
    WorkItem *work = m_store->getWork(order);
    if (!work)
        return;
    const QStringList trained = m_wheelCtrl->trainedModelNames();
    // The loop walks a copy because it removes from the stored list. With X, A, X stored and only
    // A trained, the first X removes both, the second finds nothing left, and the table shows A.
    const QStringList models = work->DefectList;
    for (const QString &model : models) {
        if (trained.contains(model))
            m_modelTableModel->appendRow(new QStandardItem(model));
        else
            work->DefectList.removeAll(model);
    }
    ui->work_Num_label->setText(tr("共 %1 个").arg(m_modelTableModel->rowCount()));
}

void QWorkMgrUI::showModelList(const QString &order, int mode)
{
    // Null for an unknown or empty name: the first two modes then keep the thumbnails already
    // shown, and AllModels does not need it.
    const WorkItem *work = m_store->getWork(order);
    switch (mode) {
    case SelectedModels:
        if (work)
            showModelIcons(work->DefectList);
        break;
    case UnselectedModels:
        if (work) {
            QStringList unselected = m_wheelCtrl->modelManager()->trainedModelNames();
            // Trained A, B, C with B in the work order leaves A, C.
            for (const QString &model : work->DefectList)
                unselected.removeAll(model);
            showModelIcons(unselected);
        }
        break;
    case AllModels:
        showModelIcons(m_wheelCtrl->modelManager()->trainedModelNames());
        break;
    default:
        break;
    }
}

void QWorkMgrUI::showModelIcons(QStringList names)
{
    QListWidget *thumbnails = ui->work_models_listWidget;
    thumbnails->clear();
    thumbnails->setViewMode(QListView::IconMode);
    thumbnails->setIconSize(QSize(kThumbnailIconSidePx, kThumbnailIconSidePx));
    thumbnails->setAcceptDrops(false);
    names.erase(std::remove_if(names.begin(), names.end(), isNoModel), names.end());
    const QString noPicture = QLatin1String(kNoPictureResource);
    for (const QString &name : qAsConst(names)) {
        const IWheelModel *model = m_wheelCtrl->model(name);
        // Names the library does not know get no thumbnail, so the count below can be smaller than
        // the list passed in.
        if (!model)
            continue;
        const QString picture = model->getPicPath();
        const QPixmap icon = picture.isEmpty()
                                 ? m_thumbnails.thumbnail(noPicture)
                                 : m_thumbnails.thumbnail(hxAppPaths::join(m_wheelCtrl->appDir(), picture), noPicture);
        // The item's text is the model name, which addSelectedModels() reads back.
        thumbnails->addItem(new QListWidgetItem(QIcon(icon), name));
    }
    ui->work_num_Listlabel->setText(tr("共 %1 个").arg(thumbnails->count()));
    setStateText(QString());
}

void QWorkMgrUI::addSelectedModels()
{
    const QList<QListWidgetItem *> selected = ui->work_models_listWidget->selectedItems();
    if (selected.isEmpty())
        return;
    const QString order = selectedWorkName();
    QStringList duplicates;
    for (const QListWidgetItem *thumbnail : selected) {
        WorkItem *work = m_store->getWork(order);
        if (!work)
            continue;
        const QString model = thumbnail->text();
        // With A stored and A and B marked, A is collected for the notice and B is appended, so
        // the work order gains no second A.
        if (work->DefectList.contains(model)) {
            duplicates << model;
            continue;
        }
        work->DefectList.append(model);
        showWorkModels(order);
        m_store->saveWorkOrders();
    }
    // Waits for the end of the loop: it clears the list widget, which deletes the items that
    // `selected` still points to. showWorkModels() inside the loop leaves those items alone.
    if (m_viewMode == SelectedModels || m_viewMode == UnselectedModels)
        showModelList(order, m_viewMode);
    if (!duplicates.isEmpty())
        showDuplicates(duplicates);
    m_changed = true;
}

void QWorkMgrUI::removeSelectedModels()
{
    QModelIndexList rows = ui->tableView_work_2->selectionModel()->selectedRows();
    // From the bottom up, so a removal does not shift the rows still to come. With rows 1 and 3
    // marked, 3 goes first and 1 stays 1; the other way round 3 would have become 2.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() > b.row(); });
    QStringList removed;
    for (const QModelIndex &row : qAsConst(rows)) {
        // Read before the removal, after which the index no longer refers to this row.
        removed << row.data().toString();
        m_modelTableModel->removeRow(row.row());
    }
    const QString order = selectedWorkName();
    if (WorkItem *work = m_store->getWork(order)) {
        for (const QString &model : qAsConst(removed))
            work->DefectList.removeAll(model);
    }
    m_store->saveWorkOrders();
    if (m_viewMode == SelectedModels || m_viewMode == UnselectedModels)
        showModelList(order, m_viewMode);
    // removeAll() above also takes duplicates of a marked model whose rows were not marked. With
    // A, B, A stored and one A marked, the store keeps just B, and this refill removes the other A
    // from the table.
    showWorkModels(order);
    m_changed = true;
}

void QWorkMgrUI::switchViewMode(ViewMode mode)
{
    showModelList(mode == AllModels ? QString() : selectedWorkName(), mode);
    m_viewMode = mode;
    setViewModeButtons(mode);
}

void QWorkMgrUI::useCurrentRow()
{
    const QString name = currentRowName();
    if (!name.isEmpty()) {
        m_store->setCurrentWork(name);
        m_store->saveWorkOrders();
        setStateText(tr("工单 %1 被设为应用").arg(name));
    }
    fillWorkTable();
    m_changed = true;
}

void QWorkMgrUI::modifyCurrentRow()
{
    m_changed = true;
    const WorkItem *work = m_store->getWork(currentRowName());
    if (!work)
        return;
    // A copy, because modifyWork() takes the name by reference and goes on using it after removing
    // the map entry that `work` points to.
    const QString oldName = work->key;
    QWorkItemDlg dialog;
    dialog.setNameList(m_store->workListRef());
    dialog.setWorkItem(work);
    if (OperatorDialogs::instance().runDialog(dialog) != QDialog::Accepted)
        return;
    m_store->modifyWork(oldName, dialog.workItem());
    m_store->saveWorkOrders();
    fillWorkTable();
}

void QWorkMgrUI::deleteCurrentRow()
{
    const QString name = currentRowName();
    IOperatorDialogs &dialogs = OperatorDialogs::instance();
    // removeWork() leaves the name in use alone, so deleting that work order would leave it naming
    // an entry that no longer exists.
    if (name == m_store->currentWork()) {
        // Only a notice: the answer changes nothing.
        dialogs.ask(nullptr, {IOperatorDialogs::MessageKind::Warning, tr("警告"),
                              tr("%1任务单正在使用不能被删除,请先切换到其他任务单,再删除该任务单？").arg(name), true,
                              tr("确定"), tr("取消")});
        return;
    }
    m_changed = true;
    if (!dialogs.ask(nullptr, {IOperatorDialogs::MessageKind::Warning, tr("警告"), tr("是否要删除 %1 模型？").arg(name),
                               true, tr("确定"), tr("取消")}))
        return;
    m_store->removeWork(name);
    m_store->saveWorkOrders();
    fillWorkTable();
}

void QWorkMgrUI::addWorkOrder()
{
    m_changed = true;
    QWorkItemDlg dialog;
    dialog.setNameList(m_store->workListRef());
    if (OperatorDialogs::instance().runDialog(dialog) != QDialog::Accepted)
        return;
    const WorkItem item = dialog.workItem();
    m_store->addWork(item.key, item);
    m_store->saveWorkOrders();
    fillWorkTable();
}

QString QWorkMgrUI::currentRowName() const
{
    const QModelIndex current = m_orderTable->currentIndex();
    return current.isValid() ? m_orderModel->index(current.row(), 1).data().toString() : QString();
}

QString QWorkMgrUI::selectedWorkName() const
{
    // Kept in the line edit rather than in the order table, so it survives the refill after a row
    // is moved.
    return ui->work_Name_lineEdit->text();
}

void QWorkMgrUI::setViewModeButtons(ViewMode mode)
{
    ui->work_showSelect_pb->setEnabled(mode != SelectedModels);
    ui->work_ShowNoSelect_pb->setEnabled(mode != UnselectedModels);
    ui->work_ShowALL_pb->setEnabled(mode != AllModels);
}

void QWorkMgrUI::showDuplicates(const QStringList &duplicates)
{
    // One name per line; kListedDuplicates bounds the text, so adding a large selection again
    // cannot make the message grow without limit.
    QString listed;
    for (int i = 0; i < duplicates.size(); ++i) {
        listed += duplicates.at(i) + QLatin1Char('\n');
        if (i >= kListedDuplicates) {
            listed += QLatin1String(".......\n");
            break;
        }
    }
    OperatorDialogs::instance().ask(nullptr, {IOperatorDialogs::MessageKind::Information, tr("提醒"),
                                              tr("以下型号为重复添加：\n%1已被忽略.").arg(listed), false, tr("确定"),
                                              QString()});
}
