/*
 * Builds repeatable noise in layers. A hash gives each lattice point its value, an eased blend
 * fills the cell between four such points, and a weighted sum of finer layers adds detail. No
 * state is kept, so equal arguments give equal results.
 */
#include "tools/datakit/painting/ProceduralNoise.h"

#include <algorithm>
#include <cmath>

namespace datakit {
namespace {

// The remainder takes the sign of the value, so with period 4, -1 gives -1 and is lifted to 3, the
// same cell a tile further on.
std::int32_t Wrapped(std::int32_t value, std::int32_t period) {
    if (period <= 0) {
        return value;
    }
    const std::int32_t rest = value % period;
    return rest < 0 ? rest + period : rest;
}

} // namespace

float SmoothStep(float t) {
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    return clamped * clamped * (3.0f - 2.0f * clamped);
}

float LatticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // The 24 bits kept fit a float exactly, so the largest result, 16777215 / 16777216, stays
    // below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float ValueNoise(float x, float y, std::uint32_t seed, std::int32_t period) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto x0 = static_cast<std::int32_t>(fx);
    const auto y0 = static_cast<std::int32_t>(fy);
    const float tx = SmoothStep(x - fx);
    const float ty = SmoothStep(y - fy);
    const auto at = [&](std::int32_t dx, std::int32_t dy) {
        return LatticeValue(Wrapped(x0 + dx, period), Wrapped(y0 + dy, period), seed);
    };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, std::uint32_t seed, std::int32_t octaves, std::int32_t period) {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (std::int32_t octave = 0; octave < octaves; ++octave) {
        sum += weight * ValueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 101u, period);
        total += weight;
        weight *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        // Doubles with the coordinates, so that finer layers repeat over the same stretch: 4
        // cells, then 8 cells of half the size. A period of 0 stays 0.
        period *= 2;
    }
    // Scales the sum back to the range of one layer: three octaves weigh 0.5 + 0.25 + 0.125 =
    // 0.875. At least one octave is needed, or the total is 0.
    return sum / total;
}

} // namespace datakit
