#pragma once

#include <memory>

class DllLoader;
class IEngine;

// Holder of the positioning engine module: loads it from the application directory, makes
// and initialises its instance, and at destruction deletes the instance and unloads the
// module. GUI thread.
class CDllEngine
{
public:
    CDllEngine();
    ~CDllEngine();
    CDllEngine(const CDllEngine &) = delete;
    CDllEngine &operator=(const CDllEngine &) = delete;

    // The initialised instance; null when the module gave none.
    IEngine *instance() const;

private:
    IEngine *m_instance = nullptr;
    std::unique_ptr<DllLoader> m_loader;
};
