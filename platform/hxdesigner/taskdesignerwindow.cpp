/*
 * Calibrates a task by a click in a picture and tries it out at once. The click needs a selected
 * task and an engine with a task manager; the valve band found there is stored with the task, the
 * table is read again, and the engine runs the task on the same picture. The engine's answer
 * returns to the GUI thread through the event loop before it touches a widget.
 */
#include "taskdesignerwindow.h"
#include "ui_taskdesignerwindow.h"

#include "hxapppaths.h"
#include "hxmatimage.h"
#include "iengine.h"
#include "ioperatordialogs.h"
#include "itaskmanager.h"
#include "itaskroot.h"
#include "operatordialogs.h"
#include "valvebandmap.h"
#include "valvelocator.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTableWidgetItem>

namespace {

enum TaskColumn { kNameColumn = 0, kStateColumn = 1 };

} // namespace

TaskDesignerWindow::TaskDesignerWindow(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TaskDesignerWindow>())
{
    m_ui->setupUi(this);
    setUpTaskTable();
    setUpPicture();
}

// Defined here, where the Ui class is complete, as the unique_ptr needs that to delete it.
TaskDesignerWindow::~TaskDesignerWindow() = default;

void TaskDesignerWindow::setUpTaskTable()
{
    m_ui->taskTable->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    m_ui->taskTable->horizontalHeader()->setSectionResizeMode(kStateColumn, QHeaderView::ResizeToContents);
}

void TaskDesignerWindow::setUpPicture()
{
    connect(m_ui->openPictureButton, &QPushButton::clicked, this, &TaskDesignerWindow::onOpenPicture);
    connect(m_ui->pictureView, &AwesomeImgViewer::pixelClicked, this, &TaskDesignerWindow::onPixelClicked);
}

void TaskDesignerWindow::setEngine(IEngine *engine)
{
    m_engine = engine;
    refreshTasks();
}

ITaskManager *TaskDesignerWindow::taskManager() const
{
    ITaskRoot *root = m_engine ? m_engine->taskRoot() : nullptr;
    return root ? root->taskManager() : nullptr;
}

void TaskDesignerWindow::refreshTasks()
{
    // Read before the table is cleared, because clearing deletes the items that hold the
    // selection. It is restored by name, since the row may have changed.
    const QString selected = selectedTask();
    ITaskManager *tasks = taskManager();
    const QStringList names = tasks ? tasks->taskNames() : QStringList();
    QTableWidget *table = m_ui->taskTable;
    table->clearContents();
    table->setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row) {
        // An empty band map means not calibrated. `tasks` is not null inside the loop: without a
        // manager there are no names.
        const bool calibrated = !tasks->taskBand(names[row]).isEmpty();
        table->setItem(row, kNameColumn, new QTableWidgetItem(names[row]));
        table->setItem(row, kStateColumn, new QTableWidgetItem(calibrated ? tr("已标定") : tr("未标定")));
        if (names[row] == selected)
            table->selectRow(row);
    }
    if (!tasks)
        showStatus(tr("没有定位引擎"));
}

QString TaskDesignerWindow::selectedTask() const
{
    const QList<QTableWidgetItem *> items = m_ui->taskTable->selectedItems();
    // A selected row can yield an item for both columns, so the name is picked by its column.
    for (const QTableWidgetItem *item : items) {
        if (item->column() == kNameColumn)
            return item->text();
    }
    return QString();
}

void TaskDesignerWindow::onOpenPicture()
{
    const QString file = OperatorDialogs::instance().openFileName(this, tr("选择图片"), hxAppPaths::appDir(),
                                                                  tr("图片 (*.png *.jpg *.jpeg *.bmp)"));
    if (file.isEmpty())
        return;
    const QImage image(file);
    if (image.isNull()) {
        showStatus(tr("无法读取图片 %1").arg(file));
        return;
    }
    // The locator and the engine work on m_picture and the view shows the image. Both are set
    // together, after the checks, so a cancelled or failed opening keeps the previous pair.
    m_picture = hxMatImage::toMat(image);
    m_ui->pictureView->setImg(image);
    showStatus(tr("点击气门孔, 标定所选任务"));
}

void TaskDesignerWindow::onPixelClicked(QPoint pixel)
{
    const QString task = selectedTask();
    ITaskManager *tasks = taskManager();
    if (task.isEmpty() || !tasks) {
        showStatus(tr("请先在列表中选择一个任务"));
        return;
    }
    const std::optional<ValveBand> band = ValveLocator().bandAt(m_picture, cv::Point2d(pixel.x(), pixel.y()));
    if (!band) {
        showStatus(tr("点击处没有找到气门孔, 请点击气门孔的中间"));
        return;
    }
    // Stored before the refresh below, which reads the band back to show the new state, and before
    // the run, which names the task only.
    if (!tasks->setTaskBand(task, ValveBandMap::toMap(*band))) {
        showStatus(tr("任务 %1 的标定没有保存").arg(task));
        return;
    }
    refreshTasks();
    emit taskCalibrated(task);
    runCalibratedTask(task);
}

void TaskDesignerWindow::runCalibratedTask(const QString &task)
{
    showStatus(tr("任务 %1 已标定, 正在定位").arg(task));
    // The engine calls back on its own thread; the result is shown on this one, and only
    // while the window still exists.
    const QPointer<TaskDesignerWindow> window(this);
    // m_engine is used unchecked because onPixelClicked comes here only after obtaining a task
    // manager, which takes an engine.
    m_engine->runTask(m_picture, task, [window](QVariantMap map) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, map] {
                if (window)
                    window->showRun(map);
            },
            Qt::QueuedConnection);
    });
}

void TaskDesignerWindow::showRun(const QVariantMap &map)
{
    const QVariantMap result = map.value(QStringLiteral("AlgoResult")).toMap();
    const QImage marked = result.value(QStringLiteral("image")).value<QImage>();
    // Only the view gets the marked picture. m_picture stays as opened, so the next click is
    // searched in pixels without marks.
    if (!marked.isNull())
        m_ui->pictureView->setImg(marked);
    // A missing angle becomes 365 and so falls into the failure branch, as does NaN, which
    // compares false. An angle of 12.5 is shown as 12.50; an empty result reports error 16.
    const double angle = result.value(QStringLiteral("angle"), 365.0).toDouble();
    if (angle < 361.0)
        showStatus(tr("定位成功: 角度 %1°, 得分 %2")
                       .arg(angle, 0, 'f', 2)
                       .arg(result.value(QStringLiteral("score")).toDouble(), 0, 'f', 2));
    else
        showStatus(tr("找不到气门芯 (错误码 %1)").arg(result.value(QStringLiteral("error"), 16).toInt()));
}

void TaskDesignerWindow::showStatus(const QString &text)
{
    m_ui->statusLabel->setText(text);
}
