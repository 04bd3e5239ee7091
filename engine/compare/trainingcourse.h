#pragma once

// How the training and the calibration passes of a comparison model run their pictures and
// rotation searches.
enum class TrainingCourse {
    // In parallel on the engine pool, through the ring kernel where a picture allows it: what
    // the model's training and calibration operations do.
    Pool,
    // One picture after another on the calling thread, each through the plain comparison and
    // search: the reference that the pool course matches bit for bit.
    Plain,
};
