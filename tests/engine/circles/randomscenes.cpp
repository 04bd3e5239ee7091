/*
 * Builds reproducible random grey pictures: randomScene draws a size and a background grey, fills
 * the picture with noise, blurred noise or the shapes of drawShapes, and may hand back a view into
 * a larger buffer. Both functions draw from the caller's generator, so adding, removing or
 * reordering a draw changes the scenes that follow for the same seed.
 */
#include "randomscenes.h"

#include "syntheticcircles.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

void drawShapes(cv::Mat &scene, cv::RNG &rng)
{
    const int w = scene.cols, h = scene.rows;
    for (int k = rng.uniform(1, 30); k > 0; --k) {
        const cv::Point centre(rng.uniform(-20, w + 20), rng.uniform(-20, h + 20));
        // The inner max keeps the range from being empty: in a 1 x 1 scene it is [2, 3), so the
        // size is 2.
        const int size = rng.uniform(2, std::max(3, std::min(w, h)));
        const cv::Scalar grey(rng.uniform(0, 256));
        switch (rng.uniform(0, 4)) {
        case 0:
            cv::circle(scene, centre, size, grey, cv::FILLED, cv::LINE_AA);
            break;
        case 1:
            cv::ellipse(scene, centre, cv::Size(size, rng.uniform(1, size + 1)), rng.uniform(0, 180), 0, 360, grey,
                        rng.uniform(-1, 4), cv::LINE_AA);
            break;
        case 2:
            cv::line(scene, centre, cv::Point(rng.uniform(0, w), rng.uniform(0, h)), grey, rng.uniform(1, 5),
                     cv::LINE_AA);
            break;
        default:
            cv::rectangle(scene, cv::Rect(centre.x, centre.y, size, size), grey, rng.uniform(-1, 4));
            break;
        }
    }
}

} // namespace

cv::Mat randomScene(cv::RNG &rng)
{
    const bool large = rng.uniform(0, 5) == 0;
    const int w = rng.uniform(1, large ? 900 : 300), h = rng.uniform(1, large ? 700 : 300);
    cv::Mat scene(h, w, CV_8UC1, cv::Scalar(rng.uniform(0, 256)));
    const bool blurrable = w > 3 && h > 3;
    switch (rng.uniform(0, 6)) {
    case 0:
        rng.fill(scene, cv::RNG::UNIFORM, 0, 256);
        break;
    case 1:
        rng.fill(scene, cv::RNG::UNIFORM, 0, 256);
        if (blurrable)
            cv::GaussianBlur(scene, scene, cv::Size(), rng.uniform(0.5, 3.0));
        break;
    default:
        drawShapes(scene, rng);
        if (rng.uniform(0, 3) == 0)
            addGaussianNoise(scene, rng.uniform(0.0, 12.0), rng);
        if (rng.uniform(0, 4) == 0 && blurrable)
            cv::GaussianBlur(scene, scene, cv::Size(), rng.uniform(0.3, 2.0));
        break;
    }
    // The size test keeps the view non-empty: an 11 x 11 scene gives a 4 x 6 view. Its rows keep
    // the step of the full scene, and it shares ownership of the buffer.
    if (rng.uniform(0, 7) == 0 && w > 10 && h > 10)
        return scene(cv::Rect(3, 2, w - 7, h - 5));
    return scene;
}
