/*
 * Checks that the angle search finds the turn that brings a picture back onto a model's base,
 * using synthetic hubs turned by known angles and a plain serial score as references. The
 * whole-search tests take a model and a picture from setupFor, turn the picture, and compare what
 * fullSearch finds with 360 minus the turn. These setups are shared by the tests of the binary, so
 * a test that changes a shared model has to put it back. Further tests take the stages alone:
 * score records, candidate ranges and their narrowing, picture pyramids and per-level models. The
 * last ones run searches beside other searches or model loads.
 */
#include "angleranges.h"
#include "anglesearchcontext.h"
#include "imagecomparemodel.h"
#include "multiscaleimage.h"
#include "multiscaleimagecomparemodel.h"

#include "searchmodels.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cfloat>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSide = 344; // the outer side of a model trained on 1000-pixel pictures
constexpr float kFullTurn = 360.0f;

// One model per spoke count, its base a generator hub, and another picture of
// the same hub (other noise); built once per binary.
struct SearchSetup
{
    ImageCompareModel model;
    cv::Mat picture;
};

// Nothing locks the map, so tests that start threads fetch their setups before the threads run.
// Setups are not erased and sit behind pointers, so a returned reference stays valid while other
// spoke counts are added.
SearchSetup &setupFor(int spokes)
{
    static std::map<int, std::unique_ptr<SearchSetup>> setups;
    std::unique_ptr<SearchSetup> &setup = setups[spokes];
    if (!setup) {
        setup = std::make_unique<SearchSetup>();
        SyntheticHubParams p = searchHub(spokes, kSide);
        makeSearchModel(setup->model, floatHub(p));
        // The model is already trained here, so the new seed reaches the picture only: a search
        // compares two noisy pictures of one hub, not a picture with itself.
        p.seed = 7;
        setup->picture = floatHub(p);
    }
    return *setup;
}

// A file name in a folder of its own, removed with the object.
class ScratchFile
{
public:
    explicit ScratchFile(const char *name)
        : m_path(QFile::encodeName(QDir(m_dir.path()).filePath(QString::fromLatin1(name))).toStdString())
    {
    }
    const std::string &path() const { return m_path; }

private:
    // Declared before m_path, because members are initialised in this order and the path is built
    // from the folder's name. The folder has to live as long as the path is used.
    QTemporaryDir m_dir;
    std::string m_path;
};

// The angle that turns a picture turned counter-clockwise by theta back.
double turnBack(double theta)
{
    // The remainder maps a turn of 0 to 0 instead of 360; a turn of 37.4 gives 322.6. A theta
    // above 360 would give a negative angle, so callers pass turns from 0 to 360.
    return std::fmod(kFullTurn - theta, kFullTurn);
}

// One level scores the 360 whole degrees from 0 to 359 at full size. With more levels the coarsest
// picture is searched all round and the finer ones only near the candidates found there, if it
// shows a period.
AngleSearchOutcome fullSearch(ImageCompareModel &model, const cv::Mat &picture, int levels)
{
    return model.searchAngle(picture, levels, 1.0f, 0.0f, kFullTurn, ComparePart::Outer);
}

// ---------------------------------------------------------------- whole searches

struct TurnCase
{
    float theta;
    int levels;
};

void PrintTo(const TurnCase &c, std::ostream *os)
{
    *os << c.theta << " degrees at " << c.levels << " level(s)";
}

class TurnBack : public testing::TestWithParam<TurnCase>
{
};

// The search steps by whole degrees, so a turn of 37.4 cannot be met exactly: the ideal 322.6 lies
// between two steps, hence the tolerance of one degree. Turns of 0.4 and 359.6 put the answer next
// to the wrap at 360, where angleGap has to measure across it.
TEST_P(TurnBack, FindsTheAngleThatUndoesTheTurn)
{
    const TurnCase c = GetParam();
    for (int spokes : {5, 10}) {
        SCOPED_TRACE(testing::Message() << spokes << " spokes");
        SearchSetup &s = setupFor(spokes);
        const AngleSearchOutcome outcome = fullSearch(s.model, turnedBy(s.picture, c.theta), c.levels);
        EXPECT_LE(angleGap(outcome.angle, turnBack(c.theta)), 1.0) << "found " << outcome.angle;
        EXPECT_EQ(outcome.rotated.size(), s.model.getBaseImage().size());
    }
}

INSTANTIATE_TEST_SUITE_P(SearchAngle, TurnBack,
                         testing::ValuesIn(std::vector<TurnCase>{{0.0f, 1}, {0.4f, 1}, {3.0f, 1}, {37.4f, 1},
                                                                 {179.6f, 1}, {359.6f, 1}, {0.0f, 3}, {0.4f, 3},
                                                                 {3.0f, 3}, {37.4f, 3}, {179.6f, 3}, {359.6f, 3}}));

TEST(SearchAngle, ThreeLevelsAgreeWithTheExhaustiveSearchOnRandomTurns)
{
    // A fixed seed repeats the same turns on each run, so a failure can be reproduced.
    std::mt19937 random(4711);
    std::uniform_real_distribution<float> turn(0.0f, kFullTurn);
    for (int spokes : {5, 10, 20}) {
        SearchSetup &s = setupFor(spokes);
        for (int k = 0; k < 4; ++k) {
            const float theta = turn(random);
            SCOPED_TRACE(testing::Message() << spokes << " spokes turned by " << theta);
            const cv::Mat turned = turnedBy(s.picture, theta);
            const AngleSearchOutcome exhaustive = fullSearch(s.model, turned, 1);
            const AngleSearchOutcome coarseToFine = fullSearch(s.model, turned, 3);
            // Exact equality holds because both searches end on whole degrees at full size; the
            // coarse levels only choose which of them are scored.
            EXPECT_EQ(coarseToFine.angle, exhaustive.angle);
            EXPECT_LE(angleGap(exhaustive.angle, turnBack(theta)), 1.0);
            // Three full circles, 1080 angles, is what the search costs when no level narrows it,
            // so staying below that shows that candidate ranges were used.
            EXPECT_LT(coarseToFine.evaluatedAngles, exhaustive.evaluatedAngles * 3);
        }
    }
}

TEST(SearchAngle, ResultsDoNotDependOnTheNumberOfThreads)
{
    SearchSetup &s = setupFor(10);
    const cv::Mat turned = turnedBy(s.picture, 123.4f);
    // The thread count is global to OpenCV, so it is read first and set back before the parallel
    // search; otherwise that search and later tests would run on one thread.
    const int threads = cv::getNumThreads();
    for (int levels : {1, 3}) {
        SCOPED_TRACE(testing::Message() << levels << " level(s)");
        cv::setNumThreads(1);
        const AngleSearchOutcome serial = fullSearch(s.model, turned, levels);
        cv::setNumThreads(threads);
        const AngleSearchOutcome parallel = fullSearch(s.model, turned, levels);
        EXPECT_EQ(serial.angle, parallel.angle);
        EXPECT_EQ(cv::norm(serial.rotated, parallel.rotated, cv::NORM_INF), 0.0);
    }
}

// The first search runs without a call to buildMultiScale in this test, so it covers levels made
// on demand. The second follows a new base and an explicit rebuild; levels left from the
// five-spoke hub would not fit the seven-spoke one. Both pictures are turned by 50 degrees, so 310
// undoes the turn.
TEST(SearchAngle, BuildsItsPerLevelModelsWhenMissingAndAfterTheBaseChanged)
{
    ImageCompareModel model;
    SyntheticHubParams first = searchHub(5, kSide);
    makeSearchModel(model, floatHub(first));
    first.seed = 3;
    EXPECT_LE(angleGap(fullSearch(model, turnedBy(floatHub(first), 50.0f), 3).angle, 310.0), 1.0);

    // A new base picture and a rebuild: the coarse-to-fine search must follow it.
    SyntheticHubParams second = searchHub(7, kSide);
    second.valveAngleDeg = 20.0f;
    second.spokePhaseDeg = 20.0f;
    makeSearchModel(model, floatHub(second));
    model.buildMultiScale();
    second.seed = 3;
    EXPECT_LE(angleGap(fullSearch(model, turnedBy(floatHub(second), 50.0f), 3).angle, 310.0), 1.0);
}

// Three spokes yield no usable period in the coarse scores. The multi-level search then goes round
// the whole circle at each level and reports nothing found, while one level still returns its best
// angle, 340 for a turn of 20.
TEST(SearchAngle, NoPeriodAtAnyLevelGivesTheEmptyOutcome)
{
    SearchSetup &s = setupFor(3);
    const AngleSearchOutcome outcome = fullSearch(s.model, turnedBy(s.picture, 20.0f), 3);
    EXPECT_TRUE(outcome.rotated.empty());
    EXPECT_EQ(outcome.angle, -DBL_MAX);
    EXPECT_EQ(outcome.evaluatedAngles, 3 * 360); // every level searched the whole circle
    // The exhaustive search still finds the turn.
    EXPECT_LE(angleGap(fullSearch(s.model, turnedBy(s.picture, 20.0f), 1).angle, 340.0), 1.0);
}

// The hub centre as the inner half sees it: the middle 220 x 220 of a 440-pixel
// picture reduced to 76 x 76. One lug hole makes one turn the only match.
cv::Mat hubCentre(uint64_t seed, float turn)
{
    SyntheticHubParams p = searchHub(5, 440);
    // With the lug holes cut to one, the picture has no repeat within a turn that could match as
    // well as the right angle.
    p.lugHoleCount = 1;
    p.seed = seed;
    p.rotationDeg = turn;
    cv::Mat centre;
    // The crop leaves 110 pixels on each side (110 + 220 + 110 = 440), so its centre is the hub's
    // centre and a turn of the hub stays a turn about the middle of the small picture.
    cv::resize(floatHub(p)(cv::Rect(110, 110, 220, 220)), centre, cv::Size(76, 76), 0.0, 0.0, cv::INTER_LINEAR);
    return centre;
}

TEST(SearchAngle, InnerPartSearchesTheHubCentreBase)
{
    // The inner half is set through a model file.
    const ScratchFile file("inner_search_model.yml");
    const std::string &path = file.path();
    {
        // The storage lives in its own block because its destructor finishes and closes the file;
        // load must not read it before that.
        cv::FileStorage fs(path, cv::FileStorage::WRITE);
        fs << "insideBaseimage" << hubCentre(1, 0.0f);
    }
    ImageCompareModel model;
    ASSERT_TRUE(model.load(path));
    const AngleSearchOutcome outcome =
        model.searchAngle(hubCentre(5, 30.0f), 1, 1.0f, 0.0f, kFullTurn, ComparePart::Inner);
    // The base was written with turn 0 and the searched picture has turn 30, so the answer is 360
    // - 30 = 330. The seeds 1 and 5 keep the two pictures from being identical.
    EXPECT_LE(angleGap(outcome.angle, 330.0), 1.0) << "found " << outcome.angle;
    EXPECT_EQ(outcome.rotated.size(), cv::Size(76, 76));
}

// ---------------------------------------------------------------- single-level record

// A smooth random picture: noise blurred to features of a few pixels.
// The score of one angle computed plainly, one step after the other.
float referenceScore(const cv::Mat &picture, const cv::Mat &base, const cv::Mat &ring, double angle)
{
    // The centre is rounded to a whole pixel, as the turn must use the same point as the search to
    // give equal scores: an 80 x 72 picture turns about (40, 36). The turn comes before the
    // resize, since scaling 80 x 72 to 64 x 64 changes the proportions and the two steps cannot be
    // swapped.
    const cv::Point2f centre(static_cast<float>(cvRound(picture.cols / 2.0)), static_cast<float>(cvRound(picture.rows / 2.0)));
    cv::Mat turned;
    cv::warpAffine(picture, turned, cv::getRotationMatrix2D(centre, angle, 1.0), picture.size(), cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    // The temporary header keeps the turned pixels alive as the source while resize gives turned a
    // new buffer of another size.
    if (turned.size() != base.size())
        cv::resize(cv::Mat(turned), turned, base.size(), 0.0, 0.0, cv::INTER_LINEAR);
    cv::Mat difference = turned - base;
    // The ring is multiplied in before the norm squares the values, so a weight of 0.5 counts a
    // pixel's squared difference at a quarter. An empty ring leaves every pixel at full weight.
    if (!ring.empty())
        difference = difference.mul(ring);
    return static_cast<float>(cv::norm(difference, cv::NORM_L2));
}

struct RecordCase
{
    std::string name;
    cv::Size pictureSize;
    float start;
    float end;
    float step;
    bool ring;
    // Only the first and the last angle are listed. The end of an interval is exclusive: 170 to
    // 190 at step 1 ends with 189, and 0 to 10 at step 0.5 ends with 9.5.
    std::vector<double> angles; // the angles the record must hold
};

TEST(SearchAllAngles, ScoresEveryAngleAsAPlainSerialComputation)
{
    const cv::Size baseSize(64, 64);
    const std::vector<RecordCase> cases = {
        {"whole circle at 1 degree: 0 to 359", baseSize, 0.0f, 360.0f, 1.0f, true, {0.0, 1.0, 359.0}},
        {"an interval that starts at 170", baseSize, 170.0f, 190.0f, 1.0f, true, {170.0, 189.0}},
        {"negative start angles are used as they are", baseSize, -7.0f, 14.0f, 1.0f, true, {-7.0, 13.0}},
        {"half-degree steps", baseSize, 0.0f, 10.0f, 0.5f, true, {0.0, 9.5}},
        {"a picture of another size is brought to the base size", cv::Size(80, 72), 0.0f, 30.0f, 1.0f, true,
         {0.0, 29.0}},
        {"without a float ring mask the whole difference counts", baseSize, 0.0f, 30.0f, 1.0f, false, {0.0, 29.0}},
    };
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.name);
        ImageCompareModel model;
        const cv::Mat base = smoothRandom(baseSize, 1);
        makeSearchModel(model, base);
        // makeSearchModel leaves a ring mask in place; an empty one switches the weighting off for
        // this case.
        if (!c.ring)
            model.setMaskWeight(cv::Mat());
        const cv::Mat picture = smoothRandom(c.pictureSize, 2);
        AngleSearchResult record;
        model.searchAllAngles(picture, record, c.step, c.start, c.end, ComparePart::Outer);
        const int count = static_cast<int>((c.end - c.start) / c.step);
        // This stops the test on a wrong count, because the loop below indexes the scores up to
        // count - 1. From -7 to 14 at step 1 there are 21 scores.
        ASSERT_EQ(static_cast<int>(record.scores.size()), count);
        EXPECT_DOUBLE_EQ(record.angleAt(0), c.angles.front());
        EXPECT_DOUBLE_EQ(record.angleAt(count - 1), c.angles.back());
        for (int i = 0; i < count; ++i) {
            const float expected = referenceScore(picture, base, model.getMaskWeight(), record.angleAt(i));
            // The tolerance is relative, one part in ten thousand of the score, so it fits large
            // and small scores alike.
            ASSERT_NEAR(record.scores[static_cast<size_t>(i)], expected, 1e-4f * expected) << "index " << i;
        }
        // The picture handed out for the best angle is the one that was scored.
        const AngleSearchOutcome outcome =
            model.searchAngle(picture, 1, c.step, c.start, c.end, ComparePart::Outer);
        EXPECT_EQ(outcome.angle, record.bestAngle());
        EXPECT_EQ(outcome.rotated.size(), baseSize);
        const cv::Mat ring = model.getMaskWeight();
        // Scoring the returned picture again must give the best score in the record. That holds
        // only if the picture was turned by the best angle and already brought to the base size,
        // also when the input was 80 x 72.
        const cv::Mat scored = ring.empty() ? cv::Mat(outcome.rotated - base) : cv::Mat((outcome.rotated - base).mul(ring));
        EXPECT_FLOAT_EQ(static_cast<float>(cv::norm(scored, cv::NORM_L2)),
                        record.scores[static_cast<size_t>(record.bestIndex())]);
    }
}

// An interval holds its length divided by the step, cut to a whole number: 10 to 10.9 at step 1
// gives 0.9, hence no angle. Negative angles are valid results, so callers recognise an empty
// search by -DBL_MAX or the empty picture, not by the sign.
TEST(SearchAngle, SearchesNothingForAnEmptyPictureOrAnIntervalShorterThanAStep)
{
    ImageCompareModel model;
    makeSearchModel(model, smoothRandom(cv::Size(64, 64), 1));
    const cv::Mat picture = smoothRandom(cv::Size(64, 64), 2);
    const std::vector<std::pair<std::string, AngleSearchOutcome>> outcomes = {
        {"interval shorter than a step", model.searchAngle(picture, 1, 1.0f, 10.0f, 10.9f, ComparePart::Outer)},
        {"end before start", model.searchAngle(picture, 1, 1.0f, 20.0f, 10.0f, ComparePart::Outer)},
        {"step of 0", model.searchAngle(picture, 1, 0.0f, 0.0f, 360.0f, ComparePart::Outer)},
        {"empty picture", model.searchAngle(cv::Mat(), 1, 1.0f, 0.0f, 360.0f, ComparePart::Outer)},
        {"empty picture, three levels", model.searchAngle(cv::Mat(), 3, 1.0f, 0.0f, 360.0f, ComparePart::Outer)},
    };
    for (const auto &[name, outcome] : outcomes) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(outcome.rotated.empty());
        EXPECT_EQ(outcome.angle, -DBL_MAX);
        EXPECT_EQ(outcome.evaluatedAngles, 0);
    }
}

// A black picture stays black at any turn because the border is filled with 0, so all 40 angles
// from 10 to 49 score 0 against the black base and the first one has to win.
TEST(SearchAngle, EqualScoresGoToTheSmallestAngle)
{
    ImageCompareModel model;
    makeSearchModel(model, cv::Mat::zeros(64, 64, CV_32F));
    const AngleSearchOutcome outcome =
        model.searchAngle(cv::Mat::zeros(64, 64, CV_32F), 1, 1.0f, 10.0f, 50.0f, ComparePart::Outer);
    EXPECT_EQ(outcome.angle, 10.0);
    EXPECT_EQ(outcome.evaluatedAngles, 40);
}

// Ranges are half-open and in whole degrees here: {325, 336} covers 325 to 335, which makes 11
// scores. The record holds the scores of the winning range only, and its startAngle tells which
// range that was.
TEST(SearchRanges, KeepsTheRangeWithTheLowestScoreAndTheEarlierOnATie)
{
    SearchSetup &s = setupFor(5);
    // Turned by 30 degrees: the turn back is 330.
    const cv::Mat picture = turnedBy(s.picture, 30.0f);
    const auto searched = [&](const std::vector<cv::Range> &ranges) {
        AngleSearchResult result;
        s.model.searchRanges(picture, result, ranges, 1.0f, ComparePart::Outer);
        return result;
    };
    const AngleSearchResult best = searched({{100, 110}, {325, 336}, {0, 12}});
    EXPECT_EQ(best.startAngle, 325.0f);
    EXPECT_EQ(best.scores.size(), 11u);
    EXPECT_LE(angleGap(best.bestAngle(), 330.0), 1.0);
    // Both ranges hold the best angle: the earlier one is kept.
    EXPECT_EQ(searched({{320, 331}, {329, 340}}).startAngle, 320.0f);
    // A range without an angle takes no part; no ranges leave the record as it was.
    EXPECT_EQ(searched({{40, 40}, {325, 336}}).startAngle, 325.0f);
    EXPECT_TRUE(searched({}).scores.empty());
}

// Each picture is turned to the base before the two are compared, so their own turns of 30 and 200
// degrees should cancel out. What remains for one hub is mostly small turning error, while a
// ten-spoke hub cannot be turned onto a five-spoke one.
TEST(PairDistance, MeasuresTwoPicturesEachTurnedToTheBase)
{
    SearchSetup &s = setupFor(5);
    cv::Mat first;
    cv::Mat second;
    const double same = s.model.pairDistance(turnedBy(s.picture, 30.0f), turnedBy(s.picture, 200.0f), &first, &second);
    EXPECT_EQ(first.size(), s.model.getBaseImage().size());
    EXPECT_EQ(second.size(), s.model.getBaseImage().size());
    const double other = s.model.pairDistance(turnedBy(s.picture, 30.0f), setupFor(10).picture);
    // A refused pair returns -1, which would also pass the comparison below, so the sign is
    // checked first.
    EXPECT_GE(same, 0.0);
    EXPECT_LT(same, 0.2 * other) << "the same hub at two turns against two hubs";
    // Two sizes are taken only when the first is the base picture's.
    const cv::Mat smaller = s.picture(cv::Rect(0, 0, kSide - 4, kSide - 4)).clone();
    // The order of the arguments matters: a 340-pixel picture as the first is refused, but as the
    // second, after one of 344 pixels, it is accepted.
    EXPECT_EQ(s.model.pairDistance(smaller, s.picture), -1.0);
    EXPECT_GE(s.model.pairDistance(s.picture, smaller), 0.0);
}

// A missing base raises cv::Exception, unlike an empty picture, which gives the empty outcome;
// callers have to handle both.
TEST(SearchAngle, AnUntrainedPartIsAnErrorForTheCaller)
{
    ImageCompareModel model;
    EXPECT_THROW(model.searchAngle(smoothRandom(cv::Size(64, 64), 2), 1, 1.0f, 0.0f, 360.0f, ComparePart::Outer),
                 cv::Exception);
}

TEST(AngleSearchResult, BestOfAnEmptyRecordIsMinusDblMax)
{
    AngleSearchResult record;
    EXPECT_EQ(record.bestIndex(), -1);
    EXPECT_EQ(record.bestAngle(), -DBL_MAX);
    record.reset(cv::Mat(), cv::Point(0, 0), 1.0, 3);
    record.startAngle = 5.0f;
    record.scores = {2.0f, 1.0f, 1.0f};
    // The lowest score 1 stands at indices 1 and 2 and the earlier one wins. With start 5 and step
    // 1 its angle is 5 + 1 = 6.
    EXPECT_EQ(record.bestIndex(), 1);
    EXPECT_EQ(record.bestAngle(), 6.0);
}

// Two directions are never more than 180 degrees apart, so a plain difference above that is taken
// from 360: 10 and 350 differ by 340, which folds to 20.
TEST(AngleDifference, FoldsOntoHalfATurn)
{
    struct Case
    {
        float a, b, expected;
    };
    for (const Case &c : std::vector<Case>{{10.0f, 350.0f, 20.0f}, {90.0f, 270.0f, 180.0f}, {0.0f, 181.0f, 179.0f}}) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_FLOAT_EQ(foldedDifference(c.a, c.b), c.expected);
    }
    // Angles outside [0, 360) are brought in first.
    for (const Case &c : std::vector<Case>{{359.0f, 1.0f, 2.0f}, {-10.0f, 370.0f, 20.0f}, {-1.0f, 721.0f, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_FLOAT_EQ(circularDifference(c.a, c.b), c.expected);
    }
}

// ---------------------------------------------------------------- ranges

// 360 scores with valleys of depth 1 (the first one deeper) at the given angles.
std::vector<float> valleyScores(const std::vector<int> &valleys)
{
    std::vector<float> scores(360, 10.0f);
    for (size_t k = 0; k < valleys.size(); ++k) {
        for (int d = -8; d <= 8; ++d) {
            // Adding 360 keeps the index from going negative: valley 3 with d = -8 gives -5, which
            // lands on 355.
            float &s = scores[static_cast<size_t>((valleys[k] + d + 360) % 360)];
            // The first valley reaches down to 0.5 and the others to 1, so the lowest score is
            // unambiguous. At d = 8 the dip has faded to about 0.003, so cutting it there leaves
            // no visible edge; min keeps the deeper value where valleys overlap.
            s = std::min(s, 10.0f - (k == 0 ? 9.5f : 9.0f) * std::exp(-d * d / 8.0f));
        }
    }
    return scores;
}

// Each range reaches 10 degrees to both sides of its valley: a valley at 3 gives -7 to 13, written
// {-7, 14}. Bounds are not wrapped, so one may be negative or pass 360, as in {340, 361} for 350.
// The ranges are sorted by valley angle: starting from the deepest at 134, steps of 72 pass 360
// and reach 62, whose range is listed first.
TEST(CandidateRanges, OneRangeOf21DegreesPerValley)
{
    struct Case
    {
        std::string name;
        std::vector<int> valleys; // the first is the deepest
        std::vector<cv::Range> expected;
    };
    const std::vector<Case> cases = {
        {"valley at 3 starts its range below 0", {3, 75, 147, 219, 291},
         {{-7, 14}, {65, 86}, {137, 158}, {209, 230}, {281, 302}}},
        {"angles that wrapped past 360 come first", {134, 206, 278, 350, 62},
         {{52, 73}, {124, 145}, {196, 217}, {268, 289}, {340, 361}}},
        {"no period leaves no range", {100}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts with a stale entry, so the test also shows that old ranges are replaced,
        // even when no new range is found.
        std::vector<cv::Range> ranges{{1, 2}};
        candidateRanges(valleyScores(c.valleys), 1.0f, ranges);
        EXPECT_EQ(ranges, c.expected);
    }
    std::vector<cv::Range> ranges{{1, 2}};
    candidateRanges({}, 1.0f, ranges);
    EXPECT_TRUE(ranges.empty());
}

TEST(NarrowRanges, HalvesEachRangeAboutItsBestAngle)
{
    // Range [-7, 14) with its best at column 10 (angle 3): [-3, 8); range
    // [100, 111) with its best at column 4 (angle 104): [101, 106).
    cv::Mat scores(2, 21, CV_32F, cv::Scalar(5.0f));
    scores.at<float>(0, 10) = 1.0f;
    scores.at<float>(1, 4) = 1.0f;
    scores.at<float>(1, 6) = 1.0f; // a tie: the first column wins
    std::vector<cv::Range> ranges{{-7, 14}, {100, 121}};
    narrowRanges(scores, 1.0f, ranges, 0.5f);
    // In row 1 the best angle is 100 + 4 = 104. The new range {98, 109} holds 11 angles, six below
    // the best and four above, the same split as {-3, 8} about 3.
    EXPECT_EQ(ranges, (std::vector<cv::Range>{{-3, 8}, {98, 109}}));
    cv::Mat narrow(1, 11, CV_32F, cv::Scalar(5.0f));
    narrow.at<float>(0, 5) = 0.0f;
    std::vector<cv::Range> eleven{{100, 111}};
    narrowRanges(narrow, 1.0f, eleven, 0.5f);
    // The best is 100 + 5 = 105, and the 11 angles shrink to five, 102 to 106: three below the
    // best and one above.
    EXPECT_EQ(eleven, (std::vector<cv::Range>{{102, 107}}));
}

// ---------------------------------------------------------------- pyramids

TEST(MultiScaleImage, HalvesThePictureLevelByLevel)
{
    const cv::Mat picture = smoothRandom(cv::Size(344, 344), 3);
    MultiScaleImage pyramid;
    pyramid.setImage(picture);
    pyramid.setLevelCount(3);
    pyramid.build();
    // Because level 0 uses the caller's pixels, changing the picture after build would change that
    // level but not the reduced ones.
    EXPECT_EQ(pyramid.levelAt(0).data, picture.data); // full size shares the picture
    EXPECT_EQ(pyramid.levelAt(1).size(), cv::Size(172, 172));
    EXPECT_EQ(pyramid.levelAt(2).size(), cv::Size(86, 86));
    // A level outside the pyramid is answered with an empty picture, not an error, so callers have
    // to test for it.
    EXPECT_TRUE(pyramid.levelAt(3).empty());
    EXPECT_TRUE(pyramid.levelAt(-1).empty());

    // A reduction to nothing repeats the previous level.
    MultiScaleImage tiny;
    tiny.setImage(cv::Mat(2, 2, CV_32F, cv::Scalar(1.0f)));
    tiny.setLevelCount(3);
    tiny.build();
    EXPECT_EQ(tiny.levelAt(1).size(), cv::Size(1, 1));
    EXPECT_EQ(tiny.levelAt(2).size(), cv::Size(1, 1));
}

// Records the level pictures it is handed.
class RecordingProcessor : public LevelProcessor
{
public:
    // The list is borrowed, not owned, so it has to exist for as long as the pyramid calls this
    // processor.
    explicit RecordingProcessor(std::vector<cv::Size> *sizes)
        : m_sizes(sizes)
    {
    }
    void processLevel(const cv::Mat &level, MultiScaleImage &, void *argument) override
    {
        m_sizes->push_back(level.size());
        // The argument is the pointer given to process, passed on untyped; this processor takes it
        // for an int, so its caller must pass the address of one.
        ++*static_cast<int *>(argument);
    }

private:
    std::vector<cv::Size> *m_sizes;
};

TEST(MultiScaleImage, ProcessHandsTheFinerLevelsToItsProcessor)
{
    MultiScaleImage pyramid;
    pyramid.setImage(cv::Mat(40, 40, CV_32F, cv::Scalar(0.0f)));
    pyramid.setLevelCount(3);
    pyramid.build();
    int calls = 0;
    pyramid.process(&calls); // nothing attached: nothing happens
    std::vector<cv::Size> sizes;
    pyramid.setLevelProcessor(std::make_unique<RecordingProcessor>(&sizes));
    pyramid.process(&calls);
    EXPECT_EQ(calls, 2);
    // Of the levels 40, 20 and 10, the coarsest is not handed out, and the other two come from
    // coarse to fine, the order in which a search refines its result.
    EXPECT_EQ(sizes, (std::vector<cv::Size>{{20, 20}, {40, 40}}));
}

TEST(MultiScaleImageCompareModel, HoldsOneReducedModelPerLevel)
{
    SearchSetup &s = setupFor(5);
    // A value other than the default DBL_MAX is set so that the check below can tell a copied
    // threshold from an untouched one.
    s.model.setDisThre(2.5);
    MultiScaleImageCompareModel levels(3, 0.5f);
    levels.setModel(s.model);
    levels.buildLevels();
    const std::vector<int> sides{344, 172, 86};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const ImageCompareModel *m = levels.modelAt(level);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getBaseImage().size(), cv::Size(sides[level], sides[level]));
        EXPECT_EQ(m->getWeightMat().size(), m->getBaseImage().size());
        EXPECT_EQ(m->getMaskWeight().size(), m->getBaseImage().size());
        // This holds for level 0 as well, which has the same size as the source, so a later change
        // to the source's pixels does not reach the levels.
        EXPECT_NE(m->getBaseImage().data, s.model.getBaseImage().data); // its own copy
        EXPECT_EQ(m->getDisThre(), DBL_MAX); // the threshold is not copied
    }
    EXPECT_EQ(levels.modelAt(3), nullptr);
    // The model is shared through setupFor, so the threshold goes back to its default for the
    // tests that follow.
    s.model.setDisThre(DBL_MAX);
}

TEST(MultiScaleImageCompareModel, FiveSpokesEndWithFiveElevenDegreeRanges)
{
    SearchSetup &s = setupFor(5);
    MultiScaleImageCompareModel levels(3, 0.5f);
    levels.setModel(s.model);
    levels.buildLevels();
    MultiScaleImage pyramid;
    pyramid.setImage(turnedBy(s.picture, 100.0f));
    pyramid.setLevelCount(3);
    pyramid.build();
    // The context is given a pointer to the pyramid, which therefore has to stay alive and be
    // built before the levels are processed.
    AngleSearchContext context(&pyramid);
    levels.process(context);
    // Quarter size: 360 angles; half size: five ranges of 21; full size: five of 11.
    EXPECT_EQ(context.evaluatedAngles(), 360 + 5 * 21 + 5 * 11);
    // The result is the record of the last, full-size pass, reduced to the best of its five
    // ranges. For a turn of 100 degrees that range lies around 260.
    EXPECT_EQ(context.result().scores.size(), 11u);
    EXPECT_LE(angleGap(context.result().bestAngle(), 260.0), 1.0);
}

// ---------------------------------------------------------------- threads

TEST(SearchConcurrency, TwoModelsSearchAtOnceWithTheirOwnResults)
{
    SearchSetup &five = setupFor(5);
    SearchSetup &ten = setupFor(10);
    const cv::Mat a = turnedBy(five.picture, 33.0f);
    const cv::Mat b = turnedBy(ten.picture, 77.0f);
    // The expected angles are found before any thread starts, so each concurrent search is
    // compared with the result of an undisturbed one, down to exact equality.
    const double expectedA = fullSearch(five.model, a, 3).angle;
    const double expectedB = fullSearch(ten.model, b, 1).angle;
    std::atomic<int> mismatches{0};
    // The counter is the one object both threads write, so it is atomic; the models and pictures
    // come in as pointers and are separate for each thread.
    const auto searches = [&mismatches](ImageCompareModel *model, const cv::Mat *picture, int levels, double expected) {
        for (int i = 0; i < 4; ++i) {
            if (fullSearch(*model, *picture, levels).angle != expected)
                ++mismatches;
        }
    };
    std::thread first(searches, &five.model, &a, 3, expectedA);
    std::thread second(searches, &ten.model, &b, 1, expectedB);
    first.join();
    second.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(SearchConcurrency, LoadingWhileAnotherThreadSearchesNeverMixesTwoModels)
{
    // Two model files of different sides: every search must see one whole model.
    const ScratchFile scratchX("concurrent_x.yml");
    const ScratchFile scratchY("concurrent_y.yml");
    const std::string &fileX = scratchX.path();
    const std::string &fileY = scratchY.path();
    {
        ImageCompareModel x;
        makeSearchModel(x, floatHub(searchHub(5, kSide)));
        ASSERT_TRUE(x.save(fileX));
        ImageCompareModel y;
        makeSearchModel(y, floatHub(searchHub(10, 256)));
        ASSERT_TRUE(y.save(fileY));
    }
    const cv::Mat picture = turnedBy(setupFor(5).picture, 33.0f);
    struct Expected
    {
        double angle;
        cv::Size size;
    };
    // Each file is searched alone first, so the concurrent part knows the two valid outcomes for
    // each level count.
    std::map<std::pair<int, int>, Expected> expected; // (file, levels) -> outcome
    for (int file : {0, 1}) {
        for (int levels : {1, 3}) {
            ImageCompareModel alone;
            ASSERT_TRUE(alone.load(file == 0 ? fileX : fileY));
            const AngleSearchOutcome o = fullSearch(alone, picture, levels);
            expected[{file, levels}] = {o.angle, o.rotated.size()};
        }
    }

    ImageCompareModel model;
    // File X is loaded before the threads start, so the first search already has a model to work
    // on. The loader then begins with Y, which makes every one of its loads a real change of
    // model.
    ASSERT_TRUE(model.load(fileX));
    std::atomic<int> failedLoads{0};
    std::atomic<int> mixed{0};
    std::thread loader([&] {
        for (int i = 0; i < 6; ++i) {
            if (!model.load(i % 2 == 0 ? fileY : fileX))
                ++failedLoads;
        }
    });
    std::thread searcher([&] {
        for (int i = 0; i < 8; ++i) {
            const int levels = i % 2 == 0 ? 1 : 3;
            const AngleSearchOutcome o = fullSearch(model, picture, levels);
            // The keys were filled in above, so operator[] inserts nothing here, and only this
            // thread touches the map while both run.
            const Expected &x = expected[{0, levels}];
            const Expected &y = expected[{1, levels}];
            // Angle and size must come from the same file. A 344-pixel result with the angle that
            // belongs to the 256-pixel model matches neither and is counted as mixed.
            const bool isX = o.angle == x.angle && o.rotated.size() == x.size;
            const bool isY = o.angle == y.angle && o.rotated.size() == y.size;
            if (!isX && !isY)
                ++mixed;
        }
    });
    loader.join();
    searcher.join();
    EXPECT_EQ(failedLoads.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
}

} // namespace
