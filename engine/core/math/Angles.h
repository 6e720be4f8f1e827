#pragma once

namespace engine {

// Degrees and radians, in the single-precision factors every angle conversion of the game uses.
inline constexpr float kRadiansPerDegree = 0.017453292f;
inline constexpr float kDegreesPerRadian = 57.295776f;

} // namespace engine
