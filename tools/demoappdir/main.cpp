// Makes a demo application directory of the station from synthetic hubs:
//   hxdemoappdir --out <folder> [--port <port>] [--side <pixels>] [--models <count>]
// --models makes a library of that many synthetic hubs in place of the three demo models.
// The folder is made when missing and should be empty. The modules and programs are not
// put in: scripts/run.sh and the tests link them in from the build's station folder.
#include "demoappdir.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes a demo application directory of the station."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The folder to make."), QStringLiteral("folder"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The message server's port."),
                                  QStringLiteral("port"), QStringLiteral("10100"));
    const QCommandLineOption side(QStringLiteral("side"), QStringLiteral("The pictures' side in pixels."),
                                  QStringLiteral("pixels"), QStringLiteral("440"));
    const QCommandLineOption models(QStringLiteral("models"),
                                    QStringLiteral("Library hubs in place of the three demo models."),
                                    QStringLiteral("count"), QStringLiteral("0"));
    parser.addOptions({out, port, side, models});
    parser.process(app);

    DemoAppDir::Options options;
    bool portOk = false;
    bool sideOk = false;
    options.port = parser.value(port).toInt(&portOk);
    options.side = parser.value(side).toInt(&sideOk);
    bool modelsOk = false;
    options.libraryModels = parser.value(models).toInt(&modelsOk);
    if (!parser.isSet(out) || !portOk || options.port < 1 || options.port > 65535 || !sideOk || options.side < 300
        || !modelsOk || options.libraryModels < 0) {
        std::fprintf(stderr, "usage: hxdemoappdir --out <folder> [--port 1..65535] [--side 300 or more] "
                             "[--models 0 or more]\n");
        return 2;
    }
    const QString folder = QDir(parser.value(out)).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "hxdemoappdir: cannot make %s\n", qUtf8Printable(folder));
        return 1;
    }
    return DemoAppDir(folder, options).make() ? 0 : 1;
}
