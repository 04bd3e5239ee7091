// A task designer module for the loader tests.
#include "idesigner.h"
#include "moduleentries.h"
#include "modulejournal.h"

namespace {

class TestDesigner : public IDesigner
{
public:
    ~TestDesigner() override { journal(QStringLiteral("hxdesigner destroyed")); }

    bool setEngine(IEngine *engine) override
    {
        // A null engine gets its own journal line, so a test can tell a station that passed no
        // engine from one that passed a real one.
        journal(engine ? QStringLiteral("hxdesigner setEngine") : QStringLiteral("hxdesigner setEngine null"));
        return true;
    }
    bool showDesigner(QWidget *) override
    {
        m_hidden = false;
        return true;
    }
    bool hideDesigner() override
    {
        m_hidden = true;
        return true;
    }
    bool isHidden() override { return m_hidden; }

private:
    // Starts hidden; showDesigner() and hideDesigner() flip only this flag and open no window.
    bool m_hidden = true;
};

} // namespace

extern "C" {

void *Lib_Designer_Init(std::intptr_t)
{
    journal(QStringLiteral("hxdesigner init"));
    // Handed out as IDesigner *, so the receiver must cast the void * back to exactly that type.
    return static_cast<IDesigner *>(new TestDesigner);
}

void *Lib_Designer_Free(std::intptr_t)
{
    return nullptr;
}
}
