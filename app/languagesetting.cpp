/*
 * Keeps the chosen interface language in an INI file, with a fresh QSettings object for each read
 * and write.
 */
#include "languagesetting.h"

#include "hxapplog.h"
#include "hxapppaths.h"

#include <QSettings>

namespace {

const char kFileName[] = "plendrist.ini";
const char kLanguageKey[] = "language";

} // namespace

namespace LanguageSetting {

QString filePath()
{
    return hxAppPaths::path(QLatin1String(kFileName));
}

QString read()
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    // The default stands in for a missing key only; a language stored as empty text comes back
    // empty.
    return settings.value(QLatin1String(kLanguageKey), QLatin1String(kDefaultLanguage)).toString();
}

bool write(const QString &language)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kLanguageKey), language);
    // Forces the write now, so that status() below reports whether the file could be written.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    qCWarning(hxAppLog).noquote() << "the interface language cannot be stored in" << filePath();
    return false;
}

} // namespace LanguageSetting
