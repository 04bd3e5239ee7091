// The whole station as the host starts it: application directories laid out from the build's
// station folder (the host's station library and the stand-in modules) over a demo library of
// synthetic hubs, made once for the test binary.
#include "demostation.h"
#include "hxglobalconfig.h"
#include "hxmain.h"
#include "imainwidget.h"
#include "mainwidgetexports.h"
#include "qmodelmgrdlg.h"
#include "tempappdir.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Generous: the machine is shared, and the sanitizers slow everything down.
constexpr int kWaitMs = 300000;

class StationStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const DemoStation demo(QStringLiteral(HX_TEST_DEMO_SEED), QStringLiteral(HX_TEST_DEMO_MAKER),
                               QStringLiteral(HX_TEST_STATION_DIR));
        ASSERT_TRUE(demo.layOut(appDir.path()));
        hxGlobalConfig::instance()->runState = false;
    }

    void TearDown() override
    {
        MainWidget_Delete(station);
        station = nullptr;
    }

    hxMainWin &start()
    {
        station = MainWidget_Create();
        return dynamic_cast<hxMain &>(*station).mainWindow();
    }

    TempAppDir appDir;
    IMainWidget *station = nullptr;
};

TEST_F(StationStartup, EveryModuleAndPageIsThereAndDetectionSwitchesOn)
{
    hxMainWin &win = start();

    QStringList pages;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != &win)
            pages.append(QString::fromLatin1(top->metaObject()->className()));
    }
    for (const char *page : {"QWorkMgrUI", "QModelMgrDlg", "QDebugDlg", "hxSystemConfigUI", "QCamSettingDlg",
                             "hxImageCaliUI", "QAlgParamDlg"})
        EXPECT_EQ(pages.count(QLatin1String(page)), 1) << page;

    const QAbstractItemModel *table = win.findChild<QTableView *>(QStringLiteral("tableview_checkstate"))->model();
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows.append(table->index(row, 0).data().toString());
    EXPECT_EQ(rows, (QStringList{"five-straight", "six-straight", "seven-split", "NG"}));

    ASSERT_TRUE(QTest::qWaitFor([] { return hxGlobalConfig::instance()->runState; }, kWaitMs));
    EXPECT_EQ(win.findChild<QPushButton *>(QStringLiteral("btn_start_detect"))->text(), QStringLiteral("停止检测"));
}

TEST_F(StationStartup, DeletionRightAfterCreationStopsEveryModuleCleanly)
{
    start();
    MainWidget_Delete(station);
    station = nullptr;
    // The station library is still whole: a second start in the same process works.
    EXPECT_EQ(start().findChild<QPushButton *>(QStringLiteral("btn_start_detect"))->text(),
              QStringLiteral("开始检测"));
}

TEST_F(StationStartup, ShutdownDuringATrainingJoinsItBeforeTheLibraryGoes)
{
    start();
    QModelMgrDlg *modelManager = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<QModelMgrDlg *>(top))
            modelManager = found;
    }
    ASSERT_NE(modelManager, nullptr);
    modelManager->fillPicList(QStringLiteral("six-straight"));
    modelManager->onTrainModel();
    // The library's buttons are off while a training runs.
    ASSERT_FALSE(modelManager->findChild<QPushButton *>(QStringLiteral("m_pbAdd"))->isEnabled());

    // The training's worker reads the library the data controller owns: it must have ended
    // before the library goes (the sanitizers see a use after free otherwise).
    MainWidget_Delete(station);
    station = nullptr;
}

// Leaves main_window.png in the build folder for a look by eye.
TEST_F(StationStartup, RendersTheMainWindowAfterStartUp)
{
    hxMainWin &win = start();
    win.showOnStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win, kWaitMs));
    emit win.sgShowDetectLog(QStringLiteral("当前为停止检测状态,请按下开始检测再触发相机拍照"));
    // After the first status tick, with the clock and the run time.
    ASSERT_TRUE(QTest::qWaitFor(
        [&win] {
            for (QLabel *label : win.findChild<QStatusBar *>()->findChildren<QLabel *>()) {
                if (label->text().contains(QStringLiteral("运行时长")))
                    return true;
            }
            return false;
        },
        kWaitMs));
    QCoreApplication::processEvents();  // the status bar's layout after the new texts

    const QImage shot = win.grab().toImage();
    ASSERT_EQ(shot.size(), win.size());
    const QString file = QStringLiteral(HX_TEST_BINDIR "/main_window.png");
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
    // The live-image area keeps its dark grey where no picture is shown yet.
    auto *live = win.findChild<QWidget *>(QStringLiteral("cam_win_1"));
    EXPECT_LT(QColor(shot.pixel(live->mapTo(&win, QPoint(4, 4)))).lightness(), 130);
}

} // namespace
