#pragma once

#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

// The folder of the shared object that holds `address`, as it was loaded (a symbolic link
// is not followed). A module passes the address of one of its own functions and gets the
// application directory, where the station loaded it from; it keeps no directory setting
// of its own. Empty when the address lies in no loaded object. Defined inline so it runs
// inside the module that calls it.
inline QString moduleDirectory(const void *address)
{
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}
