#include "distancestatistics.h"
#include "framerecognition.h"
#include "imagecomparemodel.h"

#include "trainedmodels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kSide = 400;
constexpr int kTrainingPictures = 3;
constexpr int kHeldOutPictures = 2;

// Six hub models trained on their own pictures and calibrated against the
// others' in the model manager's order, and pictures of each hub with new turns
// and disturbances that training did not see; built once per process.
struct Library
{
    std::vector<HubModelRecipe> hubs;
    std::vector<std::vector<cv::Mat>> heldOut;
    std::vector<std::unique_ptr<ImageCompareModel>> models;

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
    static const Library *trained = [] {
        auto *l = new Library;
        l->hubs = sixHubModels(kSide);
        std::vector<std::vector<cv::Mat>> training;
        for (size_t k = 0; k < l->hubs.size(); ++k) {
            training.push_back(hubPictures(l->hubs[k].params, kTrainingPictures, 100 + k));
            l->heldOut.push_back(hubPictures(l->hubs[k].params, kHeldOutPictures, 900 + k));
        }
        l->models = trainedAndCalibrated(training);
        return l;
    }();
    return *trained;
}

// What the station measures: three levels, the size check on, no penalty.
double stationDistance(ImageCompareModel &model, const cv::Mat &frame)
{
    return model.compare(frame, nullptr, 3, true, 0, 0.0, 0.0);
}

TEST(Recognition, EachHeldOutPictureIsAcceptedByItsOwnModelOnlyAndNamesIt)
{
    const Library &l = library();
    for (size_t k = 0; k < l.models.size(); ++k) {
        const ImageCompareModel &model = *l.models[k];
        SCOPED_TRACE(l.hubs[k].name);
        EXPECT_EQ(model.getDisThre(), distanceThreshold(model.getTrueSampleDisMax(), model.getFalseSampleMinDis()));
        EXPECT_LT(model.getDisThre(), DBL_MAX) << "calibrated";
        EXPECT_EQ(model.getRepeatNum(), l.hubs[k].params.spokeCount);
    }
    for (size_t own = 0; own < l.heldOut.size(); ++own) {
        for (size_t p = 0; p < l.heldOut[own].size(); ++p) {
            SCOPED_TRACE(testing::Message() << l.hubs[own].name << ", held-out picture " << p);
            const cv::Mat &frame = l.heldOut[own][p];
            std::vector<double> serial;
            for (size_t k = 0; k < l.models.size(); ++k) {
                serial.push_back(stationDistance(*l.models[k], frame));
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
    EXPECT_EQ(tie.model, 1);
    EXPECT_EQ(tie.distances[1], tie.distances[2]);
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
    for (size_t k = 0; k < models.size(); ++k) {
        for (const cv::Mat &frame : frames)
            serial[k].push_back(models[k]->compare(frame, nullptr, 3, false, 0, 0.0, 0.0));
    }
    // Each model on its own thread, plus a second thread on the first model, all at once.
    std::vector<std::vector<double>> concurrent(models.size() + 1);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < concurrent.size(); ++t) {
        threads.emplace_back([&, t] {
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
    const FrameRecognition none = recognizeFrame(frame, {});
    EXPECT_EQ(none.model, -1);
    EXPECT_EQ(none.distance, DBL_MAX);
    EXPECT_TRUE(none.distances.empty());
    const FrameRecognition rejected = recognizeFrame(frame, {&untrained, nullptr, &untrained});
    EXPECT_EQ(rejected.model, -1);
    EXPECT_EQ(rejected.distances, std::vector<double>(3, DBL_MAX));
}

} // namespace
