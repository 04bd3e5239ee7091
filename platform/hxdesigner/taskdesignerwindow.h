#pragma once

#include <opencv2/core.hpp>

#include <QVariantMap>
#include <QWidget>

#include <memory>

class IEngine;
class ITaskManager;

namespace Ui {
class TaskDesignerWindow;
}

// The task designer's window: the engine's positioning tasks with their calibration
// state, and a picture on which the operator's click on the valve hole calibrates the
// selected task. After each calibration the engine positions the picture with the new
// band and the window shows where it found the valve. GUI thread only.
class TaskDesignerWindow : public QWidget
{
    Q_OBJECT

public:
    // The picture file is asked for through the process's operator dialogs.
    explicit TaskDesignerWindow(QWidget *parent = nullptr);
    ~TaskDesignerWindow() override;

    // The engine whose tasks the window edits; null for none (the list is then empty).
    void setEngine(IEngine *engine);
    // Reads the tasks and their calibration again; the selected task stays selected.
    void refreshTasks();
    // The task selected in the list; empty for none.
    QString selectedTask() const;

signals:
    // A task was calibrated (its band was stored).
    void taskCalibrated(const QString &task);

private slots:
    void onOpenPicture();
    void onPixelClicked(QPoint pixel);

private:
    void setUpTaskTable();
    void setUpPicture();
    void runCalibratedTask(const QString &task);
    void showRun(const QVariantMap &map);
    ITaskManager *taskManager() const;
    void showStatus(const QString &text);

    std::unique_ptr<Ui::TaskDesignerWindow> m_ui;
    IEngine *m_engine = nullptr;
    cv::Mat m_picture; // the picture shown, as it was read
};
