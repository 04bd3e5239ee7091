#include "moduleloadsteps.h"

#include "cdllcorectrl.h"
#include "cdlldesigner.h"
#include "cdllengine.h"
#include "dllloader.h"
#include "hxapplog.h"
#include "icorectrl.h"
#include "idesigner.h"
#include "iengine.h"
#include "ioperatordialogs.h"
#include "iprocessend.h"
#include "iuserctrl.h"
#include "moduleentries.h"
#include "moduletext.h"

#include <QLibrary>
#include <QWidget>

ModuleLoadSteps::ModuleLoadSteps(CoreCallbacks callbacks, QWidget *parent, IOperatorDialogs &dialogs,
                                 IProcessEnd &processEnd)
    : m_callbacks(std::move(callbacks))
    , m_parent(parent)
    , m_dialogs(dialogs)
    , m_processEnd(processEnd)
{
}

ModuleLoadSteps::~ModuleLoadSteps()
{
    deleteUserCtrl();
    stopModules();
    m_coreCtrlDll.reset();
    m_coreCtrl = nullptr;
    m_designerDll.reset();
}

bool ModuleLoadSteps::loadCoreCtrl()
{
    if (m_coreCtrlDll)
        return m_coreCtrl && !m_firstCamera.isEmpty();
    m_coreCtrlDll = std::make_unique<CDllCoreCtrl>(QStringList());
    m_coreCtrl = m_coreCtrlDll->instance();
    if (!m_coreCtrl) {
        fail(ModuleEntries::kCoreCtrlModule, tr("Corectrl模块加载失败,请检查!"));
        return false;
    }
    m_coreCtrl->setParamCallback(m_callbacks.parameters);
    m_coreCtrl->setResultCallback(m_callbacks.result);
    m_coreCtrl->setImageCallback(m_callbacks.image);
    // One list for the test and the first camera: a list read twice could change between.
    const QStringList cameras = m_coreCtrl->cameraList();
    if (cameras.isEmpty()) {
        fail(ModuleEntries::kCoreCtrlModule, tr("camera.json文件出错,请检查!"));
        return false;
    }
    // A text from the module may point into its constant data, which goes when the module is
    // unloaded: the first camera, kept as long as the station runs, gets a copy of its own.
    m_firstCamera = ownedModuleText(cameras.first());
    return true;
}

bool ModuleLoadSteps::loadEngine()
{
    if (!m_engineDll) {
        m_engineDll = std::make_unique<CDllEngine>();
        m_engine = m_engineDll->instance();
        if (!m_engine) {
            fail(ModuleEntries::kEngineModule, tr("hxbengine模块加载失败,请检查!"));
            return false;
        }
    }
    if (!m_designerDll) {
        m_designerDll = std::make_unique<CDllDesigner>();
        m_designer = m_designerDll->instance();
        if (!m_designer || !m_engine) {
            fail(ModuleEntries::kDesignerModule, tr("hxdesigner模块加载失败,请检查!"));
            return false;
        }
        m_designerDll->attach(m_engine);
    }
    return m_engine && m_designer;
}

void ModuleLoadSteps::loadUserModule()
{
    if (m_userCtrl)
        return;
    const QString file = DllLoader::locate(QStringList(), QString::fromLatin1(ModuleEntries::kUserModule));
    if (file.isEmpty()) {
        qCDebug(hxAppLog) << "no user-login module: log-in is not enabled";
        return;
    }
    // The local library object goes on return; the module stays loaded for the object it made.
    QLibrary library(file);
    const auto create = reinterpret_cast<ModuleEntries::UserFactory>(library.resolve(ModuleEntries::kUserFactory));
    if (!create) {
        qCDebug(hxAppLog).noquote() << "no user-login factory:" << library.errorString();
        return;
    }
    m_userCtrl.reset(create());
    // By signature: the module has its own copy of IUserCtrl's meta-object.
    if (m_userCtrl && m_parent
        && !QObject::connect(m_userCtrl.get(), SIGNAL(sgCurrentUserInfo(QString, int, int)), m_parent,
                             SLOT(onLogInOut(QString, int, int))))
        qCWarning(hxAppLog) << "the user-login module's log-ins do not reach the main window";
}

void ModuleLoadSteps::deleteUserCtrl()
{
    m_userCtrl.reset();
}

void ModuleLoadSteps::stopModules()
{
    if (m_coreCtrlDll)
        m_coreCtrlDll->shutdown();
    // The designer edits the engine's tasks: it goes first.
    delete m_designer;
    m_designer = nullptr;
    m_engineDll.reset();
    m_engine = nullptr;
}

ICoreCtrl *ModuleLoadSteps::coreCtrl() const
{
    return m_coreCtrl;
}

IEngine *ModuleLoadSteps::engine() const
{
    return m_engine;
}

IDesigner *ModuleLoadSteps::designer() const
{
    return m_designer;
}

IUserCtrl *ModuleLoadSteps::userCtrl() const
{
    return m_userCtrl.get();
}

QString ModuleLoadSteps::firstCamera() const
{
    return m_firstCamera;
}

void ModuleLoadSteps::fail(const char *module, const QString &text)
{
    m_dialogs.showMessage(m_parent, IOperatorDialogs::MessageKind::Critical, tr("提示"), text);
    m_processEnd.endProcess(QStringLiteral("module %1: %2").arg(QString::fromLatin1(module), text));
}
