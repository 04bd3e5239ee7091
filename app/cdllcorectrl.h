#pragma once

#include <QStringList>

#include <memory>

class DllLoader;
class ICoreCtrl;

// Holder of the core-control module: loads it, makes and initialises its instance, and
// at destruction shuts the instance down, deletes it and unloads the module. GUI thread.
class CDllCoreCtrl
{
public:
    // directories: where the module is looked for (empty: the application directory).
    explicit CDllCoreCtrl(const QStringList &directories);
    ~CDllCoreCtrl();
    CDllCoreCtrl(const CDllCoreCtrl &) = delete;
    CDllCoreCtrl &operator=(const CDllCoreCtrl &) = delete;

    // The initialised instance; null when the module gave none.
    ICoreCtrl *instance() const;
    // Shuts the instance down now (no callback runs after it returns); the instance stays
    // until the holder goes, which then does not shut it down again. Once only.
    void shutdown();

private:
    std::unique_ptr<DllLoader> m_loader;
    ICoreCtrl *m_instance = nullptr;
    QStringList m_directories;
    bool m_shutDown = false;
};
