#pragma once

// How a calibration pass of a comparison model runs its pictures.
enum class CalibrationCourse {
    // In parallel on the engine pool, through the ring kernel where a picture allows it: what
    // the model's calibration operations do.
    Pool,
    // One picture after another on the calling thread, each through the plain comparison and
    // search: the reference that the pool course matches bit for bit.
    Plain,
};
