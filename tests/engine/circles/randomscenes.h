#pragma once

#include <opencv2/core.hpp>

// A random 8-bit grey scene for differential tests of the circle detector and what uses it: a
// size from 1 x 1 up to about 900 x 700, filled with noise, blurred noise, or discs, ellipses,
// lines and boxes of random greys, some with noise and blur added, some a view whose rows have
// gaps. Equal generator states give equal scenes.
cv::Mat randomScene(cv::RNG &rng);
