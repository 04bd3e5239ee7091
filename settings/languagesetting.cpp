#include "languagesetting.h"

#include "hxapppaths.h"
#include "settingsconstants.h"

#include <QSettings>

namespace LanguageSetting {

QString filePath()
{
    return hxAppPaths::path(QLatin1String(hxSettings::kLanguageFile));
}

QString read()
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(QLatin1String(hxSettings::kLanguageKey), QLatin1String(hxSettings::kChineseLanguage))
        .toString();
}

bool write(const QString &language, QString *settingsFile)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(hxSettings::kLanguageKey), language);
    settings.sync();
    if (settingsFile)
        *settingsFile = settings.fileName();
    return settings.status() == QSettings::NoError;
}

} // namespace LanguageSetting
