#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>

namespace QN_Util {

// A float's whole part (toward zero, as static_cast takes it) when the integer type holds it. None for NaN, the
// infinities and whole parts beyond the type, where the cast itself is undefined: what files, peers and far world
// points hand over must pass through here before it becomes an integer.
template <std::integral Int = std::int32_t, std::floating_point Float>
constexpr std::optional<Int> CheckedTruncation(Float value) {
    // Both ends are powers of two, exact in every floating type (the type's largest value is not). Near the
    // smallest end the difference is exact too, so a whole part one below it is told from one at it.
    constexpr Float kPastLargest = Float(2) * static_cast<Float>(Int{1} << (std::numeric_limits<Int>::digits - 1));
    constexpr Float kSmallest = std::numeric_limits<Int>::is_signed ? -kPastLargest : Float(0);
    if (!(value - kSmallest > Float(-1) && value < kPastLargest)) {
        return std::nullopt;
    }
    return static_cast<Int>(value);
}

// The same, with whole parts beyond the type held to its nearer end and NaN taken as 0: for distances and cells,
// where a point far off the map only has to stay far.
template <std::integral Int = std::int32_t, std::floating_point Float>
constexpr Int SaturatedTruncation(Float value) {
    if (const std::optional<Int> whole = CheckedTruncation<Int>(value)) {
        return *whole;
    }
    if (!(value == value)) {
        return Int{0};
    }
    return value > Float(0) ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

} // namespace QN_Util
