#pragma once

#include <opencv2/core.hpp>

#include <vector>

// One filled disc of a synthetic picture; centre and radius in pixels, sub-pixel allowed.
struct SyntheticDisc
{
    cv::Point2d centre;
    double radius = 0;
    int grey = 255;
};

// An 8-bit grey picture of the given size and background with the discs drawn in order
// (anti-aliased, sub-pixel, later discs over earlier ones).
cv::Mat drawDiscs(cv::Size size, int background, const std::vector<SyntheticDisc> &discs);

// The radius of the edge that drawDiscs really draws for a disc of the given radius (anti-aliased
// filling makes the disc about half a pixel larger); measured from the drawn area.
double drawnRadius(double radius);

// Adds Gaussian noise of the given sigma (grey levels), saturating at 0 and 255.
void addGaussianNoise(cv::Mat &picture, double sigma, cv::RNG &rng);

// A 220 x 220 hub centre: hub face, cap ring, centre bore and five lug holes, with noise.
// truth receives the edges' circles as (x, y, r).
cv::Mat drawHubCentre(cv::RNG &rng, std::vector<cv::Vec3d> &truth);

// A 640 x 480 picture with several circles of different size and contrast, a rectangle and
// noise; truth receives the circles as (x, y, r).
cv::Mat drawCircleScene(cv::RNG &rng, std::vector<cv::Vec3d> &truth);
