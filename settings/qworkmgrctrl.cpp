/*
 * Holds work orders in a map keyed by name, beside a separate list that carries their display
 * order and the name of the one in use, and converts all three to and from one JSON object. The
 * map and the list are tied together only by the name, so adding, renaming and deleting have to
 * touch both. Loading drops the models that the wheel control does not report as trained. A
 * damaged file met while loading decides whether later saves are allowed.
 */
#include "qworkmgrctrl.h"

#include "hxsettingslog.h"
#include "settingsconstants.h"

#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxjsonfile.h"
#include "iwheelctrl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonValue>

namespace {

using namespace hxSettings;

QJsonArray toJsonArray(const QStringList &names)
{
    QJsonArray array;
    for (const QString &name : names)
        array.append(name);
    return array;
}

QJsonObject toJson(const WorkItem &item)
{
    QJsonObject object;
    object.insert(QLatin1String(kKeyName), item.key);
    object.insert(QLatin1String(kKeyUse), item.use);
    object.insert(QLatin1String(kKeyModels), toJsonArray(item.DefectList));
    object.insert(QLatin1String(kKeyRemark), item.about);
    return object;
}

// A work order as stored; its models keep only the names in `trained`, duplicates included.
WorkItem workItemFromJson(const QJsonValue &value, const QStringList &trained)
{
    const QJsonObject object = value.toObject();
    WorkItem item;
    item.key = object.value(QLatin1String(kKeyName)).toString();
    for (const QJsonValue model : object.value(QLatin1String(kKeyModels)).toArray()) {
        const QString name = model.toString();
        // With "A" and "B" stored and only "A" trained, the list becomes just "A"; the kept names
        // stay in the order of the file.
        if (trained.contains(name))
            item.DefectList.append(name);
    }
    item.about = object.value(QLatin1String(kKeyRemark)).toString();
    item.use = object.value(QLatin1String(kKeyUse)).toBool(true);
    return item;
}

} // namespace

QWorkMgrCtrl::QWorkMgrCtrl(IWheelCtrl *wheelCtrl, QObject *parent)
    : QObject(parent)
    , m_appDir(hxAppPaths::appDir())
    , m_wheelCtrl(wheelCtrl)
{
}

QString QWorkMgrCtrl::filePath() const
{
    return hxAppPaths::join(m_appDir, QLatin1String(kWorkOrderFile));
}

void QWorkMgrCtrl::loadWorkOrders()
{
    const QStringList trained = m_wheelCtrl ? m_wheelCtrl->trainedModelNames() : QStringList();
    QJsonObject object;
    // The result needs no test: on failure `object` stays empty, and the lookups below then yield
    // an empty name, list and item set.
    readJsonFile(filePath(), object);

    m_inUse = object.value(QLatin1String(kKeyInUse)).toString();
    const QJsonArray order = object.value(QLatin1String(kKeyOrder)).toArray();
    // An absent or empty list leaves m_order alone; workList() fills it from the map's keys if it
    // is still empty.
    if (!order.isEmpty()) {
        m_order.clear();
        for (const QJsonValue name : order)
            m_order.append(name.toString());
    }
    const QJsonObject items = object.value(QLatin1String(kKeyItems)).toObject();
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        m_works.insert(it.key(), workItemFromJson(it.value(), trained));
}

bool QWorkMgrCtrl::saveWorkOrders()
{
    if (m_damagedFileInPlace) {
        qCWarning(hxSettingsLog).noquote() << "QWorkMgrCtrl: not saved, the damaged" << filePath()
                                           << "could not be kept aside";
        return false;
    }
    QJsonObject items;
    for (auto it = m_works.constBegin(); it != m_works.constEnd(); ++it)
        items.insert(it.key(), toJson(it.value()));
    QJsonObject object;
    // A QJsonObject sorts its keys instead of keeping insertion order, so the operator's order
    // needs this array of its own.
    object.insert(QLatin1String(kKeyOrder), toJsonArray(m_order));
    object.insert(QLatin1String(kKeyItems), items);
    object.insert(QLatin1String(kKeyInUse), m_inUse);
    return writeJsonFile(filePath(), object);
}

QStringList QWorkMgrCtrl::workList()
{
    if (m_order.isEmpty())
        m_order = m_works.keys();
    return m_order;
}

const QStringList *QWorkMgrCtrl::workListRef() const
{
    return &m_order;
}

void QWorkMgrCtrl::moveWork(int from, int to)
{
    if (to > m_order.size() || to < 0 || from < 0 || from >= m_order.size())
        return;
    const QString name = m_order.takeAt(from);
    // Taking the name out shifts the later positions down by one. With A, B, C, D, moving 0 to 2
    // leaves B, C, D and inserts at 1, giving B, A, C, D; moving 3 to 1 inserts at 1 and gives A,
    // D, B, C.
    m_order.insert(from < to ? to - 1 : to, name);
    saveWorkOrders();
}

bool QWorkMgrCtrl::addWork(const QString &name, const WorkItem &item)
{
    if (m_order.contains(name))
        return false;
    m_order.append(name);
    if (m_works.contains(name))
        return false;
    m_works.insert(name, item);
    return true;
}

bool QWorkMgrCtrl::removeWork(const QString &name)
{
    m_order.removeAll(name);
    return m_works.remove(name) > 0;
}

bool QWorkMgrCtrl::modifyWork(const QString &oldName, const WorkItem &item)
{
    if (!m_order.contains(oldName) || !m_works.contains(oldName))
        return false;
    if (item.key != oldName) {
        // The entry is renamed where it stands, so the work order keeps its place: A, B with A
        // renamed to C becomes C, B.
        for (QString &listed : m_order) {
            if (listed == oldName)
                listed = item.key;
        }
        m_works.remove(oldName);
        if (m_inUse == oldName)
            m_inUse = item.key;
    }
    m_works.insert(item.key, item);
    return true;
}

bool QWorkMgrCtrl::removeDefect(const QString &model)
{
    for (WorkItem &item : m_works)
        item.DefectList.removeAll(model);
    return true;
}

WorkItem *QWorkMgrCtrl::getWork(const QString &name)
{
    const auto found = m_works.find(name);
    return found == m_works.end() ? nullptr : &found.value();
}

QString QWorkMgrCtrl::currentWork() const
{
    return m_inUse;
}

void QWorkMgrCtrl::setCurrentWork(const QString &name)
{
    m_inUse = name;
}

QStringList QWorkMgrCtrl::currentModels() const
{
    // first() must not be called on an empty map, hence the inner test; value() below needs none,
    // as it returns a default WorkItem for an unknown name.
    if (m_inUse.isEmpty())
        return m_works.isEmpty() ? QStringList() : m_works.first().DefectList;
    return m_works.value(m_inUse).DefectList;
}

bool QWorkMgrCtrl::readJsonFile(const QString &path, QJsonObject &out)
{
    // Opening is only a probe. The temporary QFile closes at the end of the condition, so it no
    // longer holds the file when that is renamed or read below.
    if (!QFile(path).open(QIODevice::ReadOnly)) {
        qCWarning(hxSettingsLog).noquote() << "Couldn't open save file." << path;
        return false;
    }
    QString damage;
    if (isDamagedJsonFile(path, &damage)) {
        keepDamagedFileAside(path, damage);
        return false;
    }
    out = readTextJsonFile(path);
    return true;
}

bool QWorkMgrCtrl::writeJsonFile(const QString &path, const QJsonObject &object)
{
    // The leading :: selects the global function; without it the call would resolve to this member
    // and recurse without end.
    if (!::writeJsonFile(path, object)) {
        qCWarning(hxSettingsLog).noquote() << "Coundn't open save file." << path;
        return false;
    }
    return true;
}

void QWorkMgrCtrl::keepDamagedFileAside(const QString &path, const QString &damage)
{
    const QString aside = damagedFileAsideName(path);
    m_damagedFileInPlace = !renameFile(path, aside);
    m_damageNotice = m_damagedFileInPlace ? tr("工单文件 %1 已损坏且无法改名，工单不会被保存").arg(path)
                                          : tr("工单文件 %1 已损坏，已改名为 %2").arg(path, aside);
    qCWarning(hxSettingsLog).noquote() << "QWorkMgrCtrl:" << path << "is damaged (" + damage + ");"
                                       << (m_damagedFileInPlace ? "it could not be renamed, saving is off"
                                                                : "kept aside as " + aside);
    if (m_wheelCtrl)
        m_wheelCtrl->addLog(m_damageNotice, kSystemLogType);
}

QString QWorkMgrCtrl::damageNotice() const
{
    return m_damageNotice;
}
