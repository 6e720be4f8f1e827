#include "util/FastSqrt.h"

#include <bit>

namespace QN_Util {
namespace {

// A single-precision float: sign, 8 exponent bits biased by 127, 23 mantissa bits below an implicit leading 1.
constexpr std::uint32_t kMantissaBits = 23;
constexpr std::uint32_t kExponentMask = 0xFF;
constexpr std::int32_t kExponentBias = 127;
constexpr std::uint32_t kImplicitBit = 1u << kMantissaBits;
// Entries per exponent parity, and where the bits that choose one lie.
constexpr std::uint32_t kEntriesPerParity = 1u << kFastSqrtIndexBits;
constexpr std::uint32_t kIndexShift = kMantissaBits - kFastSqrtIndexBits;
constexpr std::uint32_t kIndexMask = kEntriesPerParity - 1;
// The highest power of four a 64-bit value holds.
constexpr std::uint64_t kHighestPowerOfFour = std::uint64_t{1} << 62;

constexpr std::uint64_t FloorSqrt(std::uint64_t x) {
    std::uint64_t root = 0;
    std::uint64_t bit = kHighestPowerOfFour;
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
    const std::uint64_t scaled = numerator << (2 * kMantissaBits - kFastSqrtIndexBits);
    std::uint64_t root = FloorSqrt(scaled);
    if (scaled - root * root > root) {
        ++root;
    }
    return static_cast<std::uint32_t>(root) - kImplicitBit;
}

constexpr std::array<std::uint32_t, kFastSqrtTableSize> BuildTable() {
    std::array<std::uint32_t, kFastSqrtTableSize> table{};
    for (std::uint32_t k = 0; k < kEntriesPerParity; ++k) {
        table[k] = RootMantissa(kEntriesPerParity + k);
        table[kEntriesPerParity + k] = RootMantissa(2 * (kEntriesPerParity + k));
    }
    return table;
}

} // namespace

constinit const std::array<std::uint32_t, kFastSqrtTableSize> FastSqrtTable = BuildTable();

float FastSqrt(float x) {
    if (!(x >= 0.0f)) {
        return -1.0f;
    }
    if (x == 0.0f) {
        return 0.0f;
    }
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const auto exponent = static_cast<std::int32_t>((bits >> kMantissaBits) & kExponentMask) - kExponentBias;
    std::uint32_t index = (bits >> kIndexShift) & kIndexMask;
    if ((exponent & 1) != 0) {
        index += kEntriesPerParity;
    }
    const std::int32_t halved = exponent >> 1; // arithmetic: -1 halves to -1
    return std::bit_cast<float>(static_cast<std::uint32_t>(halved + kExponentBias) << kMantissaBits |
                                FastSqrtTable[index]);
}

} // namespace QN_Util
