#include "settingspagetest.h"

#include <QJsonDocument>

void SettingsPageTest::loadSettings(const QJsonObject &settings)
{
    appDir.writeFile(QStringLiteral("user/selfdefine.json"), QJsonDocument(settings).toJson());
    config()->readConfig(appDir.path());
}

QJsonObject SettingsPageTest::storedSettings() const
{
    return QJsonDocument::fromJson(appDir.readFile(QStringLiteral("user/selfdefine.json"))).object();
}

QString SettingsPageTest::lastMessage() const
{
    const QStringList &messages = dialogs.script().messages;
    return messages.isEmpty() ? QString() : messages.last();
}
