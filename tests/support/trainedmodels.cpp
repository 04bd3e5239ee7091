/*
 * Describes synthetic hubs, draws disturbed pictures of them and turns the pictures into
 * calibrated comparison models. Hub parameters are written for the generator's default side and
 * rescaled for other sides. The picture lists, one per model, then go to trainedAndCalibrated,
 * where each model learns from its own list and takes the others as foreign examples. That step
 * needs only pictures, not the other models, so no model has to wait for another.
 */
#include "trainedmodels.h"

#include "imagecomparemodel.h"

#include <algorithm>
#include <cfloat>

namespace {

constexpr int kGeneratorSide = 440; // the generator's default picture side

HubModelRecipe recipe(const char *name, SyntheticHubParams p, int side)
{
    return HubModelRecipe{name, side == kGeneratorSide ? p : resizedTo(p, side)};
}

} // namespace

std::vector<HubModelRecipe> sixHubModels(int side)
{
    SyntheticHubParams fiveStraight;
    SyntheticHubParams sixStraight;
    sixStraight.spokeCount = 6;
    sixStraight.spokeWidth = 26.0f;
    SyntheticHubParams fiveTapered;
    fiveTapered.spokeShape = SpokeShape::Tapered;
    fiveTapered.spokeWidth = 40.0f;
    SyntheticHubParams fiveNarrow;
    fiveNarrow.spokeWidth = 18.0f;
    SyntheticHubParams fiveFourLugs;
    fiveFourLugs.lugHoleCount = 4;
    fiveFourLugs.lugPhaseDeg = 0.0f;
    SyntheticHubParams sevenSplit;
    sevenSplit.spokeCount = 7;
    sevenSplit.spokeShape = SpokeShape::Split;
    sevenSplit.spokeWidth = 20.0f;
    sevenSplit.lugHoleCount = 4;
    return {recipe("five-straight", fiveStraight, side), recipe("six-straight", sixStraight, side),
            recipe("five-tapered", fiveTapered, side),   recipe("five-narrow", fiveNarrow, side),
            recipe("five-four-lugs", fiveFourLugs, side), recipe("seven-split", sevenSplit, side)};
}

SyntheticHubParams libraryHub(int index, int side)
{
    SyntheticHubParams hub;
    // Three consecutive indices share a spoke count and run through the three shapes. Index 7
    // gives 4 + 7 / 3 = 6 spokes, tapered because 7 % 3 is 1, with 4 lug holes at phase 70.
    hub.spokeCount = 4 + index / 3;
    hub.spokeShape = index % 3 == 0 ? SpokeShape::Straight : index % 3 == 1 ? SpokeShape::Tapered : SpokeShape::Split;
    // Narrow enough that the spokes never close the gaps between them on the hub disc.
    hub.spokeWidth = std::min(30.0f, 1.8f * hub.hubRadius / static_cast<float>(hub.spokeCount));
    hub.lugHoleCount = index % 2 == 0 ? 5 : 4;
    hub.lugPhaseDeg = 10.0f * static_cast<float>(index);
    return side == kGeneratorSide ? hub : resizedTo(hub, side);
}

std::vector<cv::Mat> hubPictures(const SyntheticHubParams &model, int count, uint64_t seed)
{
    cv::RNG rng(seed);
    std::vector<cv::Mat> pictures;
    for (int k = 0; k < count; ++k) {
        // One generator supplies both the disturbance seed and the rotation, so the order of the
        // draws decides the pictures. A larger count with the same seed keeps the earlier pictures
        // and appends new ones.
        SyntheticHubParams p = withRandomDisturbances(model, rng.next());
        p.rotationDeg = rng.uniform(0.0, 360.0);
        pictures.push_back(drawSyntheticHub(p));
    }
    return pictures;
}

void trainAndCalibrate(ImageCompareModel &model, size_t index, const std::vector<std::vector<cv::Mat>> &pictures)
{
    // The own list must hold at least one picture, as front() is taken below; empty lists of other
    // models are skipped.
    const std::vector<cv::Mat> &own = pictures[index];
    // The model manager takes the spoke count from the first picture added to a model.
    model.setRepeatNum(model.estimateRepeatNum(own.front()));
    model.train(own);
    std::vector<cv::Mat> foreign;
    for (size_t other = 0; other < pictures.size(); ++other) {
        if (other == index || pictures[other].empty())
            continue;
        // DBL_MAX marks a rejected picture. The first picture speaks for its whole model, so
        // either all of that model's pictures become foreign examples or none do. The test needs
        // the trained model, hence its place after train and before the weights are redone.
        if (model.testSample(pictures[other].front()) != DBL_MAX)
            foreign.insert(foreign.end(), pictures[other].begin(), pictures[other].end());
    }
    model.retrainWeight(foreign);
    model.computeTrueSampleDis(own);
    model.setEnableCache(false);
    model.computeDisThre(foreign, nullptr, 0.0, 0.0);
}

std::vector<std::unique_ptr<ImageCompareModel>> trainedAndCalibrated(
    const std::vector<std::vector<cv::Mat>> &pictures)
{
    std::vector<std::unique_ptr<ImageCompareModel>> models;
    for (size_t k = 0; k < pictures.size(); ++k) {
        models.push_back(std::make_unique<ImageCompareModel>());
        trainAndCalibrate(*models.back(), k, pictures);
    }
    return models;
}
