#pragma once

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class hxGlobalConfig;
class WheelModel;

// The parameter map the core-control module gets for every picture it recognises: the
// algorithm settings, the application directory and the addresses of the model library's
// name-to-model map ("modelMap") and of the work order's model list ("defectList"). The
// module asks on a thread of its own while the GUI thread may change the settings, so the map
// is built on the GUI thread whenever they may have changed and handed out as a copy.
class AlgParamSnapshot
{
public:
    // The map from the settings as they are now. A null address is left out, so the module
    // recognises against no models (before start-up has made them).
    static QVariantMap build(hxGlobalConfig &config, const QString &appDir,
                             const QMap<QString, WheelModel *> *models, const QStringList *workModels);

    // Replaces the map handed out. GUI thread.
    void update(const QVariantMap &map);
    // The map last given; empty before the first. Any thread.
    QVariantMap current() const;

private:
    mutable QMutex m_lock;
    QVariantMap m_map;
};
