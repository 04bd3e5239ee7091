/*
 * Owns the positioning engine from module load to deletion, with a null instance standing for a
 * failed load.
 */
#include "cdllengine.h"

#include "dllloader.h"
#include "hxapplog.h"
#include "iengine.h"
#include "moduleentries.h"

CDllEngine::CDllEngine()
    : m_loader(std::make_unique<DllLoader>(ModuleEntries::kEngineModule, ModuleEntries::kEngineInit,
                                           ModuleEntries::kEngineFree, QStringList()))
{
    // Done in the body: m_instance is declared before m_loader, so its initialiser would use a
    // loader that does not exist yet.
    m_instance = static_cast<IEngine *>(m_loader->createInstance(0));
    if (m_instance)
        m_instance->initialize();
    else
        qCWarning(hxAppLog) << "failed to get instance from hxbengine";
}

CDllEngine::~CDllEngine()
{
    // The engine needs no shutdown call; its module goes with the loader afterwards.
    delete m_instance;
}

IEngine *CDllEngine::instance() const
{
    return m_instance;
}
