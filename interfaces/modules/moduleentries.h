#pragma once

#include <cstdint>

class IUserCtrl;

// The files and entry points of the sibling modules. On this platform a module `name` is
// the file "lib<name>.so" in the application directory; the station loads it from there
// by absolute path and resolves these symbols (C linkage).
namespace ModuleEntries {

constexpr char kCoreCtrlModule[] = "hxCoreCtrl";
constexpr char kCoreCtrlInit[] = "Lib_CoreCtrl_Init";
constexpr char kCoreCtrlFree[] = "Lib_CoreCtrl_Free";

constexpr char kEngineModule[] = "hxbengine";
constexpr char kEngineInit[] = "Lib_Engine_Init";
constexpr char kEngineFree[] = "Lib_Engine_Free";

constexpr char kDesignerModule[] = "hxdesigner";
constexpr char kDesignerInit[] = "Lib_Designer_Init";
constexpr char kDesignerFree[] = "Lib_Designer_Free";

constexpr char kUserModule[] = "QUserInfo";
constexpr char kUserFactory[] = "UserCtrlCreate";

// The shape of an init and a free entry. The station calls the init entry once with 0 and
// takes the result as the module's interface pointer (ICoreCtrl*, IEngine* or IDesigner*,
// converted to void* without any other cast), null on failure. The free entries are
// resolved but never called.
using ModuleEntry = void *(*)(std::intptr_t);
// The user-login module's factory: a new object owned by the caller, null on failure.
using UserFactory = IUserCtrl *(*)();

} // namespace ModuleEntries

// What each module defines; declared here so a module's definitions are checked against
// the shapes above.
extern "C" {
void *Lib_CoreCtrl_Init(std::intptr_t reserved);
void *Lib_CoreCtrl_Free(std::intptr_t reserved);
void *Lib_Engine_Init(std::intptr_t reserved);
void *Lib_Engine_Free(std::intptr_t reserved);
void *Lib_Designer_Init(std::intptr_t reserved);
void *Lib_Designer_Free(std::intptr_t reserved);
IUserCtrl *UserCtrlCreate();
}
