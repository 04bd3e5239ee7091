#pragma once

#include "workitem.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class IWheelCtrl;

// The store of the work orders: every work order under its name, the order in which the
// operator lists them and the name of the one in use, loaded from and saved to
// "user/WorkManager.json" as one JSON object. GUI thread only.
//
// The file: {"DefectUse": name in use, "lists": [names in order],
// "items": {name: {"key", "use", "DefectList", "about"}}}, indented UTF-8 text, written all or
// nothing. Only moveWork saves by itself; the window saves after each other change.
class QWorkMgrCtrl : public QObject
{
    Q_OBJECT

public:
    // An empty store with nothing in use. `wheelCtrl` (not owned) gives the trained model
    // names at load and takes the log row of a damaged file.
    explicit QWorkMgrCtrl(IWheelCtrl *wheelCtrl, QObject *parent = nullptr);

    // Reads the file into the store, keeping in each work order only the models marked for
    // training. A missing or unreadable file gives an empty store (logged). A file that does
    // not hold a JSON object (it does not parse, or holds an array or a single value) is renamed
    // "<file>.bad-yyyyMMddhhmmss" and reported with a warning, a system log row and
    // damageNotice(), so the next save cannot overwrite it; the store then starts empty.
    void loadWorkOrders();
    // The operator's notice of the damaged file the last load found (what it did with it);
    // empty when the file was sound or missing.
    QString damageNotice() const;
    // Writes the whole store to the file; false (logged) when that fails, or while a damaged
    // file could not be kept aside. The store in memory keeps its changes either way.
    bool saveWorkOrders();

    // The path of the work-order file.
    QString filePath() const;

    // A copy of the order list; an empty order list is first filled with the names of all
    // work orders in ascending order (the next save writes it).
    QStringList workList();
    // The store's own order list, not a copy: the work-order dialog's duplicate test reads it.
    const QStringList *workListRef() const;
    // Moves the name at `from` (a valid index) to the drop position `to`, counted before the
    // name is taken out (0 to the list's length; the name ends at to - 1 when from < to), then
    // saves. A `to` beyond the length changes and saves nothing.
    void moveWork(int from, int to);

    // Appends `name` to the order list unless it is listed already (then false, nothing
    // changes). Stores `item` under it and returns true when no work order has that name;
    // otherwise the existing one stays and the result is false (the name stays appended).
    bool addWork(const QString &name, const WorkItem &item);
    // Removes every `name` from the order list and the work order of that name; false when
    // there was no such work order. The name in use is not touched.
    bool removeWork(const QString &name);
    // Replaces the work order `oldName`, which must be listed and stored (else false, nothing
    // changes), by `item`. With a new name (item.key) the listed entries, the map key and the
    // name in use follow the rename; a work order already stored under the new name is
    // replaced. True.
    bool modifyWork(const QString &oldName, const WorkItem &item);
    // Removes every occurrence of `model` from every work order's model list; true.
    bool removeDefect(const QString &model);
    // The stored work order of that name, changeable through the pointer; null when there is
    // none. Valid until that work order is removed or replaced.
    WorkItem *getWork(const QString &name);

    // The name of the work order in use; empty when none is set.
    QString currentWork() const;
    // Sets the name in use, whether or not such a work order exists; not saved.
    void setCurrentWork(const QString &name);
    // The models of the work order in use; with none set, those of the first work order by
    // name. Empty when that work order does not exist.
    QStringList currentModels() const;

signals:
    // Declared for the pages that listen to the store; the store does not emit it.
    void sgValueMap(QVariantMap values);

private:
    // Reads the object of the file at `path` into `out`. False, leaving `out` as it was,
    // when the file cannot be opened or is damaged (then it is kept aside).
    bool readJsonFile(const QString &path, QJsonObject &out);
    // Writes `object` to `path`, all or nothing; false when that fails (logged).
    bool writeJsonFile(const QString &path, const QJsonObject &object);
    // Renames the damaged file at `path` and reports it with `damage`, what is wrong with it.
    void keepDamagedFileAside(const QString &path, const QString &damage);

    QMap<QString, WorkItem> m_works;
    QStringList m_order;
    QString m_appDir;
    QString m_inUse;
    IWheelCtrl *m_wheelCtrl;
    // A damaged file that could not be renamed is never saved over.
    bool m_damagedFileInPlace = false;
    QString m_damageNotice;
};
