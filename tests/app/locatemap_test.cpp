// The positioning engine's map as the station's positioning record: result types, missing
// values and the calibrated centre.
#include "locatemap.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

QImage picture(Qt::GlobalColor colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    // A QImage built from a size has uninitialised pixels; the fill makes the later colour checks
    // meaningful.
    image.fill(colour);
    return image;
}

QVariantMap positioningMap(const QVariantMap &algoResult)
{
    // A calibrated run by default; the cases that need another state change a copy of this map.
    return {{"originImage", picture(Qt::gray)}, {"taskCali", true}, {"AlgoResult", algoResult},
            {"taskName", QStringLiteral("A12")}, {"tasktime", 0.25}};
}

TEST(LocateMap, CalibratedCentreScalesAddsTheOffsetsAndTruncatesTowardZero)
{
    const LocateMap::Calibration calibration{0.5, 10.0, -3.0};
    // Scale first, then offset, then truncate: 100.7 * 0.5 + 10 = 60.35 gives 60, and 50.2 * 0.5 -
    // 3 = 22.1 gives 22.
    EXPECT_EQ(LocateMap::calibratedCentre({100.7, 50.2}, calibration), QPointF(60, 22));
    // The negative value tells truncation from flooring: 1 * 0.5 - 3 = -2.5 becomes -2, where
    // flooring would give -3.
    EXPECT_EQ(LocateMap::calibratedCentre({2.0, 1.0}, calibration), QPointF(11, -2)) << "y -2.5 becomes -2";
    // A default calibration neither scales nor shifts, yet the fraction is still dropped.
    EXPECT_EQ(LocateMap::calibratedCentre({100.7, 50.2}, LocateMap::Calibration()), QPointF(100, 50));
}

// One row of the table below. Rows are filled by position, so the field order must match the
// initialisers.
struct RecordCase
{
    const char *description;
    QVariantMap map;
    int resultType;
    QString name;
    double angle;
    int errorCode;
    double score;
    QString message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecordCase. It makes a failing case print its description instead of raw bytes.
void PrintTo(const RecordCase &c, std::ostream *os)
{
    *os << c.description;
}

class LocateRecords : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(LocateRecords, ResultTypeNameAngleErrorScoreAndMessage)
{
    const RecordCase &c = GetParam();
    const LocateResult record = LocateMap::toRecord(c.map, {0.5, 10.0, -3.0});
    EXPECT_EQ(record.resultType, c.resultType);
    EXPECT_EQ(record.name, c.name);
    EXPECT_EQ(record.angle, c.angle);
    EXPECT_EQ(record.errorCode, c.errorCode);
    // The score is scaled by 100 (0.8765 becomes 87.65), so it is compared with a tolerance for
    // rounding; the angle is passed on as it is and compared exactly.
    EXPECT_DOUBLE_EQ(record.score, c.score);
    EXPECT_EQ(record.message, c.message);
    // Expected for each row, including those where no result was read.
    EXPECT_EQ(record.flag, 1);
}

// A complete successful result. Its resultTip differs from the expected message, so a record that
// took its message from there would fail.
const QVariantMap kFound{{"angle", 35.5}, {"error", 0}, {"score", 0.8765}, {"centerPoint", QPointF(100.7, 50.2)},
                         {"image", picture(Qt::green)}, {"resultTip", QStringLiteral("read, not used")}};

// The rows pin the limit between found and not found: 360.9 still counts, 361.0 does not. A
// missing or NaN angle reads as 365 and so falls on the not-found side, a missing error reads as
// 16 and a missing score as 0. A record that is not found is named "NG" instead of after its task.
INSTANTIATE_TEST_SUITE_P(
    LocateMap, LocateRecords,
    ::testing::Values(
        RecordCase{"found", positioningMap(kFound), LocateFound, "A12", 35.5, 0, 87.65, "run Alg success"},
        RecordCase{"angle 360.9 is found", positioningMap({{"angle", 360.9}}), LocateFound, "A12", 360.9, 16, 0,
                   "run Alg success"},
        RecordCase{"angle 361 is not found", positioningMap({{"angle", 361.0}, {"error", 1}}), LocateValveNotFound,
                   "NG", 361.0, 1, 0, "run Alg success"},
        RecordCase{"no angle reads 365: not found; no error reads 16", positioningMap({{"score", 0.1}}),
                   LocateValveNotFound, "NG", 365.0, 16, 10, "run Alg success"},
        RecordCase{"an angle that is no number reads as a missing one: not found",
                   positioningMap({{"angle", std::numeric_limits<double>::quiet_NaN()}}), LocateValveNotFound, "NG",
                   365.0, 16, 0, "run Alg success"},
        RecordCase{"not calibrated: the result is not read",
                   [] {
                       QVariantMap map = positioningMap(kFound);
                       // The full result stays in the map, so the expected angle 361, error 0 and
                       // score 0 can only come from skipping it.
                       map["taskCali"] = false;
                       return map;
                   }(),
                   LocateNotCalibrated, "NG", 361.0, 0, 0, "no Cali"},
        RecordCase{"calibrated without a result: no task",
                   [] {
                       QVariantMap map = positioningMap(kFound);
                       // Removing the whole result differs from leaving out its fields: the error
                       // is then 0, not 16, and the angle 361, not 365.
                       map.remove("AlgoResult");
                       return map;
                   }(),
                   LocateNoTask, "NG", 361.0, 0, 0, "no task"}));

TEST(LocateMap, FoundRecordCarriesBothCentresTheTimeAndTheResultPicture)
{
    const LocateResult record = LocateMap::toRecord(positioningMap(kFound), {0.5, 10.0, -3.0});
    EXPECT_EQ(record.centerPix, QPointF(100.7, 50.2));
    EXPECT_EQ(record.center, QPointF(60, 22));
    EXPECT_DOUBLE_EQ(record.taskTime, 0.25);
    EXPECT_EQ(record.image.toImage().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_TRUE(record.imagePath.isEmpty()) << "filled where the picture is filed";
}

TEST(LocateMap, RecordsThatDidNotRunCarryTheOriginalPicture)
{
    // The result in this map holds a green picture and the original is grey, so the colour tells
    // which one the record took.
    QVariantMap map = positioningMap(kFound);
    map["taskCali"] = false;
    EXPECT_EQ(LocateMap::toRecord(map, {}).image.toImage().pixelColor(0, 0), QColor(Qt::gray));
    // Calibration is restored so that the second check reaches the missing result instead of
    // stopping at the calibration again.
    map["taskCali"] = true;
    map.remove("AlgoResult");
    EXPECT_EQ(LocateMap::toRecord(map, {}).image.toImage().pixelColor(0, 0), QColor(Qt::gray));
}

} // namespace
