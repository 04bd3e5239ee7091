#pragma once

#include "synthetichub.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>

class ImageCompareModel;

// Hub pictures and comparison models for the engine's rotation-search tests,
// built without training: the model's outer base is a generator picture.

// A centred hub of `side` pixels with `spokes` spokes whose valve hole sits
// inside the comparison ring, so that exactly one turn matches the hub. Spokes
// are narrow enough for 24 of them to stay apart.
SyntheticHubParams searchHub(int spokes, int side);

// The hub drawn as the engine's pictures are: CV_32F grey values.
cv::Mat floatHub(const SyntheticHubParams &params);

// picture turned counter-clockwise by `degrees` about its centre (bicubic).
cv::Mat turnedBy(const cv::Mat &picture, float degrees);

// Sets base picture `base` (CV_32F, square), weights of 1 and the ring masks.
void makeSearchModel(ImageCompareModel &model, const cv::Mat &base);

// Random grey values 0..255 blurred (sigma 2) into a smooth CV_32F picture;
// equal seeds give equal pictures.
cv::Mat smoothRandom(cv::Size size, uint64_t seed);

// The smallest turn in degrees between two angles.
double angleGap(double a, double b);
