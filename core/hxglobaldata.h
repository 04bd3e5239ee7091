#pragma once

#include "hxsingleton.h"

#include <QObject>
#include <QString>

// The logged-in user, as the user-login module last reported it.
// Written on the GUI thread only; reached through hxsingleton<hxGlobalData>::instance().
class hxGlobalData : public QObject, public hxsingleton<hxGlobalData>
{
    Q_OBJECT

public:
    explicit hxGlobalData(QObject *parent = nullptr);

    int userLevel = 0;
    QString userName = QLatin1String(""); // empty, not null
};
