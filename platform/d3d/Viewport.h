#pragma once

#include <cstdint>

namespace platform::d3d {

// The rectangle of the render target that drawing maps to and is clipped by, and the depth range of untransformed
// vertices.
struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;

    bool operator==(const Viewport&) const = default;
};

} // namespace platform::d3d
