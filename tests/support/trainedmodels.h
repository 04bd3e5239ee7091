#pragma once

#include "synthetichub.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ImageCompareModel;

// A small model library of synthetic hubs for the engine's training,
// recognition and calibration tests and benchmarks: six hub models that differ
// in spoke count, spoke width or shape and lug count, pictures of each at random
// rotations with random camera disturbances, and their comparison models trained
// and calibrated in the order the model manager's train-one run uses.

struct HubModelRecipe
{
    std::string name;
    SyntheticHubParams params; // the hub model at rotation 0, without disturbances
};

// The six hub models drawn on pictures of side `side`.
std::vector<HubModelRecipe> sixHubModels(int side);

// Hub `index` (0 or more) of a library of any size, on pictures of side `side`: spoke
// counts of 4 to 10, each straight, tapered and split, with four or five lug holes, so
// every model of a library of up to 21 has a threshold against the others.
SyntheticHubParams libraryHub(int index, int side);

// `count` pictures of one hub model, each at a random rotation with random
// disturbances drawn from `seed` (equal seeds give equal pictures).
std::vector<cv::Mat> hubPictures(const SyntheticHubParams &model, int count, uint64_t seed);

// One comparison model per entry of `pictures`, each trained on its own
// pictures and calibrated against the others' as the model manager does it:
// the spoke count estimated from the first own picture; train; testSample with the first picture of every other model; the pictures
// of the models not rejected become the foreign list; retrainWeight with it,
// computeTrueSampleDis with the own pictures, then computeDisThre (cache off,
// no minimum output, references 0).
std::vector<std::unique_ptr<ImageCompareModel>> trainedAndCalibrated(
    const std::vector<std::vector<cv::Mat>> &pictures);

// Trains and calibrates model `index` of `models` in that order.
void trainAndCalibrate(ImageCompareModel &model, size_t index, const std::vector<std::vector<cv::Mat>> &pictures);
