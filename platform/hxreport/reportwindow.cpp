/*
 * Connects the filters, the three result tables and the export. start() opens the database and
 * runs the first query; from then on onQuery() reads the filters once, fills each table's model
 * through fillTable(), and refreshes the model list and the status line. Export works on the rows
 * already held by the models, without querying again. The Table enum serves as index for models,
 * views and tabs alike, so their orders must agree.
 */
#include "reportwindow.h"

#include "csvexport.h"
#include "reportconstants.h"
#include "reportdialogs.h"
#include "reporttablemodel.h"
#include "ui_reportwindow.h"

#include <QDate>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QTime>

ReportWindow::ReportWindow(const QString &databasePath, std::unique_ptr<IReportDialogs> dialogs, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_ReportWindow>())
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<ReportDialogs>())
    , m_databasePath(databasePath)
{
    // The widgets must exist before the set-up calls use them. The signals are connected last, so
    // set-up triggers none of the slots.
    ui->setupUi(this);
    setUpFilters();
    setUpTables();
    connect(ui->queryButton, &QPushButton::clicked, this, &ReportWindow::onQuery);
    connect(ui->exportButton, &QPushButton::clicked, this, &ReportWindow::onExport);
    connect(ui->tabs, &QTabWidget::currentChanged, this, &ReportWindow::onTabChanged);
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::setUpFilters()
{
    const QDate today = QDate::currentDate();
    ui->fromEdit->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    ui->toEdit->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    // The entry's data, not its text, is what the query uses: an empty string selects every model
    // whatever the translated label says.
    ui->modelBox->addItem(allModelsText(), QString());
    // Both buttons stay off until start() has opened the database.
    ui->queryButton->setEnabled(false);
    ui->exportButton->setEnabled(false);
}

void ReportWindow::setUpTables()
{
    // Listed in the order of the Table enum, because the index t also selects the model.
    const std::array<QTableView *, TableCount> views{ui->recognitionView, ui->positioningView, ui->logView};
    for (int t = 0; t < TableCount; ++t) {
        m_models[t] = new ReportTableModel(this);
        QTableView *view = views[t];
        view->setModel(m_models[t]);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setAlternatingRowColors(true);
        view->horizontalHeader()->setStretchLastSection(true);
    }
    const QSize thumbnail(ReportConstants::kThumbnailSide, ReportConstants::kThumbnailSide);
    ui->recognitionView->setIconSize(thumbnail);
    // The extra 4 pixels leave a margin round the picture: 64 + 4 gives rows 68 pixels high.
    ui->recognitionView->verticalHeader()->setDefaultSectionSize(ReportConstants::kThumbnailSide + 4);
}

bool ReportWindow::start()
{
    QString error;
    if (!m_database.open(m_databasePath, &error)) {
        ui->statusLabel->setText(error);
        m_dialogs->showWarning(this, error);
        return false;
    }
    ui->queryButton->setEnabled(true);
    ui->exportButton->setEnabled(true);
    onQuery();
    return true;
}

ReportQuery ReportWindow::currentQuery() const
{
    ReportQuery query;
    query.from = ui->fromEdit->dateTime();
    query.to = ui->toEdit->dateTime();
    query.model = ui->modelBox->currentData().toString();
    return query;
}

const ReportTableModel *ReportWindow::tableModel(Table table) const
{
    return m_models[table];
}

void ReportWindow::onQuery()
{
    const ReportQuery query = currentQuery();
    // Equal times are allowed, as both ends belong to the range. A reversed range returns here and
    // leaves the earlier rows on screen.
    if (query.from > query.to) {
        m_dialogs->showWarning(this, tr("开始时间晚于结束时间"));
        return;
    }
    QStringList errors;
    // Each table is queried even if another failed, and the reasons are gathered into a single
    // warning.
    for (int t = 0; t < TableCount; ++t) {
        QString error;
        if (!fillTable(static_cast<Table>(t), query, &error))
            errors << error;
    }
    refreshModelList();
    showRowCounts();
    if (!errors.isEmpty())
        m_dialogs->showWarning(this, errors.join(QLatin1Char('\n')));
}

// The result tells whether the query ran, not whether it matched anything: zero rows still give
// true. After a failure the model is set as well, with titles but no rows, so old rows never pass
// for the new result.
bool ReportWindow::fillTable(Table table, const ReportQuery &query, QString *error)
{
    ReportTable rows;
    bool found = false;
    switch (table) {
    case Recognitions:
        found = m_database.recognitions(query, &rows, error);
        break;
    case Positionings:
        found = m_database.positionings(query, &rows, error);
        break;
    default:
        found = m_database.logs(query, &rows, error);
        break;
    }
    m_models[table]->setTable(std::move(rows));
    return found;
}

void ReportWindow::refreshModelList()
{
    // Remembered before clear() drops the selection, then looked up again by data. A model that is
    // no longer listed falls back to entry 0, every model.
    const QString chosen = ui->modelBox->currentData().toString();
    ui->modelBox->clear();
    ui->modelBox->addItem(allModelsText(), QString());
    for (const QString &name : m_database.modelNames())
        ui->modelBox->addItem(name, name);
    const int index = ui->modelBox->findData(chosen);
    ui->modelBox->setCurrentIndex(index < 0 ? 0 : index);
}

// Joins the three counts into one line. The note about the row limit appears if at least one table
// was cut, without saying which.
void ReportWindow::showRowCounts()
{
    QStringList counts;
    bool truncated = false;
    for (int t = 0; t < TableCount; ++t) {
        const ReportTable &table = m_models[t]->table();
        counts << tr("%1 %2 行").arg(tableTitle(static_cast<Table>(t))).arg(table.rows.size());
        truncated = truncated || table.truncated;
    }
    QString text = counts.join(QLatin1String(", "));
    if (truncated)
        text += tr(" (只显示最新的 %1 行, 请缩小时间范围)").arg(ReportConstants::kMaxRows);
    ui->statusLabel->setText(text);
}

void ReportWindow::onExport()
{
    // The tab index is taken as a Table value, so the tabs in the form must keep the enum's order.
    const auto table = static_cast<Table>(ui->tabs->currentIndex());
    // These are the rows last queried; filters changed since then have no effect on the file.
    const ReportTable &rows = m_models[table]->table();
    if (rows.rows.isEmpty()) {
        m_dialogs->showWarning(this, tr("没有可导出的数据"));
        return;
    }
    const QString suggested = QDir::home().filePath(
        QStringLiteral("%1_%2.csv").arg(tableTitle(table), QDateTime::currentDateTime().toString("yyyyMMdd_hhmmss")));
    const QString path = m_dialogs->saveFileName(this, tr("导出CSV"), suggested, tr("CSV 文件 (*.csv)"));
    // An empty path means the operator cancelled, so nothing is written and no message is shown.
    if (path.isEmpty())
        return;
    QString error;
    if (!writeCsvFile(path, rows, &error)) {
        m_dialogs->showWarning(this, tr("导出失败: %1").arg(error));
        return;
    }
    ui->statusLabel->setText(tr("已导出 %1 行到 %2").arg(rows.rows.size()).arg(QDir::toNativeSeparators(path)));
}

void ReportWindow::onTabChanged(int index)
{
    // This only greys the box out. Its choice is kept, and a query started from the log tab still
    // applies it to the other two tables.
    ui->modelBox->setEnabled(index != Logs);
}

QString ReportWindow::allModelsText()
{
    return tr("全部");
}

QString ReportWindow::tableTitle(Table table) const
{
    // Taken from the tab itself, so the status line and the suggested file name use the label the
    // operator sees.
    return ui->tabs->tabText(table);
}

void ReportWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
