#pragma once

#include "hxglobalconfig.h"
#include "scriptedoperatordialogs.h"
#include "tempappdir.h"
#include "widgettestkit.h"

#include <QJsonObject>
#include <QString>

// Fixture of the settings pages' tests: a temporary application directory whose settings file
// the test writes and reads back, the settings singleton loaded from it, and scripted operator
// dialogs. Fails on Qt's complaints about connections, layouts and painting.
class SettingsPageTest : public WidgetTest
{
protected:
    static hxGlobalConfig *config() { return hxsingleton<hxGlobalConfig>::instance(); }

    // Writes `settings` as "user/selfdefine.json" and loads it into the singleton.
    void loadSettings(const QJsonObject &settings);
    // The settings file as it is now; empty when it is missing or no JSON object.
    QJsonObject storedSettings() const;
    // The last message shown through the operator dialogs; empty when there was none.
    QString lastMessage() const;

    QtMessageGuard guard{{QStringLiteral("QObject::"), QStringLiteral("QLayout"), QStringLiteral("QPainter"),
                          QStringLiteral("QWidget::")}};
    TempAppDir appDir;
    ScopedOperatorDialogs dialogs;
};
