/*
 * Loads the designer module, makes its instance and passes the engine on to it. A failed load
 * leaves a null instance, which attach() tolerates.
 */
#include "cdlldesigner.h"

#include "dllloader.h"
#include "hxapplog.h"
#include "idesigner.h"
#include "moduleentries.h"

// Unload::Never keeps the module's code mapped after m_loader is gone.
CDllDesigner::CDllDesigner()
    : m_loader(std::make_unique<DllLoader>(ModuleEntries::kDesignerModule, ModuleEntries::kDesignerInit,
                                           ModuleEntries::kDesignerFree, QStringList(), DllLoader::Unload::Never))
{
    m_instance = static_cast<IDesigner *>(m_loader->createInstance(0));
    if (!m_instance)
        qCDebug(hxAppLog) << "failed to get instance from" << ModuleEntries::kDesignerModule;
}

// Defaulted here, where DllLoader is a complete type, as unique_ptr needs. The instance is not
// deleted.
CDllDesigner::~CDllDesigner() = default;

IDesigner *CDllDesigner::instance() const
{
    return m_instance;
}

bool CDllDesigner::attach(IEngine *engine)
{
    if (!engine)
        return false;
    if (m_instance)
        m_instance->setEngine(engine);
    return true;
}

void CDllDesigner::closeWindow()
{
    emit sgCloseWindow();
}
