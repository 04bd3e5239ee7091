#pragma once

#include "iengine.h"
#include "itaskmanager.h"
#include "itaskroot.h"
#include "positioningtasktable.h"
#include "valvelocator.h"

#include <memory>
#include <mutex>

class hxJobWorker;

// The positioning engine module's instance: one positioning task per model, kept in
// config/tasks.json of the application directory, and runs of those tasks on a worker
// thread of its own, one at a time in the order asked. Every operation may be called
// from any thread.
class PositioningEngine : public IEngine, public ITaskRoot, public ITaskManager
{
public:
    // appDir: the application directory, whose config/tasks.json holds the tasks.
    explicit PositioningEngine(const QString &appDir);
    // Stops the worker before anything it uses goes: a run still waiting is dropped
    // without calling back, a running one calls back before the destructor returns.
    ~PositioningEngine() override;
    PositioningEngine(const PositioningEngine &) = delete;
    PositioningEngine &operator=(const PositioningEngine &) = delete;

    // Loads the tasks; false (logged) when the file exists but cannot be read.
    bool initialize() override;
    ITaskRoot *taskRoot() override;
    // Copies the picture and queues the run; the callback gets the positioning map
    // (runPositioning) once, on the worker thread. False, and no callback, for an empty
    // callback.
    bool runTask(cv::Mat image, QString task, LocateCallback callback) override;

    ITaskManager *taskManager() override;
    // A new uncalibrated task; false for an empty or existing name or a failed write.
    bool addTask(QString name) override;
    // False for an unknown name or a failed write; removing the current task selects none.
    bool removeTask(QString name) override;
    // False, with the selection unchanged, for an unknown name.
    bool selectTask(QString name) override;
    QStringList taskNames() override;
    QVariantMap taskBand(QString name) override;
    bool setTaskBand(QString name, QVariantMap band) override;

    // The selected task; empty for none.
    QString currentTask() const;

private:
    mutable std::mutex m_mutex; // guards the tasks and the selection
    PositioningTaskTable m_tasks;
    QString m_current;
    const ValveLocator m_locator{};
    std::unique_ptr<hxJobWorker> m_worker;
};
