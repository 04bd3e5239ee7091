#include "languagesetting.h"

#include "hxapppaths.h"
#include "hxsettingslog.h"
#include "settingsconstants.h"

#include <QSettings>

namespace LanguageSetting {

QString filePath()
{
    return hxAppPaths::path(QLatin1String(hxSettings::kLanguageFile));
}

bool isLanguageName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString read()
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    const QString chinese = QLatin1String(hxSettings::kChineseLanguage);
    const QString stored = settings.value(QLatin1String(hxSettings::kLanguageKey), chinese).toString();
    if (isLanguageName(stored))
        return stored;
    // The name becomes a folder below "language": anything else could lead out of it.
    qCWarning(hxSettingsLog).noquote() << "the interface language" << stored << "in" << settings.fileName()
                                       << "is no language folder name; using" << chinese;
    return chinese;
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
