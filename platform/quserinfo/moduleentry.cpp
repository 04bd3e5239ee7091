// The factory the station resolves in the user-login module.
#include "quserinfo.h"

#include "moduledirectory.h"
#include "moduleentries.h"

extern "C" {

// A new user object for the application directory the module was loaded from.
IUserCtrl *UserCtrlCreate()
{
    return new QUserInfo(moduleDirectory(reinterpret_cast<const void *>(&UserCtrlCreate)));
}
}
