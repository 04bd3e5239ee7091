#pragma once

#include "corectrlcallbacks.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

class CDllCoreCtrl;
class CDllDesigner;
class CDllEngine;
class ICoreCtrl;
class IDesigner;
class IEngine;
class IOperatorDialogs;
class IProcessEnd;
class IUserCtrl;
class QWidget;

// The start-up steps that load the sibling modules, and the owner of what they load: the
// core-control, engine and designer holders and the user-login object. A required module
// that is missing (or a core-control module without cameras) shows the critical failure
// box and ends the process through the process-end seam; nothing after it runs. The main
// window owns one object and calls the steps in start-up order. GUI thread.
class ModuleLoadSteps
{
    Q_DECLARE_TR_FUNCTIONS(ModuleLoadSteps)

public:
    // The main window's handlers, registered with the core-control module.
    struct CoreCallbacks
    {
        CoreParamCallback parameters;
        CoreResultCallback result;
        CoreImageCallback image;
    };

    // parent: the main window, over which the failure boxes are shown and whose slot
    // onLogInOut(QString,int,int) receives the user module's log-ins and log-outs.
    // dialogs and processEnd must outlive this object.
    ModuleLoadSteps(CoreCallbacks callbacks, QWidget *parent, IOperatorDialogs &dialogs, IProcessEnd &processEnd);
    // Shuts the modules down in the order the station needs: the user object, then
    // stopModules() (core-control shutdown, designer instance, engine), the core-control
    // instance and its module, and the designer holder (its module stays loaded).
    ~ModuleLoadSteps();
    ModuleLoadSteps(const ModuleLoadSteps &) = delete;
    ModuleLoadSteps &operator=(const ModuleLoadSteps &) = delete;

    // Loads the core-control module, registers the parameter, result and image callbacks
    // in that order and keeps the first camera. False after the failure box and the process
    // end when the module gives no instance or no camera. Runs once; later calls return
    // whether the module is there.
    bool loadCoreCtrl();
    // Loads the engine, then the designer, and attaches the engine to the designer. False
    // after the failure box and the process end when either gives no instance.
    bool loadEngine();
    // Loads the user-login module when it is there and connects its user signal to the
    // parent; without it the station runs without log-in, and nothing is shown.
    void loadUserModule();

    // Deletes the user object now (the main window does it first at shutdown).
    void deleteUserCtrl();
    // Ends every module thread that can call the station, before the objects it calls go:
    // shuts the core-control instance down (its worker joined; the instance and the module
    // stay until this object goes), deletes the designer instance and then the engine,
    // whose module is unloaded. Safe to call more than once.
    void stopModules();

    ICoreCtrl *coreCtrl() const;
    IEngine *engine() const;
    IDesigner *designer() const;
    // Null when the user-login module is missing.
    IUserCtrl *userCtrl() const;
    // The first identifier of the core-control module's camera list.
    QString firstCamera() const;

private:
    // The failure box with `text`, then the end of the process (the critical line names `module`).
    void fail(const char *module, const QString &text);

    CoreCallbacks m_callbacks;
    QWidget *m_parent;
    IOperatorDialogs &m_dialogs;
    IProcessEnd &m_processEnd;

    std::unique_ptr<CDllCoreCtrl> m_coreCtrlDll;
    ICoreCtrl *m_coreCtrl = nullptr;
    std::unique_ptr<CDllEngine> m_engineDll;
    IEngine *m_engine = nullptr;
    std::unique_ptr<CDllDesigner> m_designerDll;
    IDesigner *m_designer = nullptr;
    std::unique_ptr<IUserCtrl> m_userCtrl;
    QString m_firstCamera;
};
