/*
 * Ties the life of the core-control instance to that of its loaded module. The constructor loads,
 * creates and initialises; the destructor runs the reverse order.
 */
#include "cdllcorectrl.h"

#include "dllloader.h"
#include "hxapplog.h"
#include "icorectrl.h"
#include "moduleentries.h"

CDllCoreCtrl::CDllCoreCtrl(const QStringList &directories)
    : m_directories(directories)
{
    // Built in the body because m_loader is declared before m_directories: an initialiser would
    // read the list before it is constructed.
    m_loader = std::make_unique<DllLoader>(ModuleEntries::kCoreCtrlModule, ModuleEntries::kCoreCtrlInit,
                                           ModuleEntries::kCoreCtrlFree, m_directories);
    m_instance = static_cast<ICoreCtrl *>(m_loader->createInstance(0));
    if (m_instance)
        m_instance->initialize();
    else
        qCDebug(hxAppLog) << "failed to get instance from nqCoreCtrl.dll";
}

CDllCoreCtrl::~CDllCoreCtrl()
{
    // The loader is a member and goes after this body, so the instance's code is still loaded
    // while it is deleted.
    shutdown();
    delete m_instance;
}

void CDllCoreCtrl::shutdown()
{
    if (m_instance && !m_shutDown)
        m_instance->shutdown();
    m_shutDown = true;
}

ICoreCtrl *CDllCoreCtrl::instance() const
{
    return m_instance;
}
