/*
 * Tests recognition from the single comparison up to the batched one, with plain one-after-another
 * comparison as the yardstick. A library of trained models and held-out pictures is built once per
 * process and read by most of the tests; those that switch the cache on or retrain work on copies
 * loaded from model files. The batched results must match the plain ones bit for bit, in angles,
 * counts and cache use as well as distances. The last tests repeat this while another thread
 * trains a model, inside or outside the list.
 */
#include "batchedcomparison.h"
#include "distancestatistics.h"
#include "framerecognition.h"
#include "imagecomparemodel.h"

#include "lanepathtest.h"
#include "levelbylevelsearch.h"
#include "trainedmodels.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

constexpr int kSide = 400;
constexpr int kTrainingPictures = 3;
constexpr int kHeldOutPictures = 2;
// Pictures of this side give models of outer side 164, those of kSide 136: a second group.
constexpr int kOtherSide = 480;
// The prepared side of this picture side, 152, is 16 pixels off 136 and 12 off 164.
constexpr int kSideSixteenOff = 440;

// Six hub models trained on their own pictures and calibrated against the
// others' in the model manager's order, and pictures of each hub with new turns
// and disturbances that training did not see; built once per process.
struct Library
{
    // hubs, heldOut and models share one index: models[k] was trained on pictures of hubs[k], and
    // heldOut[k] shows that same hub.
    std::vector<HubModelRecipe> hubs;
    std::vector<std::vector<cv::Mat>> heldOut;
    std::vector<std::unique_ptr<ImageCompareModel>> models;
    // Two hubs trained on pictures of kOtherSide, uncalibrated, and a held-out picture of each.
    std::vector<std::unique_ptr<ImageCompareModel>> otherSide;
    // Indexed like otherSide, not like hubs: entry 0 belongs to hub 1 and entry 1 to hub 5.
    std::vector<cv::Mat> otherSideHeldOut;

    // The pointers are borrowed and in hub order, so a place in this list is also an index into
    // hubs and heldOut. They stay valid because the library is never destroyed.
    std::vector<ICompareModel *> modelList() const
    {
        std::vector<ICompareModel *> list;
        for (const auto &model : models)
            list.push_back(model.get());
        return list;
    }
};

const Library &library()
{
    // The initialiser runs once, on the first call, even if several threads arrive together. The
    // object is held by pointer and lives until the process ends, so no destruction order at exit
    // can invalidate the models.
    static const Library *trained = [] {
        auto *l = new Library;
        l->hubs = sixHubModels(kSide);
        std::vector<std::vector<cv::Mat>> training;
        for (size_t k = 0; k < l->hubs.size(); ++k) {
            // Training pictures are drawn with 100 + k and held-out ones with 900 + k, so the two
            // sets of a hub come from different numbers.
            training.push_back(hubPictures(l->hubs[k].params, kTrainingPictures, 100 + k));
            l->heldOut.push_back(hubPictures(l->hubs[k].params, kHeldOutPictures, 900 + k));
        }
        l->models = trainedAndCalibrated(training);
        const std::vector<HubModelRecipe> otherHubs = sixHubModels(kOtherSide);
        // Two hubs are enough to form a second size group. They are trained but not calibrated
        // against the others, so nothing here relies on their rejecting a foreign hub.
        for (size_t k : {1, 5}) {
            l->otherSide.push_back(std::make_unique<ImageCompareModel>());
            l->otherSide.back()->setRepeatNum(otherHubs[k].params.spokeCount);
            l->otherSide.back()->train(hubPictures(otherHubs[k].params, 2, 200 + k));
            l->otherSideHeldOut.push_back(hubPictures(otherHubs[k].params, 1, 250 + k).front());
        }
        return l;
    }();
    return *trained;
}

// What the station measures: three levels, the size check on, no penalty.
double stationDistance(ImageCompareModel &model, const cv::Mat &frame)
{
    // Tests that expect equality with this distance must pass the same arguments; plainDetails
    // repeats them for the batched tests.
    return model.compare(frame, nullptr, 3, true, 0, 0.0, 0.0);
}

TEST(Recognition, EachHeldOutPictureIsAcceptedByItsOwnModelOnlyAndNamesIt)
{
    const Library &l = library();
    for (size_t k = 0; k < l.models.size(); ++k) {
        const ImageCompareModel &model = *l.models[k];
        SCOPED_TRACE(l.hubs[k].name);
        // The stored threshold must be exactly what distanceThreshold gives for the two sample
        // distances, so calibration and formula cannot drift apart.
        EXPECT_EQ(model.getDisThre(), distanceThreshold(model.getTrueSampleDisMax(), model.getFalseSampleMinDis()));
        EXPECT_LT(model.getDisThre(), DBL_MAX) << "calibrated";
        EXPECT_EQ(model.getRepeatNum(), l.hubs[k].params.spokeCount);
    }
    for (size_t own = 0; own < l.heldOut.size(); ++own) {
        for (size_t p = 0; p < l.heldOut[own].size(); ++p) {
            SCOPED_TRACE(testing::Message() << l.hubs[own].name << ", held-out picture " << p);
            const cv::Mat &frame = l.heldOut[own][p];
            // Filled in list order, so it can be compared as a whole with the distances of
            // recognizeFrame.
            std::vector<double> serial;
            for (size_t k = 0; k < l.models.size(); ++k) {
                serial.push_back(stationDistance(*l.models[k], frame));
                // A rejection is reported as DBL_MAX, so any smaller value counts as accepted.
                // Exactly one place in the row, the hub's own, may be below it.
                if (k == own)
                    EXPECT_LT(serial.back(), DBL_MAX) << "rejected by its own model";
                else
                    EXPECT_EQ(serial.back(), DBL_MAX) << "accepted by " << l.hubs[k].name;
            }
            const FrameRecognition recognition = recognizeFrame(frame, l.modelList());
            EXPECT_EQ(recognition.model, static_cast<int>(own));
            EXPECT_EQ(recognition.distance, serial[own]);
            EXPECT_EQ(recognition.distances, serial) << "the parallel loop measures what one model after another does";
        }
    }

    // The same model twice: equal distances, and the earlier entry wins.
    const FrameRecognition tie =
        recognizeFrame(l.heldOut[2].front(), {l.models[0].get(), l.models[2].get(), l.models[2].get()});
    // The result is a place in the list passed in, not a hub number: places 1 and 2 both hold
    // model 2, and place 1 is named.
    EXPECT_EQ(tie.model, 1);
    EXPECT_EQ(tie.distances[1], tie.distances[2]);
}

TEST(Recognition, ThreeLevelsScoreFewerFullSizeAnglesThanOneAndDecideAlike)
{
    const Library &l = library();
    for (size_t own = 0; own < l.heldOut.size(); ++own) {
        for (size_t p = 0; p < l.heldOut[own].size(); ++p) {
            const cv::Mat &frame = l.heldOut[own][p];
            for (size_t k = 0; k < l.models.size(); ++k) {
                SCOPED_TRACE(testing::Message() << l.hubs[own].name << " picture " << p << " against "
                                                << l.hubs[k].name);
                ImageCompareModel &model = *l.models[k];
                // The two calls differ only in the number of levels, 3 against 1, so a difference
                // in the decision can come only from the coarse-to-fine search.
                const CompareDetail coarseToFine = model.compareInDetail(frame, nullptr, 3, true, 0, 0.0, 0.0);
                const CompareDetail exhaustive = model.compareInDetail(frame, nullptr, 1, true, 0, 0.0, 0.0);
                EXPECT_EQ(coarseToFine.distance < DBL_MAX, exhaustive.distance < DBL_MAX) << "the same decision";
                // The own hub shows its spoke period at the coarsest level: the whole circle is
                // scored once at quarter size, then one range of 21 angles per spoke at half
                // size and one of 11 at full size, where the exhaustive search turns the
                // full-size picture 360 times. The inner half is exhaustive in both.
                if (k == own) {
                    const int spokes = l.hubs[own].params.spokeCount;
                    // For a hub of 5 spokes the outer search scores 360 angles at quarter size, 21
                    // * 5 = 105 at half size and 11 * 5 = 55 at full size, 520 in all against 360.
                    // The total is higher by 32 * 5 = 160, yet only 55 of the angles are full
                    // size.
                    EXPECT_EQ(coarseToFine.evaluatedAngles, exhaustive.evaluatedAngles + (21 + 11) * spokes);
                }
            }
        }
    }
}

TEST(Recognition, ConcurrentComparisonsGiveTheSerialResults)
{
    // Four trained models (no calibration is needed for this) and a picture of each hub.
    const std::vector<HubModelRecipe> hubs = sixHubModels(kSide);
    std::vector<std::unique_ptr<ImageCompareModel>> models;
    std::vector<cv::Mat> frames;
    for (size_t k = 0; k < 4; ++k) {
        models.push_back(std::make_unique<ImageCompareModel>());
        models.back()->setRepeatNum(hubs[k].params.spokeCount);
        models.back()->train(hubPictures(hubs[k].params, 2, 300 + k));
        frames.push_back(hubPictures(hubs[k].params, 1, 400 + k).front());
    }
    // serial[k][f]: model k against frame f, one comparison at a time.
    std::vector<std::vector<double>> serial(models.size());
    // Measured before any thread starts, so these values are free of concurrency. The size check
    // is off here and in the threads alike.
    for (size_t k = 0; k < models.size(); ++k) {
        for (const cv::Mat &frame : frames)
            serial[k].push_back(models[k]->compare(frame, nullptr, 3, false, 0, 0.0, 0.0));
    }
    // Each model on its own thread, plus a second thread on the first model, all at once.
    std::vector<std::vector<double>> concurrent(models.size() + 1);
    // The outer vector already has its final size, so each thread appends only to its own inner
    // vector and no reallocation moves the others.
    std::vector<std::thread> threads;
    for (size_t t = 0; t < concurrent.size(); ++t) {
        // The index is captured by value because the loop variable changes while the threads run.
        // What is captured by reference outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            // With 4 models there are 5 threads: thread 4 wraps round to model 0 and shares it
            // with thread 0.
            ImageCompareModel &model = *models[t % models.size()];
            for (const cv::Mat &frame : frames)
                concurrent[t].push_back(model.compare(frame, nullptr, 3, false, 0, 0.0, 0.0));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (size_t t = 0; t < concurrent.size(); ++t) {
        SCOPED_TRACE(testing::Message() << "thread " << t);
        EXPECT_EQ(concurrent[t], serial[t % models.size()]);
    }
}

TEST(Recognition, WithoutAnAcceptingModelNoModelIsNamed)
{
    const cv::Mat frame(kSide, kSide, CV_8U, cv::Scalar(0));
    ImageCompareModel untrained;
    // An empty list is valid input and gives -1, DBL_MAX and no distances.
    const FrameRecognition none = recognizeFrame(frame, {});
    EXPECT_EQ(none.model, -1);
    EXPECT_EQ(none.distance, DBL_MAX);
    EXPECT_TRUE(none.distances.empty());
    // A null entry and an untrained model both count as rejections and keep their places, so three
    // entries still give three distances.
    const FrameRecognition rejected = recognizeFrame(frame, {&untrained, nullptr, &untrained});
    EXPECT_EQ(rejected.model, -1);
    EXPECT_EQ(rejected.distances, std::vector<double>(3, DBL_MAX));
}

// ------------------------------------------------- batched against one after another

bool sameBits(double a, double b)
{
    // Stricter than ==, which takes 0.0 and -0.0 as equal, and it also lets a NaN match a NaN of
    // the same bits.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What comparing the models one after another on the plain path gives.
std::vector<CompareDetail> plainDetails(const cv::Mat &frame, const std::vector<ICompareModel *> &models)
{
    std::vector<CompareDetail> details;
    for (ICompareModel *model : models) {
        CompareDetail detail;
        // The exact type is asked for, not a base class: a derived model may override compare, and
        // compareInDetail would pass its override by. For such a model only the distance is filled
        // in and the rest keeps its defaults. The null test has to come first, since typeid of a
        // dereferenced null pointer throws.
        if (model && typeid(*model) == typeid(ImageCompareModel))
            detail = static_cast<ImageCompareModel *>(model)->compareInDetail(frame, nullptr, 3, true, 0, 0.0, 0.0);
        else if (model)
            detail.distance = model->compare(frame, nullptr, 3, true, 0, 0.0, 0.0);
        // Null entries add a default detail, so index i of the result still belongs to model i.
        details.push_back(detail);
    }
    return details;
}

void expectSameDetails(const std::vector<CompareDetail> &batched, const std::vector<CompareDetail> &plain)
{
    // Guards the indexing below. A failed ASSERT leaves only this function, so the calling test
    // goes on.
    ASSERT_EQ(batched.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "model " << i);
        EXPECT_TRUE(sameBits(batched[i].distance, plain[i].distance))
            << batched[i].distance << " against " << plain[i].distance;
        EXPECT_TRUE(sameBits(batched[i].outer, plain[i].outer));
        EXPECT_TRUE(sameBits(batched[i].inner, plain[i].inner));
        EXPECT_EQ(batched[i].outerAngle, plain[i].outerAngle);
        EXPECT_EQ(batched[i].innerAngle, plain[i].innerAngle);
        EXPECT_EQ(batched[i].evaluatedAngles, plain[i].evaluatedAngles);
        // Cache use is compared too, so callers must bring both sides to the same cache state
        // beforehand.
        EXPECT_EQ(batched[i].fromCache, plain[i].fromCache);
    }
}

// A model of its own kind: its compare answers otherwise than the base class's.
class FixedDistanceModel : public ImageCompareModel
{
public:
    // A search that took this model for a plain ImageCompareModel would measure it and miss the
    // constant 0.5.
    double compare(cv::Mat, cv::Mat *, int, bool, int, double, double) override { return 0.5; }
};

struct DifferentialCase
{
    std::string name;
    cv::Mat frame;
    std::vector<ICompareModel *> models;
};

// Every list of the table: the six calibrated models, the two of the other
// side, an untrained model and a model of another kind.
std::vector<DifferentialCase> differentialCases()
{
    const Library &l = library();
    // Static, because the returned cases hold bare pointers to these two models after the function
    // has ended.
    static ImageCompareModel untrained;
    static FixedDistanceModel otherKind;
    // The finished list holds the six calibrated models at places 0 to 5, the other side at 6 and
    // 7, the untrained model at 8 and the other kind at 9. Dropping place 0 below removes the very
    // hub that the absent-hub case shows.
    std::vector<ICompareModel *> all = l.modelList();
    for (const auto &model : l.otherSide)
        all.push_back(model.get());
    all.push_back(&untrained);
    all.push_back(&otherKind);
    const std::vector<ICompareModel *> withoutFirstHub(all.begin() + 1, all.end());

    std::vector<DifferentialCase> cases;
    for (size_t own = 0; own < l.heldOut.size(); ++own) {
        for (size_t p = 0; p < l.heldOut[own].size(); ++p)
            cases.push_back({l.hubs[own].name + " held out " + std::to_string(p), l.heldOut[own][p], all});
    }
    for (size_t k = 0; k < l.otherSideHeldOut.size(); ++k)
        cases.push_back({"other side held out " + std::to_string(k), l.otherSideHeldOut[k], all});
    cases.push_back({"a hub absent from the list", l.heldOut[0][0], withoutFirstHub});
    cases.push_back({"a prepared side 16 pixels off",
                     hubPictures(resizedTo(l.hubs[0].params, kSideSixteenOff), 1, 31).front(), all});
    cv::Mat colour;
    // Three equal channels: the picture is the same as the grey one, only its type differs.
    cv::cvtColor(l.heldOut[2][0], colour, cv::COLOR_GRAY2BGR);
    cases.push_back({"a colour frame", colour, all});
    cases.push_back({"a 221-pixel frame", hubPictures(resizedTo(l.hubs[0].params, 221), 1, 32).front(), all});
    // The repeated model stands at places 0 and 2, with another between them, so results must be
    // handed back by place and not by model.
    cases.push_back({"a model listed twice", l.heldOut[1][0], {all[1], all[0], all[1]}});
    return cases;
}

// On each path of the ring lanes; the level-by-level reference as well.
class BatchedRecognitionPaths : public LanePathTest
{
};

// The plain details are computed anew on each lane path and then compared with three routes: the
// default batched search, recognizeFrame, and a search object passed in by the caller.
TEST_P(BatchedRecognitionPaths, GiveEveryDistanceAndAngleOfThePlainPathBitForBit)
{
    for (const DifferentialCase &c : differentialCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<CompareDetail> plain = plainDetails(c.frame, c.models);
        // A default CompareRequest has to mean the same as the arguments in plainDetails: three
        // levels, size check on, no penalty. Changing a default on one side alone breaks this
        // test.
        expectSameDetails(compareWithEach(c.frame, c.models, CompareRequest()), plain);
        expectSameDetails(recognizeFrame(c.frame, c.models).details, plain);
        LevelByLevelSearch reference;
        expectSameDetails(compareWithEach(c.frame, c.models, CompareRequest(), reference), plain);
    }
}

// A TEST_P body runs only for the parameters instantiated for it; without this line no path would
// be tested.
HX_INSTANTIATE_LANE_PATHS(BatchedRecognitionPaths);

TEST(BatchedRecognition, OtherSearchLevelsGoThePlainWay)
{
    const Library &l = library();
    CompareRequest exhaustive;
    // Only the level count leaves the defaults, so the plain call below differs from the usual
    // arguments in that one place.
    exhaustive.levels = 1;
    const cv::Mat &frame = l.heldOut[3][1];
    const std::vector<CompareDetail> batched = compareWithEach(frame, l.modelList(), exhaustive);
    for (size_t k = 0; k < l.models.size(); ++k) {
        SCOPED_TRACE(l.hubs[k].name);
        const CompareDetail plain = l.models[k]->compareInDetail(frame, nullptr, 1, true, 0, 0.0, 0.0);
        EXPECT_TRUE(sameBits(batched[k].distance, plain.distance));
        EXPECT_EQ(batched[k].evaluatedAngles, plain.evaluatedAngles);
    }
}

// Copies of three calibrated models through their model files.
std::vector<std::unique_ptr<ImageCompareModel>> loadedCopies(const QTemporaryDir &dir)
{
    const Library &l = library();
    std::vector<std::unique_ptr<ImageCompareModel>> copies;
    for (size_t k = 0; k < 3; ++k) {
        // encodeName turns the QString into the 8-bit form that the local file system expects, as
        // save and load take a std::string. A second call with the same directory writes m0.yml to
        // m2.yml again from the same models.
        const std::string path =
            QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("m%1.yml").arg(k))).toStdString();
        EXPECT_TRUE(l.models[k]->save(path));
        copies.push_back(std::make_unique<ImageCompareModel>());
        EXPECT_TRUE(copies.back()->load(path));
        // The cache is switched on for the copies only; the library's models are saved but not
        // altered.
        copies.back()->setEnableCache(true);
    }
    return copies;
}

std::vector<ICompareModel *> listOf(const std::vector<std::unique_ptr<ImageCompareModel>> &models)
{
    std::vector<ICompareModel *> list;
    for (const auto &model : models)
        list.push_back(model.get());
    return list;
}

TEST(BatchedRecognition, WithTheCacheOnARepeatedFrameIsServedAsThePlainPathServesIt)
{
    const Library &l = library();
    QTemporaryDir dir;
    // Two separate sets, so that a distance cached by the plain path cannot serve the batched one,
    // or the other way round.
    const auto plainModels = loadedCopies(dir);
    const auto batchedModels = loadedCopies(dir);
    // The order is first sight, immediate repeat, another frame, then the first frame again. It
    // covers filling the cache, a hit, and what a frame in between does to the entry.
    for (const cv::Mat &frame : {l.heldOut[0][0], l.heldOut[0][0], l.heldOut[1][0], l.heldOut[0][0]}) {
        const std::vector<CompareDetail> plain = plainDetails(frame, listOf(plainModels));
        expectSameDetails(recognizeFrame(frame, listOf(batchedModels)).details, plain);
    }
    // The loop ended on this frame, so it must still be cached. This shows that the agreement
    // above was not reached with the cache idle.
    EXPECT_TRUE(recognizeFrame(l.heldOut[0][0], listOf(batchedModels)).details[0].fromCache);
}

TEST(BatchedRecognition, ASnapshotsResultIsKeptOnlyWhileTheModelsStateIsUnchanged)
{
    const Library &l = library();
    QTemporaryDir dir;
    const auto models = loadedCopies(dir);
    ImageCompareModel &model = *models[0];
    const cv::Mat &frame = l.heldOut[0][0];
    // Measured on a clone, so the distance is known while the frame itself stays uncached and can
    // still be snapshotted.
    const double distance = model.compare(frame.clone(), nullptr, 3, true, 0, 0.0, 0.0);

    ImageCompareModel::Snapshot snapshot;
    ASSERT_EQ(model.takeSnapshot(frame, snapshot), ImageCompareModel::SnapshotStatus::Taken);
    // Writes back the value already there: the call itself makes the snapshot stale, not a
    // difference in the threshold.
    model.setDisThre(model.getDisThre());
    EXPECT_FALSE(model.adoptSnapshotResult(frame, snapshot, distance)) << "a setter changes the state";
    // Checks that the refused result was not stored after all. This comparison then caches the
    // frame, which is why the next snapshot reports Plain.
    EXPECT_FALSE(model.compareInDetail(frame, nullptr, 3, true, 0, 0.0, 0.0).fromCache);

    ASSERT_EQ(model.takeSnapshot(frame, snapshot), ImageCompareModel::SnapshotStatus::Plain)
        << "the plain comparison above cached the frame";
    // The same pixels in new memory: the expected Taken shows that equal content alone is no cache
    // hit.
    const cv::Mat other = frame.clone();
    ASSERT_EQ(model.takeSnapshot(other, snapshot), ImageCompareModel::SnapshotStatus::Taken);
    EXPECT_TRUE(model.adoptSnapshotResult(other, snapshot, distance));
    EXPECT_TRUE(model.compareInDetail(other, nullptr, 3, true, 0, 0.0, 0.0).fromCache) << "kept in the cache";

    ImageCompareModel untrained;
    // A model without training offers nothing to snapshot and is left to the plain comparison.
    EXPECT_EQ(untrained.takeSnapshot(frame, snapshot), ImageCompareModel::SnapshotStatus::Plain);
}

TEST(BatchedRecognition, ATrainingOfAModelOutsideTheListChangesNoResult)
{
    const Library &l = library();
    const std::vector<ICompareModel *> models = l.modelList();
    std::vector<std::vector<CompareDetail>> plain;
    // The expected details are taken before the trainer starts, so they cannot be touched by it.
    for (size_t own = 0; own < l.heldOut.size(); ++own)
        plain.push_back(plainDetails(l.heldOut[own][0], models));

    ImageCompareModel outside;
    outside.setRepeatNum(l.hubs[4].params.spokeCount);
    const std::vector<cv::Mat> pictures = hubPictures(l.hubs[4].params, 3, 77);
    // Must be true before the thread starts; the trainer clears it once, after its last round. The
    // do loop below runs at least one recognition even if training is over by then.
    std::atomic<bool> training{true};
    std::thread trainer([&] {
        for (int round = 0; round < 2; ++round)
            outside.train(pictures);
        training = false;
    });
    int rounds = 0;
    do {
        for (size_t own = 0; own < l.heldOut.size(); ++own) {
            SCOPED_TRACE(testing::Message() << "round " << rounds << ", " << l.hubs[own].name);
            expectSameDetails(recognizeFrame(l.heldOut[own][0], models).details, plain[own]);
        }
        ++rounds;
    } while (training);
    // The trainer uses local variables by reference, so it must be joined before they go out of
    // scope. An ASSERT placed directly in the loop could return early and destroy a running
    // std::thread, which ends the process.
    trainer.join();
}

TEST(BatchedRecognition, AModelRetrainedMeanwhileGivesItsDistanceBeforeOrAfterTheTraining)
{
    const Library &l = library();
    QTemporaryDir dir;
    auto models = loadedCopies(dir);
    // The same frame is recognized in each round. With the cache on, a stored distance could
    // answer instead of a measurement against the current state.
    for (const auto &model : models)
        model->setEnableCache(false);
    const std::vector<ICompareModel *> list = listOf(models);
    const cv::Mat &frame = l.heldOut[1][1];
    const std::vector<CompareDetail> before = plainDetails(frame, list);

    // The same training on a model of the same settings gives the state after it.
    const std::vector<cv::Mat> pictures = hubPictures(l.hubs[1].params, 3, 88);
    ImageCompareModel retrained;
    retrained.setRepeatNum(models[1]->getRepeatNum());
    // The threshold decides whether compare reports a distance or DBL_MAX, so it has to match for
    // the expected value to hold.
    retrained.setDisThre(models[1]->getDisThre());
    retrained.train(pictures);
    const double after = retrained.compare(frame, nullptr, 3, true, 0, 0.0, 0.0);
    // If both distances were equal, the either-or check in the loop could not tell the states
    // apart. It also stands before the thread starts, where leaving the test early needs no join.
    ASSERT_FALSE(sameBits(after, before[1].distance)) << "the training must change the distance";

    // Trained again and again, the model is free between the trainings, so that
    // recognitions meet it busy as well as changed after their snapshot.
    std::atomic<bool> training{true};
    std::thread trainer([&] {
        // Both rounds use the same pictures, so the state after the second is expected to give the
        // same distance as after the first. Only two distances are therefore allowed.
        for (int round = 0; round < 2; ++round)
            models[1]->train(pictures);
        training = false;
    });
    int rounds = 0;
    do {
        SCOPED_TRACE(testing::Message() << "round " << rounds++);
        const std::vector<CompareDetail> batched = recognizeFrame(frame, list).details;
        // Which of the two appears depends on timing, but a value from a half-trained state
        // matches neither.
        EXPECT_TRUE(sameBits(batched[1].distance, before[1].distance) || sameBits(batched[1].distance, after))
            << batched[1].distance;
        // The neighbours in the list are not trained and must keep their distances, whatever
        // happens to the model between them.
        EXPECT_TRUE(sameBits(batched[0].distance, before[0].distance));
        EXPECT_TRUE(sameBits(batched[2].distance, before[2].distance));
    } while (training);
    trainer.join();
    // After the join no training is under way, so only the distance after it is right; the earlier
    // one would mean that old state was kept.
    EXPECT_TRUE(sameBits(recognizeFrame(frame, list).details[1].distance, after));
}

} // namespace
