#pragma once

#include <QString>

// A copy of its own of a text a module made. Such a text may point into the module's
// constant data, which goes when the module is unloaded; the copy outlives the module.
// A null text stays null. Defined inline so it runs in the code that keeps the copy.
inline QString ownedModuleText(const QString &text)
{
    return QString(text.unicode(), text.size());
}
