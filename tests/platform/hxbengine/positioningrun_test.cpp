/*
 * Checks the map that runPositioning() builds from a picture, a task name and a snapshot of the
 * task, calling it directly without an engine or a thread. The tests vary the snapshot and the
 * picture, while the fixture supplies a band calibrated on the default hub and checks the outer
 * entries. The outcome of the search sits in a nested map under AlgoResult, which is there only
 * when the task is known and has a band. A failed search still has that nested map, with an error
 * code and an angle above 360.
 */
#include "positioningrun.h"
#include "synthetichub.h"
#include "valvelocator.h"

#include <QImage>
#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kTask = QStringLiteral("A12");

struct RunFixture : ::testing::Test
{
    static ValveBand band()
    {
        // Calibration runs once, on first use, and is shared by the tests. If it finds no hole,
        // the default band is stored, and the tests that expect a valve then fail.
        static const ValveBand calibrated =
            ValveLocator().bandAt(drawSyntheticHub(SyntheticHubParams()), syntheticValveCentre(SyntheticHubParams()))
                .value_or(ValveBand());
        return calibrated;
    }
    static QVariantMap run(const cv::Mat &picture, const TaskSnapshot &task)
    {
        return runPositioning(picture, kTask, task, ValveLocator());
    }
    static void expectOuterMap(const QVariantMap &map, const cv::Mat &picture)
    {
        EXPECT_EQ(map.value("taskName").toString(), kTask);
        EXPECT_EQ(map.value("originImage").value<QImage>().size(), QSize(picture.cols, picture.rows));
        EXPECT_GE(map.value("tasktime").toDouble(), 0.0);
        EXPECT_LT(map.value("tasktime").toDouble(), 60.0);
    }
};

TEST_F(RunFixture, UnknownTaskCountsAsCalibratedWithoutResult)
{
    const cv::Mat hub = drawSyntheticHub(SyntheticHubParams());
    // The snapshot carries a usable band although the task is unknown, so the missing result must
    // come from the flag and not from a missing band.
    const QVariantMap map = run(hub, TaskSnapshot{false, band()});
    expectOuterMap(map, hub);
    EXPECT_TRUE(map.value("taskCali").toBool());
    EXPECT_FALSE(map.contains("AlgoResult"));
}

TEST_F(RunFixture, UncalibratedTaskIsNotRun)
{
    const cv::Mat hub = drawSyntheticHub(SyntheticHubParams());
    const QVariantMap map = run(hub, TaskSnapshot{true, std::nullopt});
    expectOuterMap(map, hub);
    EXPECT_FALSE(map.value("taskCali").toBool());
    EXPECT_FALSE(map.contains("AlgoResult"));
}

TEST_F(RunFixture, CalibratedTaskReportsTheValveHoleCentre)
{
    SyntheticHubParams p = withRandomDisturbances(SyntheticHubParams(), 3);
    // The rotation is set after the disturbances so that it holds whatever they changed: 90
    // degrees for the default valve plus 100 gives the expected 190.
    p.rotationDeg = 100.0;
    const cv::Mat hub = drawSyntheticHub(p);
    const QVariantMap map = run(hub, TaskSnapshot{true, band()});
    expectOuterMap(map, hub);
    EXPECT_TRUE(map.value("taskCali").toBool());
    const QVariantMap result = map.value("AlgoResult").toMap();
    EXPECT_NEAR(result.value("angle").toDouble(), 190.0, 0.5);
    EXPECT_EQ(result.value("error").toInt(), 0);
    EXPECT_GT(result.value("score").toDouble(), 0.5);
    EXPECT_LE(result.value("score").toDouble(), 1.0);
    // The valve hole's centre, not the wheel's.
    const QPointF centre = result.value("centerPoint").toPointF();
    const cv::Point2f truth = syntheticValveCentre(p);
    EXPECT_LT(std::hypot(centre.x() - truth.x, centre.y() - truth.y), 1.0);
    const QImage marked = result.value("image").value<QImage>();
    ASSERT_FALSE(marked.isNull());
    EXPECT_EQ(marked.size(), QSize(hub.cols, hub.rows));
    EXPECT_FALSE(marked.allGray()); // the marks are in colour
    EXPECT_FALSE(result.value("resultTip").toString().isEmpty());
}

TEST_F(RunFixture, HubWithoutValveHoleIsNotFound)
{
    SyntheticHubParams p;
    p.valveHole = false;
    const QVariantMap result = run(drawSyntheticHub(p), TaskSnapshot{true, band()}).value("AlgoResult").toMap();
    // 361 lies outside the range of real angles, so a missing valve cannot be mistaken for a
    // direction. The picture is still returned, but the centre stays at the origin.
    EXPECT_EQ(result.value("angle").toDouble(), 361.0);
    EXPECT_EQ(result.value("error").toInt(), PositioningError::kValveNotFound);
    EXPECT_EQ(result.value("centerPoint").toPointF(), QPointF(0.0, 0.0));
    EXPECT_FALSE(result.value("image").value<QImage>().isNull());
}

TEST_F(RunFixture, EmptyPictureGives365AndAnErrorCode)
{
    const QVariantMap map = run(cv::Mat(), TaskSnapshot{true, band()});
    EXPECT_TRUE(map.value("originImage").value<QImage>().isNull());
    const QVariantMap result = map.value("AlgoResult").toMap();
    // An empty picture has its own angle, 365 instead of 361, and neither the outer nor the inner
    // map has an image to show.
    EXPECT_EQ(result.value("angle").toDouble(), 365.0);
    EXPECT_EQ(result.value("error").toInt(), PositioningError::kEmptyPicture);
    EXPECT_TRUE(result.value("image").value<QImage>().isNull());
}

} // namespace
