#pragma once

#include <array>
#include <cstdint>

namespace platform::ddraw {

// What each 8-bit level of a channel shows as on the screen, from 0 (black) to 65535 (full).
struct GammaRamp {
    std::array<uint16_t, 256> red{};
    std::array<uint16_t, 256> green{};
    std::array<uint16_t, 256> blue{};

    bool operator==(const GammaRamp&) const = default;

    // Every level shows as itself.
    static GammaRamp Identity();
};

} // namespace platform::ddraw
