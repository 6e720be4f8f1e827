#pragma once

#include <array>
#include <cstdint>

namespace platform::ddraw {

// What each 8-bit level of a channel shows as on the screen, from 0 (black) to 65535 (full).
struct GammaRamp {
    static constexpr uint32_t kLevels = 256;
    // The value of full brightness.
    static constexpr uint16_t kFull = 0xFFFF;

    std::array<uint16_t, kLevels> red{};
    std::array<uint16_t, kLevels> green{};
    std::array<uint16_t, kLevels> blue{};

    bool operator==(const GammaRamp&) const = default;

    // Every level shows as itself.
    static GammaRamp Identity();
};

} // namespace platform::ddraw
