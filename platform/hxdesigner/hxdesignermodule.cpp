// The entry points of the task designer module libhxdesigner.so.
#include "moduleentries.h"
#include "taskdesigner.h"

extern "C" {

// A new designer; the station calls it once its QApplication exists.
void *Lib_Designer_Init(std::intptr_t /*reserved*/)
{
    IDesigner *designer = new TaskDesigner;
    return designer;
}

// Resolved by the station and never called; the station deletes the designer itself.
void *Lib_Designer_Free(std::intptr_t /*reserved*/)
{
    return nullptr;
}
}
