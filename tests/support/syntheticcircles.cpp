/*
 * Draws grey test pictures of filled discs and, where a truth argument is given, the list of
 * circles a detector should find in them. drawWithTruth ties the steps together: it paints the
 * discs in list order, adds noise and then fills truth, taking each radius from drawnRadius so
 * that it matches the painted edge and not the requested one. Noise comes from the caller's
 * generator, so a picture repeats only if that generator starts in the same state.
 */
#include "syntheticcircles.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

// Sub-pixel bits of the drawing calls.
constexpr int kShift = 4;
constexpr double kScale = 1 << kShift;
constexpr double kHubNoise = 4.0;   // grey levels
constexpr double kSceneNoise = 5.0; // grey levels

void drawDisc(cv::Mat &picture, const SyntheticDisc &disc)
{
    // With four fractional bits the coordinates count sixteenths of a pixel: 110.3 becomes 1765,
    // which is drawn at 110.3125.
    cv::circle(picture, cv::Point(cvRound(disc.centre.x * kScale), cvRound(disc.centre.y * kScale)),
               cvRound(disc.radius * kScale), cv::Scalar(disc.grey), cv::FILLED, cv::LINE_AA, kShift);
}

// Draws the discs over the picture, adds noise and lists the discs' drawn edges.
cv::Mat drawWithTruth(cv::Mat picture, const std::vector<SyntheticDisc> &discs, double noise, cv::RNG &rng,
                      std::vector<cv::Vec3d> &truth)
{
    for (const SyntheticDisc &disc : discs)
        drawDisc(picture, disc);
    addGaussianNoise(picture, noise, rng);
    truth.clear();
    for (const SyntheticDisc &disc : discs)
        truth.emplace_back(disc.centre.x, disc.centre.y, drawnRadius(disc.radius));
    return picture;
}

} // namespace

cv::Mat drawDiscs(cv::Size size, int background, const std::vector<SyntheticDisc> &discs)
{
    cv::Mat picture(size, CV_8UC1, cv::Scalar(background));
    for (const SyntheticDisc &disc : discs)
        drawDisc(picture, disc);
    return picture;
}

double drawnRadius(double radius)
{
    const int side = static_cast<int>(2 * radius) + 8;
    cv::Mat canvas(side, side, CV_8UC1, cv::Scalar(0));
    drawDisc(canvas, {cv::Point2d(side / 2.0, side / 2.0), radius, 255});
    // Edge pixels count by their share of 255, so the sum divided by 255 is the area in pixels,
    // and area = pi * r * r gives the radius.
    return std::sqrt(cv::sum(canvas)[0] / 255.0 / CV_PI);
}

void addGaussianNoise(cv::Mat &picture, double sigma, cv::RNG &rng)
{
    // Signed 16-bit values keep negative noise and sums outside 0..255 until the last conversion
    // clips them.
    cv::Mat noise(picture.size(), CV_16SC1);
    rng.fill(noise, cv::RNG::NORMAL, 0, sigma);
    cv::Mat sum;
    picture.convertTo(sum, CV_16SC1);
    sum += noise;
    sum.convertTo(picture, CV_8UC1);
}

cv::Mat drawHubCentre(cv::RNG &rng, std::vector<cv::Vec3d> &truth)
{
    const cv::Point2d centre(110.3, 109.6);
    // The largest disc comes first; in another order it would paint over the smaller ones.
    std::vector<SyntheticDisc> discs = {{centre, 96, 170}, {centre, 60, 120}, {centre, 24, 30}};
    for (int i = 0; i < 5; ++i) {
        const double angle = i * 2 * CV_PI / 5 + 0.3;
        discs.push_back({centre + 78.0 * cv::Point2d(std::cos(angle), std::sin(angle)), 9, 45});
    }
    return drawWithTruth(cv::Mat(220, 220, CV_8UC1, cv::Scalar(80)), discs, kHubNoise, rng, truth);
}

cv::Mat drawCircleScene(cv::RNG &rng, std::vector<cv::Vec3d> &truth)
{
    const std::vector<SyntheticDisc> discs = {
        {{120.4, 118.7}, 60, 200}, {{400.2, 150.5}, 90, 150}, {{300.6, 360.1}, 40, 230},
        {{540.3, 380.8}, 70, 20},  {{230.5, 230.2}, 18, 180}, {{600.1, 60.3}, 25, 110},
    };
    cv::Mat picture(480, 640, CV_8UC1, cv::Scalar(60));
    cv::rectangle(picture, cv::Rect(20, 300, 150, 120), cv::Scalar(180), cv::FILLED);
    return drawWithTruth(picture, discs, kSceneNoise, rng, truth);
}
