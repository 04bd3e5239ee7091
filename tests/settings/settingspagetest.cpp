/*
 * Writes settings to the application directory's file, reads them back as raw JSON and fetches the
 * last operator message.
 */
#include "settingspagetest.h"

#include <QJsonDocument>

void SettingsFileTest::loadSettings(const QJsonObject &settings)
{
    appDir.writeFile(QStringLiteral("user/selfdefine.json"), QJsonDocument(settings).toJson());
    // The file must be written first, because the configuration takes its values from it.
    config()->readConfig(appDir.path());
}

QJsonObject SettingsFileTest::storedSettings() const
{
    return QJsonDocument::fromJson(appDir.readFile(QStringLiteral("user/selfdefine.json"))).object();
}

QString SettingsFileTest::lastMessage() const
{
    const QStringList &messages = dialogs.script().messages;
    return messages.isEmpty() ? QString() : messages.last();
}
