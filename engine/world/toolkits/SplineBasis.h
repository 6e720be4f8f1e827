#pragma once

#include <cstdint>

namespace engine {

// The spline module's shared tables, built at the first engine start and kept while any engine is started.

// Samples per segment: each basis table holds the values at t = i / 256 for i = 0 to 256.
constexpr std::int32_t kSplineSamples = 256;

// The cubic B-spline basis (position), its first derivative (tangent) and its second derivative, four
// functions each, in that order.
enum SplineBasisGroup : std::int32_t {
    SplineBasisPosition = 0,
    SplineBasisTangent = 4,
    SplineBasisBend = 8,
};

// The largest number of user points solved together; longer splines slide a window of this many.
constexpr std::int32_t kSplineWindow = 10;
constexpr std::int32_t kSplineSmallestWindow = 4;

// Table `group + i` for the basis function i (0 to 3).
const float* SplineBasisTable(std::int32_t table);
// 6 times the inverse of the k x k matrix of an open spline's equations, row by row (k = 4 to 10).
const float* SplineInterpolationMatrix(std::int32_t k);

} // namespace engine
