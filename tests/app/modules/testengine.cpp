// A positioning engine module for the loader tests; HX_TEST_NULL_INIT makes its init entry
// return null.
#include "iengine.h"
#include "moduleentries.h"
#include "modulejournal.h"

namespace {

class TestEngine : public IEngine
{
public:
    ~TestEngine() override { journal(QStringLiteral("hxbengine destroyed")); }

    bool initialize() override
    {
        journal(QStringLiteral("hxbengine initialize"));
        return true;
    }
    ITaskRoot *taskRoot() override { return nullptr; }
    bool runTask(cv::Mat image, QString task, LocateCallback callback) override
    {
        // The callback runs before runTask() returns, on the caller's thread. An image 640 columns
        // wide gives a "width" of 640 beside the task name unchanged.
        callback({{QStringLiteral("task"), task}, {QStringLiteral("width"), image.cols}});
        return true;
    }
};

} // namespace

extern "C" {

void *Lib_Engine_Init(std::intptr_t)
{
    // Journaled ahead of the null return, so a test sees that the module was tried even when it
    // yields no engine.
    journal(QStringLiteral("hxbengine init"));
#ifdef HX_TEST_NULL_INIT
    return nullptr;
#else
    return static_cast<IEngine *>(new TestEngine);
#endif
}

void *Lib_Engine_Free(std::intptr_t)
{
    return nullptr;
}
}
