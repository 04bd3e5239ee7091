// The host program: owns the QApplication and its event loop and runs the station library.
//   hxhost [--app-dir <folder>]
// The application directory holds the station's data folders and its modules; it defaults
// to the folder of this program. SIGINT and SIGTERM shut the station down as a quit does.
#include "hxapppaths.h"
#include "imainwidget.h"
#include "mainwidgetexports.h"
#include "quitonsignal.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::unique_ptr<QApplication> makeApplication(int &argc, char **argv)
{
#if defined(__SANITIZE_ADDRESS__)
    // The platform plugins never free some of their start-up objects; they are Qt's, so
    // they are kept out of the leak report.
    __lsan::ScopedDisabler qtStartUpOwnsThese;
#endif
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QApplication> app = makeApplication(argc, argv);
    // The station hides into the tray and shows its pages as windows of their own: the
    // last window closing does not end it; closing the main window does.
    app->setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the wheel-hub recognition station."));
    parser.addHelpOption();
    const QCommandLineOption appDirOption(QStringLiteral("app-dir"),
                                          QStringLiteral("The application directory (default: this program's folder)."),
                                          QStringLiteral("folder"));
    parser.addOption(appDirOption);
    parser.process(*app);

    if (parser.isSet(appDirOption)) {
        const QFileInfo appDir(parser.value(appDirOption));
        if (!appDir.isDir()) {
            std::fprintf(stderr, "hxhost: the application directory %s does not exist\n",
                         qUtf8Printable(appDir.filePath()));
            return 2;
        }
        hxAppPaths::setAppDir(appDir.absoluteFilePath());
    }

    const QuitOnSignal quitOnSignal;
    IMainWidget *station = MainWidget_Create();
    station->initShow();
    const int status = app->exec();
    MainWidget_Delete(station);
    return status;
}
