#include "util/FastSqrt.h"

#include <bit>

namespace QN_Util {
namespace {

constexpr std::uint32_t kImplicitBit = 1u << 23;

constexpr std::uint64_t FloorSqrt(std::uint64_t x) {
    std::uint64_t root = 0;
    std::uint64_t bit = std::uint64_t{1} << 62;
    while (bit > x) {
        bit >>= 2;
    }
    while (bit != 0) {
        if (x >= root + bit) {
            x -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

// The mantissa bits of the float nearest to the root of numerator/128, a value in [1, 4): that root scaled by 2^23
// is the integer root of numerator x 2^39, rounded to the nearest (there are no ties).
constexpr std::uint32_t RootMantissa(std::uint64_t numerator) {
    const std::uint64_t scaled = numerator << 39;
    std::uint64_t root = FloorSqrt(scaled);
    if (scaled - root * root > root) {
        ++root;
    }
    return static_cast<std::uint32_t>(root) - kImplicitBit;
}

constexpr std::array<std::uint32_t, 256> BuildTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t k = 0; k < 128; ++k) {
        table[k] = RootMantissa(128 + k);
        table[128 + k] = RootMantissa(2 * (128 + k));
    }
    return table;
}

} // namespace

constinit const std::array<std::uint32_t, 256> FastSqrtTable = BuildTable();

float FastSqrt(float x) {
    if (!(x >= 0.0f)) {
        return -1.0f;
    }
    if (x == 0.0f) {
        return 0.0f;
    }
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const auto exponent = static_cast<std::int32_t>((bits >> 23) & 0xFF) - 127;
    std::uint32_t index = (bits >> 16) & 0x7F;
    if ((exponent & 1) != 0) {
        index += 128;
    }
    const std::int32_t halved = exponent >> 1; // arithmetic: -1 halves to -1
    return std::bit_cast<float>(static_cast<std::uint32_t>(halved + 127) << 23 | FastSqrtTable[index]);
}

} // namespace QN_Util
