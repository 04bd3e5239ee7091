#pragma once

#include <QObject>

#include <memory>

class DllLoader;
class IDesigner;
class IEngine;

// Holder of the task designer module: loads it from the application directory and makes
// its instance. The instance is released by its user (through IDesigner's destructor);
// the module stays loaded until the process ends, since windows it made may outlive the
// holder. GUI thread.
class CDllDesigner : public QObject
{
    Q_OBJECT

public:
    CDllDesigner();
    ~CDllDesigner() override;

    // The instance; null when the module gave none.
    IDesigner *instance() const;
    // Hands the engine to the designer. False for a null engine; true otherwise, also when
    // there is no designer instance.
    bool attach(IEngine *engine);
    // Emits sgCloseWindow().
    virtual void closeWindow();

signals:
    void sgCloseWindow();

private:
    std::unique_ptr<DllLoader> m_loader;
    IDesigner *m_instance = nullptr;
};
