/*
 * Looks up one number in an INI file below the application's path, through a new read-only
 * settings object per call.
 */
#include "systemfile.h"

#include "hxapppaths.h"
#include "modeluiconstants.h"

#include <QSettings>

int hxSystemFile::minPictureCount()
{
    const QSettings file(hxAppPaths::path(QString::fromLatin1(hxModelUi::kSystemFile)), QSettings::IniFormat);
    return file.value(QString::fromLatin1(hxModelUi::kMinPictureCountKey), hxModelUi::kDefaultMinPictureCount)
        .toInt();
}
