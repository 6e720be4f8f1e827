#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace QN_Util {

// A square root without a floating-point square root: the exponent is halved directly and the mantissa looked
// up from the argument's top seven mantissa bits, so the result is as precise as the argument cut to those bits.

// The mantissa bits of the argument that choose the root's mantissa.
constexpr std::uint32_t kFastSqrtIndexBits = 7;
// Entries for even exponents, then as many for odd ones.
constexpr std::size_t kFastSqrtTableSize = std::size_t{2} << kFastSqrtIndexBits;

// The 23 mantissa bits of the square roots of 1 + k/128 (entries k, for even exponents) and of 2 (1 + k/128)
// (entries 128 + k, for odd exponents), each root rounded to single precision. Built before the program starts.
extern const std::array<std::uint32_t, kFastSqrtTableSize> FastSqrtTable;

// -1 for a negative argument or one that is not a number, 0 for either zero.
float FastSqrt(float x);

} // namespace QN_Util
