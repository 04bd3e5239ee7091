/*
 * Checks that the circle detector gives bit-identical results whichever pixel passes and workspace
 * it runs on. Each picture goes through detectAsLanded, which uses the reference passes in a new
 * workspace, and through the detector under test. In the parameterised tests that detector keeps
 * its workspace from picture to picture, so that leftovers from an earlier one would show, and the
 * tests repeat for each vector pass set. The comparison takes edge segments, then circles, then
 * ellipses, and reports the first difference. A last test covers detectors built without a
 * workspace argument.
 */
#include "circledetector.h"
#include "circledetectorworkspace.h"
#include "pixelpasssets.h"
#include "randomscenes.h"
#include "referencepixelpasses.h"
#include "valvehubs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <memory>
#include <vector>

namespace {

// The using declarations inherit the constructors and open the ellipses and segments to this test.
struct CircleDetectorProbe : CircleDetector
{
    using CircleDetector::CircleDetector;
    using CircleDetector::ellipses;
    using CircleDetector::segments;
};

struct Detection
{
    std::vector<DetectedCircle> circles;
    std::vector<DetectedEllipse> ellipses;
    std::vector<std::vector<cv::Point>> segments; // the validated edge segments the curves come from
};

Detection detect(const cv::Mat &picture, CircleDetectorWorkspace &workspace)
{
    const CircleDetectorProbe detector(picture, workspace);
    // The three lists are returned by value, so they outlive the detector and the next use of the
    // workspace.
    return {detector.getCircles(), detector.ellipses, detector.segments};
}

// The landed detector: the reference passes with fresh buffers.
Detection detectAsLanded(const cv::Mat &picture)
{
    CircleDetectorWorkspace fresh(referenceCirclePixelPasses());
    return detect(picture, fresh);
}

std::uint64_t bitsOf(double v)
{
    // Comparing bits is stricter than ==: 0.0 and -0.0 count as different, while a NaN equals
    // another with the same bits.
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Every parameter, bit for bit, and every edge segment; the message shows all digits.
testing::AssertionResult sameDetection(const Detection &found, const Detection &landed)
{
    // Segments are compared first because the curves come from them, so the message points at the
    // earliest stage that differs.
    if (found.segments != landed.segments)
        return testing::AssertionFailure() << "other edge segments: " << found.segments.size() << " instead of "
                                           << landed.segments.size();
    const auto fail = [](const char *what, size_t i, double a, double b) {
        return testing::AssertionFailure() << what << " " << i << ": " << std::setprecision(17) << a << " instead of "
                                           << b;
    };
    // The loops below index both sides alike, so the sizes must match first.
    if (found.circles.size() != landed.circles.size() || found.ellipses.size() != landed.ellipses.size())
        return testing::AssertionFailure() << found.circles.size() << " circles and " << found.ellipses.size()
                                           << " ellipses instead of " << landed.circles.size() << " and "
                                           << landed.ellipses.size();
    for (size_t i = 0; i < found.circles.size(); ++i) {
        const DetectedCircle &a = found.circles[i], &b = landed.circles[i];
        if (bitsOf(a.x) != bitsOf(b.x))
            return fail("x of circle", i, a.x, b.x);
        if (bitsOf(a.y) != bitsOf(b.y))
            return fail("y of circle", i, a.y, b.y);
        if (bitsOf(a.r) != bitsOf(b.r))
            return fail("r of circle", i, a.r, b.r);
    }
    for (size_t i = 0; i < found.ellipses.size(); ++i) {
        const DetectedEllipse &a = found.ellipses[i], &b = landed.ellipses[i];
        if (bitsOf(a.cx) != bitsOf(b.cx))
            return fail("cx of ellipse", i, a.cx, b.cx);
        if (bitsOf(a.cy) != bitsOf(b.cy))
            return fail("cy of ellipse", i, a.cy, b.cy);
        // The fail helper takes one number per side, so both axes are packed into it: 52 and 40
        // print as 52000040.
        if (a.a != b.a || a.b != b.b)
            return fail("axes of ellipse", i, a.a * 1e6 + a.b, b.a * 1e6 + b.b);
        if (bitsOf(a.theta) != bitsOf(b.theta))
            return fail("theta of ellipse", i, a.theta, b.theta);
    }
    return testing::AssertionSuccess();
}

// The detector on one workspace of a vector pass set, kept from picture to picture of changing
// sizes, against the landed detector on every picture.
class CircleDetectorDifferential : public PixelPassSetTest
{
protected:
    void SetUp() override
    {
        PixelPassSetTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before passes() is used.
        if (!IsSkipped())
            m_workspace = std::make_unique<CircleDetectorWorkspace>(passes());
    }

    // Compares one picture; counts what was compared.
    void expectLanded(const cv::Mat &picture)
    {
        const Detection landed = detectAsLanded(picture);
        // A failing ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop at the first differing picture. The totals below grow
        // only after a match.
        ASSERT_TRUE(sameDetection(detect(picture, *m_workspace), landed));
        m_circles += landed.circles.size();
        m_ellipses += landed.ellipses.size();
    }

    // The totals cover a single test, since the framework makes a new fixture object for each one.
    // They count the landed curves, which equal the found ones by then.
    size_t m_circles = 0;
    size_t m_ellipses = 0;

private:
    std::unique_ptr<CircleDetectorWorkspace> m_workspace;
};

// The pictures of the valve locator's accuracy test, its hub designs, and hubs of camera size.
TEST_P(CircleDetectorDifferential, PositioningPicturesGiveTheLandedCirclesAndEllipses)
{
    for (const ValveHubDesign &design : valveHubDesigns()) {
        SCOPED_TRACE(design.name);
        ASSERT_NO_FATAL_FAILURE(expectLanded(drawSyntheticHub(design.params)));
    }
    const std::vector<ValveHubCase> cases = valveHubCases(200, 20);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "hub " << i);
        ASSERT_NO_FATAL_FAILURE(expectLanded(drawSyntheticHub(cases[i].params)));
    }
    for (const ValveHubCase &c : valveHubCases(2, 40)) {
        SCOPED_TRACE("1000 x 1000 hub");
        ASSERT_NO_FATAL_FAILURE(expectLanded(drawSyntheticHub(resizedTo(c.params, 1000))));
    }
    EXPECT_GT(m_circles, 600u); // the comparison is not an empty one
}

TEST_P(CircleDetectorDifferential, RandomScenesGiveTheLandedCirclesAndEllipses)
{
    cv::RNG rng(4242);
    for (int i = 0; i < 400; ++i) {
        const cv::Mat scene = randomScene(rng);
        SCOPED_TRACE(testing::Message() << "scene " << i << ": " << scene.cols << " x " << scene.rows);
        ASSERT_NO_FATAL_FAILURE(expectLanded(scene));
    }
    // These floors fail the test if the scenes yield too few curves for the comparison to mean
    // much.
    EXPECT_GT(m_circles, 100u);
    EXPECT_GT(m_ellipses, 20u);
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, CircleDetectorDifferential, testing::ValuesIn(kVectorPassSets), passSetName);

// A detector with a workspace of its own (as training runs it) gives the landed results too.
TEST(CircleDetectorDifferential, DetectorWithItsOwnWorkspaceGivesTheLandedResults)
{
    cv::RNG rng(99);
    for (int i = 0; i < 40; ++i) {
        const cv::Mat scene = randomScene(rng);
        SCOPED_TRACE(testing::Message() << "scene " << i);
        const CircleDetectorProbe own(scene);
        ASSERT_TRUE(sameDetection({own.getCircles(), own.ellipses, own.segments}, detectAsLanded(scene)));
    }
}

} // namespace
