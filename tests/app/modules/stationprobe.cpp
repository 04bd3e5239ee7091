// A module that links the station library, as the stand-ins that need engine code do:
// it reports what it sees of the station and where it was loaded from.
#include "hxapppaths.h"
#include "moduledirectory.h"

#include <QString>

extern "C" {

// The application directory as the station library the module linked reports it.
void StationProbe_appDir(QString *out)
{
    *out = hxAppPaths::appDir();
}

// The folder the module was loaded from.
void StationProbe_moduleDir(QString *out)
{
    *out = moduleDirectory(reinterpret_cast<const void *>(&StationProbe_moduleDir));
}
}
