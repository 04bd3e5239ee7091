// GoogleTest main that runs every test under one Qt application object.
// The platform is forced to offscreen here as well as in the ctest environment:
// test discovery and hand runs start the binary without that environment.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>
#if defined(HX_TEST_APP_CORE)
#elif defined(HX_TEST_APP_GUI)
#include <QGuiApplication>
#elif defined(HX_TEST_APP_WIDGETS)
#include <QApplication>
#endif

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
#if defined(__SANITIZE_ADDRESS__)
    // The offscreen platform plugin never frees its screen and cursor objects;
    // they are Qt's, so start-up allocations are kept out of the leak report.
    __lsan::ScopedDisabler qtStartUpOwnsThese;
#endif
#if defined(HX_TEST_APP_CORE)
    return std::make_unique<QCoreApplication>(argc, argv);
#elif defined(HX_TEST_APP_GUI)
    return std::make_unique<QGuiApplication>(argc, argv);
#elif defined(HX_TEST_APP_WIDGETS)
    return std::make_unique<QApplication>(argc, argv);
#else
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    return nullptr;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    return RUN_ALL_TESTS();
}
