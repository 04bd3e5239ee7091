// The entry points of the positioning engine module libhxbengine.so.
#include "hxbenginelog.h"
#include "moduledirectory.h"
#include "moduleentries.h"
#include "positioningengine.h"

extern "C" {

// A new engine whose application directory is the folder this module was loaded from.
void *Lib_Engine_Init(std::intptr_t /*reserved*/)
{
    const QString appDir = moduleDirectory(reinterpret_cast<const void *>(&Lib_Engine_Init));
    if (appDir.isEmpty()) {
        qCWarning(hxbEngineLog) << "Lib_Engine_Init: cannot tell the folder the module was loaded from";
        return nullptr;
    }
    IEngine *engine = new PositioningEngine(appDir);
    return engine;
}

// Resolved by the station and never called; the station deletes the engine itself.
void *Lib_Engine_Free(std::intptr_t /*reserved*/)
{
    return nullptr;
}
}
