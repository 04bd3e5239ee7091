// Recognition of pictures as a line camera takes them: stronger light changes,
// noise and blur than the training pictures, vignetting, a highlight, a hub a
// few pixels off the centre and a little off scale, JPEG compression.
#include "imagecomparemodel.h"

#include "trainedmodels.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 400;
constexpr int kTrainingPictures = 3;
constexpr int kCameraPictures = 6; // per hub model

// Disturbances of the camera pictures, beyond those of the training pictures.
constexpr float kGainSpread = 0.2f; // gain 0.8 .. 1.2
constexpr float kMostNoise = 5.0f; // grey levels
constexpr float kMostBlur = 1.5f; // pixels
constexpr float kMostDecentring = 3.0f; // pixels in each direction
constexpr float kScaleSpread = 0.01f;
constexpr double kMostVignetting = 0.3; // light lost at the picture's corners
constexpr double kMostHighlight = 60.0; // grey levels at the highlight's middle
constexpr int kWorstJpegQuality = 60;
constexpr int kBestJpegQuality = 90;

// Light falling off toward the corners: 1 - v x (distance / half diagonal)^2.
void vignette(cv::Mat &picture, double strength)
{
    const double centre = (picture.cols - 1) / 2.0;
    const double halfDiagonal2 = 2.0 * centre * centre;
    cv::Mat f;
    picture.convertTo(f, CV_32F);
    for (int y = 0; y < f.rows; ++y) {
        float *row = f.ptr<float>(y);
        for (int x = 0; x < f.cols; ++x) {
            const double d2 = (x - centre) * (x - centre) + (y - centre) * (y - centre);
            row[x] *= static_cast<float>(1.0 - strength * d2 / halfDiagonal2);
        }
    }
    f.convertTo(picture, CV_8U);
}

// A bright Gaussian spot, as a lamp's reflection on the metal.
void highlight(cv::Mat &picture, cv::Point2f at, double sigma, double amplitude)
{
    cv::Mat f;
    picture.convertTo(f, CV_32F);
    for (int y = 0; y < f.rows; ++y) {
        float *row = f.ptr<float>(y);
        for (int x = 0; x < f.cols; ++x) {
            const double d2 = (x - at.x) * (x - at.x) + (y - at.y) * (y - at.y);
            row[x] += static_cast<float>(amplitude * std::exp(-d2 / (2.0 * sigma * sigma)));
        }
    }
    f.convertTo(picture, CV_8U);
}

cv::Mat jpegRoundTrip(const cv::Mat &picture, int quality)
{
    std::vector<uchar> bytes;
    EXPECT_TRUE(cv::imencode(".jpg", picture, bytes, {cv::IMWRITE_JPEG_QUALITY, quality}));
    return cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
}

// `count` pictures of a hub model at random turns under the disturbances above.
std::vector<cv::Mat> cameraPictures(const SyntheticHubParams &model, int count, uint64_t seed)
{
    cv::RNG rng(seed);
    std::vector<cv::Mat> pictures;
    for (int k = 0; k < count; ++k) {
        SyntheticHubParams p = model;
        p.rotationDeg = rng.uniform(0.0, 360.0);
        p.gain = rng.uniform(1.0f - kGainSpread, 1.0f + kGainSpread);
        p.offset = rng.uniform(-6.0f, 6.0f);
        p.noiseSigma = rng.uniform(1.0f, kMostNoise);
        p.blurSigma = rng.uniform(0.0f, kMostBlur);
        p.centreOffset = cv::Point2f(rng.uniform(-kMostDecentring, kMostDecentring),
                                     rng.uniform(-kMostDecentring, kMostDecentring));
        p.scale = rng.uniform(1.0f - kScaleSpread, 1.0f + kScaleSpread);
        p.seed = rng.next();
        cv::Mat picture = drawSyntheticHub(p);
        vignette(picture, rng.uniform(0.0, kMostVignetting));
        const double angle = rng.uniform(0.0, 2.0 * CV_PI);
        const double radius = rng.uniform(0.0, 0.4 * kSide);
        highlight(picture,
                  cv::Point2f(static_cast<float>(kSide / 2 + radius * std::cos(angle)),
                              static_cast<float>(kSide / 2 + radius * std::sin(angle))),
                  rng.uniform(0.04 * kSide, 0.1 * kSide), rng.uniform(0.3 * kMostHighlight, kMostHighlight));
        pictures.push_back(jpegRoundTrip(picture, rng.uniform(kWorstJpegQuality, kBestJpegQuality + 1)));
    }
    return pictures;
}

// The station's comparison (three levels, size check, no penalty) without the
// model's threshold, and whether the threshold accepts it.
struct Measured
{
    double distance;
    bool accepted;
};

Measured measured(ImageCompareModel &model, const cv::Mat &picture)
{
    const double threshold = model.getDisThre();
    model.setDisThre(DBL_MAX);
    const double distance = model.compare(picture, nullptr, 3, true, 0, 0.0, 0.0);
    model.setDisThre(threshold);
    return {distance, distance <= threshold};
}

TEST(CameraConditions, NoForeignModelAcceptsAndTheNearestModelIsTheHubs)
{
    const std::vector<HubModelRecipe> hubs = sixHubModels(kSide);
    std::vector<std::vector<cv::Mat>> training;
    for (size_t k = 0; k < hubs.size(); ++k)
        training.push_back(hubPictures(hubs[k].params, kTrainingPictures, 100 + k));
    const std::vector<std::unique_ptr<ImageCompareModel>> models = trainedAndCalibrated(training);

    int ownPictures = 0;
    int ownRejected = 0;
    for (size_t own = 0; own < hubs.size(); ++own) {
        const std::vector<cv::Mat> pictures = cameraPictures(hubs[own].params, kCameraPictures, 700 + own);
        for (size_t p = 0; p < pictures.size(); ++p) {
            SCOPED_TRACE(testing::Message() << hubs[own].name << ", camera picture " << p);
            size_t nearest = 0;
            std::vector<Measured> results;
            for (size_t k = 0; k < models.size(); ++k) {
                results.push_back(measured(*models[k], pictures[p]));
                if (results[k].distance < results[nearest].distance)
                    nearest = k;
                if (k != own) {
                    EXPECT_FALSE(results[k].accepted)
                        << "accepted by " << hubs[k].name << " at " << results[k].distance << ", threshold "
                        << models[k]->getDisThre();
                }
            }
            EXPECT_EQ(nearest, own) << "nearest: " << hubs[nearest].name << " at " << results[nearest].distance
                                    << ", own at " << results[own].distance;
            ++ownPictures;
            if (!results[own].accepted) {
                ++ownRejected;
                std::cout << hubs[own].name << " camera picture " << p << " rejected by its own model: "
                          << results[own].distance << " above " << models[own]->getDisThre() << std::endl;
            }
        }
    }
    const double rejectionRate = static_cast<double>(ownRejected) / ownPictures;
    std::cout << "own-model rejection rate under camera conditions: " << ownRejected << " of " << ownPictures
              << " (" << 100.0 * rejectionRate << " %)" << std::endl;
    RecordProperty("ownRejected", ownRejected);
    RecordProperty("ownPictures", ownPictures);
}

} // namespace
