/*
 * Runs the circle detector on synthetic pictures whose curves are known and checks what it finds,
 * rejects and logs. The constructor does the detecting, as the log test shows by merely
 * constructing a detector. The accuracy tests draw a picture, usually add noise, and let
 * expectFound compare the nearest detected circle with the drawn one to within a pixel. Others
 * feed pure noise or degenerate and edge-dense pictures, run detectors on several threads at once,
 * or capture the log. Fixed seeds make each run draw the same pictures.
 */
#include "circledetector.h"
#include "syntheticcircles.h"

#include <opencv2/imgproc.hpp>

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <vector>

namespace {

// Read access to the ellipses, which the station itself never reads.
struct CircleDetectorProbe : CircleDetector
{
    using CircleDetector::CircleDetector;
    using CircleDetector::circleCount;
    using CircleDetector::ellipseCount;
    using CircleDetector::ellipses;
};

// The detected circle nearest to a true one, by centre and radius distance.
const DetectedCircle *nearest(const std::vector<DetectedCircle> &circles, const cv::Vec3d &truth)
{
    // Stays null when the list is empty, which expectFound turns into a failure.
    const DetectedCircle *best = nullptr;
    double bestDistance = 1e300;
    for (const DetectedCircle &c : circles) {
        // Adding the radius difference tells concentric circles apart: against a truth of radius
        // 25, a circle of radius 45 on the same centre scores 20, and one of radius 25.5 scores
        // 0.5.
        const double d = std::hypot(c.x - truth[0], c.y - truth[1]) + std::fabs(c.r - truth[2]);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    return best;
}

void expectFound(const std::vector<DetectedCircle> &circles, const cv::Vec3d &truth, double tolerance)
{
    const DetectedCircle *c = nearest(circles, truth);
    // This ASSERT returns from this helper only, so it protects the dereferences below while the
    // calling test goes on to its next circle.
    ASSERT_NE(c, nullptr) << "nothing found near " << truth;
    EXPECT_LT(std::hypot(c->x - truth[0], c->y - truth[1]), tolerance) << "centre of " << truth;
    EXPECT_LT(std::fabs(c->r - truth[2]), tolerance) << "radius of " << truth;
}

TEST(CircleDetector, FindsNoisyDiscsOfEveryHubSize)
{
    cv::RNG rng(101);
    for (double radius : {8.0, 12.0, 20.0, 33.5, 60.0, 100.0}) {
        for (int trial = 0; trial < 3; ++trial) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " trial " << trial);
            // The 30 extra pixels leave 15 on each side, and still 12 after the centre is shifted
            // by up to 3.
            const int side = static_cast<int>(2 * radius) + 30;
            const cv::Point2d centre(side / 2.0 + rng.uniform(-3.0, 3.0), side / 2.0 + rng.uniform(-3.0, 3.0));
            // The upper bounds are exclusive, so the disc is at least 150 - 89 = 61 grey levels
            // brighter than the background.
            const int background = rng.uniform(20, 90), disc = rng.uniform(150, 240);
            cv::Mat picture = drawDiscs(cv::Size(side, side), background, {{centre, radius, disc}});
            addGaussianNoise(picture, 6.0, rng);
            const std::vector<DetectedCircle> circles = CircleDetector(picture).getCircles();
            EXPECT_EQ(circles.size(), 1u);
            expectFound(circles, cv::Vec3d(centre.x, centre.y, drawnRadius(radius)), 1.0);
        }
    }
}

// A clean disc is a single closed edge segment, which is never cut into line segments; its
// candidate must still be validated.
TEST(CircleDetector, ClosedSegmentWithoutLineSegmentsIsStillFound)
{
    const cv::Point2d centre(40.5, 39.25);
    const cv::Mat picture = drawDiscs(cv::Size(80, 80), 30, {{centre, 25, 200}});
    const std::vector<DetectedCircle> circles = CircleDetector(picture).getCircles();
    ASSERT_EQ(circles.size(), 1u);
    expectFound(circles, cv::Vec3d(centre.x, centre.y, drawnRadius(25)), 1.0);
}

TEST(CircleDetector, FindsArcsCoveringSixtyPercent)
{
    cv::RNG rng(7);
    for (double startDegrees : {0.0, 100.0, 250.0}) {
        SCOPED_TRACE(testing::Message() << "arc from " << startDegrees << " degrees");
        const cv::Point centre(70, 68);
        const int radius = 45;
        cv::Mat picture(140, 140, CV_8UC1, cv::Scalar(50));
        // A filled sector: 60 % of the circle's edge plus two straight radii.
        cv::ellipse(picture, centre, cv::Size(radius, radius), 0, startDegrees, startDegrees + 216, cv::Scalar(200),
                    cv::FILLED, cv::LINE_AA);
        addGaussianNoise(picture, 5.0, rng);
        const std::vector<DetectedCircle> circles = CircleDetector(picture).getCircles();
        // The number of circles is not asserted, so further curves found along the sector's
        // outline would not fail the test.
        expectFound(circles, cv::Vec3d(centre.x, centre.y, drawnRadius(radius)), 1.0);
    }
}

TEST(CircleDetector, FindsAnEllipseOfAxisRatioOnePointThreeAsAnEllipse)
{
    cv::RNG rng(3);
    for (double angle : {0.0, 30.0, 75.0}) {
        SCOPED_TRACE(testing::Message() << "rotated " << angle << " degrees");
        const cv::Point centre(80, 78);
        cv::Mat picture(160, 160, CV_8UC1, cv::Scalar(60));
        cv::ellipse(picture, centre, cv::Size(52, 40), angle, 0, 360, cv::Scalar(190), cv::FILLED, cv::LINE_AA);
        addGaussianNoise(picture, 5.0, rng);
        const CircleDetectorProbe detector(picture);
        EXPECT_TRUE(detector.getCircles().empty());
        ASSERT_EQ(detector.ellipses.size(), 1u);
        const DetectedEllipse &e = detector.ellipses.front();
        EXPECT_NEAR(e.cx, centre.x, 1.0);
        EXPECT_NEAR(e.cy, centre.y, 1.0);
        // Drawn edges lie about half a pixel outside the nominal axes; a and b are truncated.
        EXPECT_NEAR(std::max(e.a, e.b), 52, 1.5);
        EXPECT_NEAR(std::min(e.a, e.b), 40, 1.5);
        EXPECT_EQ(detector.ellipseCount, 1);
        EXPECT_EQ(detector.circleCount, 0);
    }
}

TEST(CircleDetector, FindsEveryOneOfConcentricCircles)
{
    cv::RNG rng(9);
    const cv::Point2d centre(80.3, 79.6);
    // From the outside in, the grey levels go 40, 200, 100, 220, 60, so neighbouring edges change
    // brightness in opposite directions and each of the four has a contrast of at least 100 before
    // noise.
    cv::Mat picture = drawDiscs(cv::Size(160, 160), 40,
                                {{centre, 65, 200}, {centre, 45, 100}, {centre, 25, 220}, {centre, 10, 60}});
    addGaussianNoise(picture, 5.0, rng);
    const std::vector<DetectedCircle> circles = CircleDetector(picture).getCircles();
    EXPECT_EQ(circles.size(), 4u);
    for (double radius : {65.0, 45.0, 25.0, 10.0})
        expectFound(circles, cv::Vec3d(centre.x, centre.y, drawnRadius(radius)), 1.0);
    // Largest first.
    for (size_t i = 1; i < circles.size(); ++i)
        EXPECT_GT(circles[i - 1].r, circles[i].r);
}

// The inner and outer edge of a thin ring are near-duplicates that merge into one circle or
// one ellipse.
TEST(CircleDetector, ThinRingGivesOneCurveOnItsMiddle)
{
    cv::RNG rng(4);
    for (int radius : {20, 40}) {
        SCOPED_TRACE(testing::Message() << "circular ring of radius " << radius);
        cv::Mat picture(120, 120, CV_8UC1, cv::Scalar(50));
        cv::circle(picture, cv::Point(60, 60), radius, cv::Scalar(200), 2, cv::LINE_AA);
        addGaussianNoise(picture, 4.0, rng);
        const std::vector<DetectedCircle> circles = CircleDetector(picture).getCircles();
        // The ring is 2 pixels thick, so its two edges lie about that far apart and would show up
        // as two circles if they were not merged.
        ASSERT_EQ(circles.size(), 1u);
        // The truth is the plain radius rather than drawnRadius, because the merged curve runs
        // along the middle of the stroke.
        expectFound(circles, cv::Vec3d(60, 60, radius), 1.0);
    }
    for (double angle : {0.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << "elliptical ring rotated " << angle << " degrees");
        cv::Mat picture(140, 140, CV_8UC1, cv::Scalar(50));
        cv::ellipse(picture, cv::Point(70, 70), cv::Size(50, 38), angle, 0, 360, cv::Scalar(200), 2, cv::LINE_AA);
        addGaussianNoise(picture, 4.0, rng);
        const CircleDetectorProbe detector(picture);
        EXPECT_TRUE(detector.getCircles().empty());
        ASSERT_EQ(detector.ellipses.size(), 1u);
        const DetectedEllipse &e = detector.ellipses.front();
        EXPECT_NEAR(e.cx, 70, 1.0);
        EXPECT_NEAR(e.cy, 70, 1.0);
        EXPECT_NEAR(std::max(e.a, e.b), 50, 1.5);
        EXPECT_NEAR(std::min(e.a, e.b), 38, 1.5);
        // Theta is in radians: 30 degrees is about 0.524, and the tolerance of 0.05 is nearly 3
        // degrees.
        EXPECT_NEAR(e.theta, angle * M_PI / 180, 0.05);
    }
}

TEST(CircleDetector, FindsTheCirclesOfAHubCentre)
{
    cv::RNG rng(12);
    std::vector<cv::Vec3d> truth;
    const cv::Mat picture = drawHubCentre(rng, truth);
    const std::vector<DetectedCircle> circles = CircleDetector(picture).getCircles();
    EXPECT_EQ(circles.size(), truth.size());
    for (const cv::Vec3d &t : truth)
        expectFound(circles, t, 1.0);
}

// The a-contrario validation allows about one false detection per 100 pictures of noise.
TEST(CircleDetector, NoisePicturesGiveAtMostOneFalseCirclePerHundred)
{
    cv::RNG rng(2024);
    int falseCircles = 0;
    for (int i = 0; i < 100; ++i) {
        cv::Mat noise(100, 100, CV_8UC1);
        if (i % 2 == 0) {
            rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
        } else {
            // Blurred noise has long, smooth level lines that make arcs.
            rng.fill(noise, cv::RNG::NORMAL, 128, 40);
            cv::GaussianBlur(noise, noise, cv::Size(), 2.0);
        }
        falseCircles += static_cast<int>(CircleDetector(noise).getCircles().size());
    }
    EXPECT_LE(falseCircles, 1);
}

// Checkerboards of every cell size, pictures of one row or column, 5 x 5 pictures, noise,
// crowds of small discs and lines, views with row gaps and tiny or empty pictures.
cv::Mat edgeDensePicture(cv::RNG &rng, int index)
{
    // The kinds take turns, so the caller's 1000 pictures include 125 of each.
    const int kind = index % 8;
    switch (kind) {
    case 0: {
        // The cell size steps with every eighth index: 1 for index 0, 2 for index 8, up to 9 for
        // index 64, then 1 again at 72.
        const int cell = 1 + index / 8 % 9;
        cv::Mat board(rng.uniform(8, 72), rng.uniform(8, 72), CV_8UC1);
        for (int r = 0; r < board.rows; ++r)
            for (int c = 0; c < board.cols; ++c)
                board.at<uchar>(r, c) = (r / cell + c / cell) % 2 ? 255 : 0;
        return board;
    }
    case 1: {
        cv::Mat line(1, rng.uniform(1, 200), CV_8UC1);
        rng.fill(line, cv::RNG::UNIFORM, 0, 256);
        // Indexes such as 1, 17 and 33 give a single row, and 9, 25 and 41 its transpose, a single
        // column.
        return index % 16 == 1 ? line : cv::Mat(line.t());
    }
    case 2: {
        cv::Mat small(5, 5, CV_8UC1);
        rng.fill(small, cv::RNG::UNIFORM, 0, 256);
        return small;
    }
    case 3: {
        cv::Mat noise(rng.uniform(3, 64), rng.uniform(3, 64), CV_8UC1);
        rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
        if (index % 3 == 0)
            cv::GaussianBlur(noise, noise, cv::Size(), rng.uniform(0.5, 3.0));
        return noise;
    }
    case 4: {
        std::vector<SyntheticDisc> discs;
        // Counting down draws the number of discs once; a random bound in the loop condition would
        // be drawn again on each pass.
        for (int k = rng.uniform(5, 40); k > 0; --k)
            discs.push_back({{rng.uniform(0.0, 64.0), rng.uniform(0.0, 64.0)}, rng.uniform(1.0, 20.0), rng.uniform(0, 256)});
        cv::Mat picture = drawDiscs(cv::Size(64, 64), rng.uniform(0, 256), discs);
        addGaussianNoise(picture, rng.uniform(0.0, 10.0), rng);
        return picture;
    }
    case 5: {
        cv::Mat picture(64, 64, CV_8UC1, cv::Scalar(rng.uniform(0, 256)));
        // End points range from -10 to 73, so lines can enter and leave the 64-pixel picture
        // through its borders.
        for (int k = rng.uniform(3, 30); k > 0; --k)
            cv::line(picture, cv::Point(rng.uniform(-10, 74), rng.uniform(-10, 74)),
                     cv::Point(rng.uniform(-10, 74), rng.uniform(-10, 74)), cv::Scalar(rng.uniform(0, 256)),
                     rng.uniform(1, 4), cv::LINE_AA);
        return picture;
    }
    case 6: {
        cv::Mat large(70, 70, CV_8UC1);
        rng.fill(large, cv::RNG::UNIFORM, 0, 256);
        cv::GaussianBlur(large, large, cv::Size(), 1.0);
        // The view fits at its largest, since 9 + 59 = 68 is below 70. Its rows keep the stride of
        // the 70-wide picture, so consecutive rows are not adjacent in memory.
        return large(cv::Rect(rng.uniform(0, 10), rng.uniform(0, 10), rng.uniform(5, 60), rng.uniform(5, 60)));
    }
    default: {
        // One in three of this kind, such as 7, 31 and 55, is a picture without any pixels.
        if (index % 24 == 7)
            return cv::Mat();
        const int side = rng.uniform(1, 7);
        cv::Mat tiny(side, side, CV_8UC1);
        rng.fill(tiny, cv::RNG::UNIFORM, 0, 256);
        return tiny;
    }
    }
}

// Run under the sanitizers this catches any read or write outside a buffer.
TEST(CircleDetector, EdgeDenseAndRandomPicturesGiveOnlyFiniteResults)
{
    cv::RNG rng(77);
    for (int i = 0; i < 1000; ++i) {
        const cv::Mat picture = edgeDensePicture(rng, i);
        SCOPED_TRACE(testing::Message() << "picture " << i << ": " << picture.cols << " x " << picture.rows);
        const CircleDetectorProbe detector(picture);
        for (const DetectedCircle &c : detector.getCircles()) {
            ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.r));
            ASSERT_GT(c.r, 0);
        }
        for (const DetectedEllipse &e : detector.ellipses) {
            ASSERT_TRUE(std::isfinite(e.cx) && std::isfinite(e.cy) && std::isfinite(e.theta));
            // Zero is allowed here because the axes are truncated, so a half axis below 1 becomes
            // 0.
            ASSERT_GE(std::min(e.a, e.b), 0);
        }
    }
}

TEST(CircleDetector, DetectorsOnSeveralThreadsAgreeWithOneThread)
{
    cv::RNG rng(55);
    std::vector<cv::Mat> pictures;
    std::vector<cv::Vec3d> truth;
    for (int i = 0; i < 3; ++i)
        pictures.push_back(drawHubCentre(rng, truth));
    // The lambda captures by reference, so the threads share one set of pictures. The futures are
    // declared after the pictures, and those from std::async wait in their destructors, so no
    // thread outlives the pictures even when an ASSERT leaves the test early.
    const auto detectAll = [&pictures] {
        std::vector<std::vector<DetectedCircle>> results;
        for (const cv::Mat &p : pictures)
            results.push_back(CircleDetector(p).getCircles());
        return results;
    };
    std::vector<std::future<std::vector<std::vector<DetectedCircle>>>> runs;
    // Without launch::async the runs could be deferred to get and then execute one after another
    // on this thread.
    for (int t = 0; t < 4; ++t)
        runs.push_back(std::async(std::launch::async, detectAll));
    const auto expected = detectAll();
    for (auto &run : runs) {
        const auto results = run.get();
        ASSERT_EQ(results.size(), expected.size());
        for (size_t i = 0; i < results.size(); ++i) {
            ASSERT_EQ(results[i].size(), expected[i].size());
            for (size_t k = 0; k < results[i].size(); ++k) {
                // The values are compared exactly, since state shared between detectors could show
                // up in the last digits alone.
                EXPECT_EQ(results[i][k].x, expected[i][k].x);
                EXPECT_EQ(results[i][k].y, expected[i][k].y);
                EXPECT_EQ(results[i][k].r, expected[i][k].r);
            }
        }
    }
}

// A message handler is a plain function pointer that cannot capture anything, so the messages are
// collected in a global.
QStringList g_detectorMessages;

void recordDetectorMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // While this handler is installed, messages of other types or categories are dropped rather
    // than passed on.
    if (type == QtDebugMsg && QString::fromLatin1(context.category) == QLatin1String("hx.engine.circles"))
        g_detectorMessages.append(message);
}

// The detector's summary line is a debug message of the engine's circles category, not console output.
TEST(CircleDetector, SummaryGoesToTheEngineLogAtDebugLevel)
{
    const cv::Mat picture = drawDiscs(cv::Size(60, 60), 30, {{cv::Point2d(30, 30), 15, 200}});
    g_detectorMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordDetectorMessage);

    testing::internal::CaptureStdout();
    // Built before the filter rule is set, so the category's debug output is still off and nothing
    // may be recorded.
    CircleDetector quiet(picture);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(g_detectorMessages.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("hx.engine.circles.debug=true"));
    CircleDetector verbose(picture);
    QLoggingCategory::setFilterRules(QString());
    // The handler is put back before the ASSERT below, since a failing ASSERT returns at once and
    // would leave it installed for later tests.
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_detectorMessages.size(), 1);
    EXPECT_TRUE(g_detectorMessages.front().contains(QLatin1String("1 circles"))) << g_detectorMessages.front().toStdString();
}

} // namespace
