#pragma once

// The half of a comparison model that a rotation search or a part distance works on.
enum class ComparePart {
    Outer = 0, // the whole wheel: alignBaseImage, maskWeight, weightMat, maskImage
    Inner = 1, // the 220 x 220 hub-centre crop: insideBaseimage, insideMaskWeight, insideWeightimage, insideMaskImage
};
