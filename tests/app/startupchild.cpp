// Runs the station's module-loading start-up in an application directory, with the real
// end of the process and the failure box answered at once:
//   startupchild <application directory>
// Exit status 0 when every required module loaded; a failed start ends the process itself.
#include "hxapppaths.h"
#include "hxprocessend.h"
#include "moduleloadsteps.h"
#include "scriptedoperatordialogs.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: startupchild <application directory>\n");
        return 2;
    }
    hxAppPaths::setAppDir(QString::fromLocal8Bit(argv[1]));
    ScriptedOperatorDialogs dialogs(std::make_shared<ScriptedOperatorDialogs::Script>());
    hxProcessEnd processEnd;
    ModuleLoadSteps steps({}, nullptr, dialogs, processEnd);
    return steps.loadCoreCtrl() && steps.loadEngine() ? 0 : 3;
}
