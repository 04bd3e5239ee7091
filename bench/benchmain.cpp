// Google Benchmark main that runs every benchmark under one Qt application object
// on the offscreen platform, chosen at build time like the test mains.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>
#if defined(HX_BENCH_APP_GUI)
#include <QGuiApplication>
#elif defined(HX_BENCH_APP_WIDGETS)
#include <QApplication>
#endif

#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
#if defined(HX_BENCH_APP_CORE)
    QCoreApplication app(argc, argv);
#elif defined(HX_BENCH_APP_GUI)
    QGuiApplication app(argc, argv);
#elif defined(HX_BENCH_APP_WIDGETS)
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
