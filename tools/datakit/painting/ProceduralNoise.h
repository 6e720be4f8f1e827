#pragma once

#include <cstdint>

namespace datakit {

// Noise for the kit's painted textures, the same on every machine: a hash of integer lattice points and smooth value
// noise between them. A noise whose lattice wraps every `period` cells repeats with that period, so a texture painted
// from it over one period tiles without a seam.

// A value in [0, 1) for the lattice point and the seed.
float LatticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smooth noise in [0, 1) at (x, y) in lattice cells, wrapping every `period` cells (0: never).
float ValueNoise(float x, float y, std::uint32_t seed, std::int32_t period = 0);

// Eases in and out: 0 at 0 (and below), 1 at 1 (and above), flat at both ends: the blend between lattice values,
// and any motion that starts and stops gently.
float SmoothStep(float t);

// `octaves` layers of noise, each of half the cell size and half the weight of the one before; in [0, 1).
float FractalNoise(float x, float y, std::uint32_t seed, std::int32_t octaves, std::int32_t period = 0);

} // namespace datakit
