// The entry points the station resolves in the core-control module.
#include "hxcorectrl.h"

#include "moduledirectory.h"
#include "moduleentries.h"

extern "C" {

// The module's instance for the application directory the module was loaded from.
void *Lib_CoreCtrl_Init(std::intptr_t reserved)
{
    Q_UNUSED(reserved)
    ICoreCtrl *instance = new hxCoreCtrl(moduleDirectory(reinterpret_cast<const void *>(&Lib_CoreCtrl_Init)));
    return instance;
}

// Resolved by the station but never called; the station deletes the instance itself.
void *Lib_CoreCtrl_Free(std::intptr_t reserved)
{
    Q_UNUSED(reserved)
    return nullptr;
}
}
