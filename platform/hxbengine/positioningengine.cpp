#include "positioningengine.h"

#include "hxapppaths.h"
#include "hxbenginelog.h"
#include "positioningrun.h"
#include "hxjobworker.h"
#include "valvebandmap.h"

#include <utility>

namespace {

const QString kTasksFile = QStringLiteral("\\config\\tasks.json");

} // namespace

PositioningEngine::PositioningEngine(const QString &appDir)
    : m_tasks(hxAppPaths::join(appDir, kTasksFile))
    , m_worker(std::make_unique<hxJobWorker>())
{
}

PositioningEngine::~PositioningEngine()
{
    m_worker.reset();
}

bool PositioningEngine::initialize()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.load();
}

ITaskRoot *PositioningEngine::taskRoot()
{
    return this;
}

bool PositioningEngine::runTask(cv::Mat image, QString task, LocateCallback callback)
{
    if (!callback) {
        qCWarning(hxbEngineLog).noquote() << "runTask: no callback for the task" << task << "- not run";
        return false;
    }
    TaskSnapshot snapshot;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        snapshot.exists = m_tasks.contains(task);
        snapshot.band = m_tasks.band(task);
    }
    // The caller may reuse its pixels once this returns.
    m_worker->post([picture = image.clone(), task = std::move(task), snapshot, callback = std::move(callback),
                    locator = m_locator] { callback(runPositioning(picture, task, snapshot, locator)); });
    return true;
}

ITaskManager *PositioningEngine::taskManager()
{
    return this;
}

bool PositioningEngine::addTask(QString name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.add(name);
}

bool PositioningEngine::removeTask(QString name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_tasks.remove(name))
        return false;
    if (m_current == name)
        m_current.clear();
    return true;
}

bool PositioningEngine::selectTask(QString name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!name.isEmpty() && !m_tasks.contains(name)) {
        qCWarning(hxbEngineLog).noquote() << "selectTask: no task" << name << "- the selection stays";
        return false;
    }
    m_current = std::move(name);
    return true;
}

QStringList PositioningEngine::taskNames()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.names();
}

QVariantMap PositioningEngine::taskBand(QString name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const std::optional<ValveBand> band = m_tasks.band(name);
    return band ? ValveBandMap::toMap(*band) : QVariantMap();
}

bool PositioningEngine::setTaskBand(QString name, QVariantMap band)
{
    const std::optional<ValveBand> valid = ValveBandMap::fromMap(band);
    if (!valid)
        return false;
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.setBand(name, *valid);
}

QString PositioningEngine::currentTask() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}
