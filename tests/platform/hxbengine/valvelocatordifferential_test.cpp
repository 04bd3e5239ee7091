/*
 * Runs a ValveLocator that is kept across many pictures against one built from the reference
 * parts, and requires results that agree to the last bit. The inputs are synthetic hubs, larger
 * and smaller versions of them, random scenes with random bands, and searches from several
 * threads. The bands for the hubs are calibrated once per design with the reference parts and then
 * looked up by a case's design index. Since the kept locator meets pictures of changing size,
 * content and channel count in a row, anything carried over from an earlier picture would show as
 * a difference.
 */
#include "randomscenes.h"
#include "referencelocatorparts.h"
#include "valvehubs.h"
#include "valvelocator.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <future>
#include <iomanip>
#include <vector>

namespace {

// Comparing bit patterns tells 0.0 from -0.0 and lets a NaN equal the same NaN; == would decide
// both the other way. The memcpy reads the representation without breaking the aliasing rules.
std::uint64_t bitsOf(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Every field of two results, bit for bit.
testing::AssertionResult sameLocation(const ValveLocation &found, const ValveLocation &landed)
{
    // A double added to ValveLocation is compared only once it has a row here.
    const struct
    {
        const char *name;
        double found, landed;
    } fields[] = {
        {"angle", found.angle, landed.angle},
        {"centre x", found.centre.x, landed.centre.x},
        {"centre y", found.centre.y, landed.centre.y},
        {"score", found.score, landed.score},
        {"wheel x", found.wheel.centre.x, landed.wheel.centre.x},
        {"wheel y", found.wheel.centre.y, landed.wheel.centre.y},
        {"wheel radius", found.wheel.radius, landed.wheel.radius},
        {"inner radius", found.innerRadius, landed.innerRadius},
        {"outer radius", found.outerRadius, landed.outerRadius},
        {"hole radius", found.holeRadius, landed.holeRadius},
    };
    if (found.error != landed.error || found.wheel.rimFound != landed.wheel.rimFound)
        return testing::AssertionFailure() << "error " << found.error << " instead of " << landed.error
                                           << ", rim found " << found.wheel.rimFound << " instead of "
                                           << landed.wheel.rimFound;
    for (const auto &field : fields) {
        // Seventeen significant digits tell two different finite doubles apart in the message; the
        // default six could print both sides alike.
        if (bitsOf(field.found) != bitsOf(field.landed))
            return testing::AssertionFailure() << field.name << " " << std::setprecision(17) << field.found
                                               << " instead of " << field.landed;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult sameBand(const std::optional<ValveBand> &found, const std::optional<ValveBand> &landed)
{
    // Two empty optionals count as equal. Past this check both have a value or neither has, so
    // testing found alone guards the reads of both.
    if (found.has_value() != landed.has_value())
        return testing::AssertionFailure() << (found ? "a band where the landed locator found none" : "no band");
    if (found && (bitsOf(found->inner) != bitsOf(landed->inner) || bitsOf(found->outer) != bitsOf(landed->outer)
                  || bitsOf(found->holeRadius) != bitsOf(landed->holeRadius)))
        return testing::AssertionFailure() << std::setprecision(17) << "band " << found->inner << " "
                                           << found->outer << " " << found->holeRadius << " instead of "
                                           << landed->inner << " " << landed->outer << " " << landed->holeRadius;
    return testing::AssertionSuccess();
}

// The landed locator: the reference parts, fresh buffers for every picture.
ValveLocation locateAsLanded(const cv::Mat &picture, const ValveBand &band)
{
    // The temporary lives for one search, so a leftover in the kept locator cannot be hidden by
    // the same leftover here.
    return ValveLocator(referenceValveLocatorParts()).locate(picture, band);
}

// The local static is filled on the first call, and later calls only read it. The order is that of
// valveHubDesigns(), so a case's design is the index of its band. A design whose calibration finds
// nothing still gets a default band, because skipping it would shift the indices of those after
// it.
const std::vector<ValveBand> &designBands()
{
    static const std::vector<ValveBand> bands = [] {
        std::vector<ValveBand> all;
        for (const ValveHubDesign &design : valveHubDesigns())
            all.push_back(ValveLocator(referenceValveLocatorParts())
                              .bandAt(drawSyntheticHub(design.params), syntheticValveCentre(design.params))
                              .value_or(ValveBand()));
        return all;
    }();
    return bands;
}

// The station's locator, kept from picture to picture, on the accuracy test's hubs with their
// own bands, with a neighbour design's band (mostly no valve), in colour, and calibrating at
// the valve and beside it.
TEST(ValveLocatorDifferential, PositioningPicturesGiveTheLandedResults)
{
    const ValveLocator locator;
    const ValveLocator landedCalibration(referenceValveLocatorParts());
    const std::vector<ValveHubCase> cases = valveHubCases(200, 20);
    int found = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "hub " << i);
        const cv::Mat picture = drawSyntheticHub(cases[i].params);
        const ValveBand &own = designBands()[cases[i].design];
        // The index wraps, so the last design borrows the band of the first.
        const ValveBand &other = designBands()[(cases[i].design + 1) % designBands().size()];
        const ValveLocation location = locator.locate(picture, own);
        ASSERT_TRUE(sameLocation(location, locateAsLanded(picture, own)));
        found += location.found() ? 1 : 0;
        ASSERT_TRUE(sameLocation(locator.locate(picture, other), locateAsLanded(picture, other)));
        // Every tenth hub is searched again as three channels with the same grey values, which
        // makes the kept locator change channel count and back between pictures.
        if (i % 10 == 0) {
            cv::Mat colour;
            cv::cvtColor(picture, colour, cv::COLOR_GRAY2BGR);
            ASSERT_TRUE(sameLocation(locator.locate(colour, own), locateAsLanded(colour, own)));
        }
        const cv::Point2d valve = syntheticValveCentre(cases[i].params);
        // The second click lies sqrt(81 + 16), about 9.8 pixels, from the valve centre. Whether it
        // yields a band is left open; both locators just have to agree.
        for (const cv::Point2d &click : {valve, valve + cv::Point2d(9.0, -4.0)})
            ASSERT_TRUE(sameBand(locator.bandAt(picture, click), landedCalibration.bandAt(picture, click)));
    }
    EXPECT_GT(found, 190); // most comparisons are of found valves
}

TEST(ValveLocatorDifferential, CameraSizedHubsGiveTheLandedResults)
{
    const ValveLocator locator;
    for (const ValveHubCase &c : valveHubCases(3, 40)) {
        // Going from 1000 to 777 and back with the next hub gives the kept locator both a
        // shrinking and a growing picture.
        for (int size : {1000, 777}) {
            SCOPED_TRACE(testing::Message() << size << " x " << size);
            const cv::Mat picture = drawSyntheticHub(resizedTo(c.params, size));
            const ValveBand &band = designBands()[c.design];
            ASSERT_TRUE(sameLocation(locator.locate(picture, band), locateAsLanded(picture, band)));
        }
    }
}

// Random scenes with random bands: rings that leave the picture, pictures too small to search,
// bands too thin for their hole.
TEST(ValveLocatorDifferential, RandomScenesAndBandsGiveTheLandedResults)
{
    const ValveLocator locator;
    // The fixed seed repeats the same scenes in each run, so a scene number from a failure trace
    // can be found again.
    cv::RNG rng(77);
    for (int i = 0; i < 250; ++i) {
        const cv::Mat scene = randomScene(rng);
        const double inner = rng.uniform(0.0, 1.5);
        // The outer radius exceeds the inner by at least 0.01, while the hole radius may reach
        // nearly 0.1 and so outgrow the band. Braces evaluate their elements left to right, which
        // keeps the order of the random draws fixed.
        const ValveBand band{inner, inner + rng.uniform(0.01, 0.5), rng.uniform(0.001, 0.1)};
        SCOPED_TRACE(testing::Message() << "scene " << i << ": " << scene.cols << " x " << scene.rows << ", band "
                                        << band.inner << " " << band.outer << " " << band.holeRadius);
        ASSERT_TRUE(sameLocation(locator.locate(scene, band), locateAsLanded(scene, band)));
    }
}

// Searches on several threads at once, through one locator and its copies, each find what a
// search alone finds.
TEST(ValveLocatorDifferential, OneLocatorServesSeveralThreadsAtOnce)
{
    const std::vector<ValveHubCase> cases = valveHubCases(12, 5);
    std::vector<cv::Mat> pictures;
    std::vector<ValveLocation> alone;
    for (const ValveHubCase &c : cases) {
        pictures.push_back(drawSyntheticHub(c.params));
        // The expected results are computed before a thread starts, which also fills designBands()
        // on this thread.
        alone.push_back(locateAsLanded(pictures.back(), designBands()[c.design]));
    }
    const ValveLocator locator;
    const auto locateAll = [&](const ValveLocator &l) {
        std::vector<ValveLocation> results;
        for (size_t i = 0; i < pictures.size(); ++i)
            results.push_back(l.locate(pictures[i], designBands()[cases[i].design]));
        return results;
    };
    // Declared after what the tasks refer to. The destructor of a future from std::async waits for
    // its task, so an early return from a failed assertion leaves no task using destroyed locals.
    std::vector<std::future<std::vector<ValveLocation>>> runs;
    for (int t = 0; t < 4; ++t) {
        const ValveLocator copy = locator;
        // Runs 1 and 3 share one locator, runs 0 and 2 each use their own copy, captured by value
        // because the local ends with the iteration. Without the async policy the runs could be
        // deferred to get() and follow one another.
        runs.push_back(std::async(std::launch::async, [&locateAll, &locator, copy, t] {
            return locateAll(t % 2 ? locator : copy);
        }));
    }
    for (auto &run : runs) {
        const std::vector<ValveLocation> results = run.get();
        ASSERT_EQ(results.size(), alone.size());
        for (size_t i = 0; i < results.size(); ++i)
            EXPECT_TRUE(sameLocation(results[i], alone[i])) << "hub " << i;
    }
}

} // namespace
