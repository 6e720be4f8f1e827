#pragma once

#include <cstdint>

namespace platform::d3d {

// What Clear clears.
struct ClearFlag {
    static constexpr uint32_t Target = 0x1;
    static constexpr uint32_t ZBuffer = 0x2;
    static constexpr uint32_t Stencil = 0x4;
};

} // namespace platform::d3d
