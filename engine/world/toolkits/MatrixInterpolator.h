#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

#include <cstdint>

namespace engine {

// Which end matrices the caller keeps: a clear bit makes the interpolator hold a copy of its own.
enum MatrixInterpolatorFlags : std::uint32_t {
    MatrixInterpolatorCallerStart = 0x1,
    MatrixInterpolatorCallerEnd = 0x2,
};

// Moves a transform from a start matrix to an end matrix: by rotating about the axis that takes one to the other,
// or, when they are less than two degrees apart (or the caller asks), by blending their rows.
struct MatrixInterpolator {
    std::uint32_t flags;
    Matrix* start;
    Matrix* end;
    Vector3 axis;
    float angle; // degrees
    std::int32_t linear;
};

// Null (ErrorOutOfMemory) when memory runs out.
MatrixInterpolator* MatrixInterpolatorCreate(std::uint32_t flags);
std::int32_t MatrixInterpolatorDestroy(MatrixInterpolator* interpolator);
// Keeps or copies the two matrices as the flags say and finds the rotation between them.
MatrixInterpolator* MatrixInterpolatorSetMatrices(MatrixInterpolator* interpolator, Matrix* start, Matrix* end);
MatrixInterpolator* MatrixInterpolatorSetLinear(MatrixInterpolator* interpolator, std::int32_t linear);
// The transform at t (the start at 0 or less, the end at 1 or more) into `out`, which may be either end matrix.
Matrix* MatrixInterpolatorInterpolate(const MatrixInterpolator* interpolator, Matrix* out, float t);

} // namespace engine
