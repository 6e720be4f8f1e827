#pragma once

#include <cstdint>

namespace engine {

// A vertex in screen space, as the device's 2D drawing takes it (the layout of the vertex format 0x1C4).
struct ScreenVertex {
    float x; // pixels of the camera's frame-buffer raster, its offset included
    float y;
    float z;                // device depth: 0 near, 1 far
    float recipW;           // 1 / camera z; 1 in parallel projection
    std::uint32_t diffuse;  // 0xAARRGGBB
    std::uint32_t specular; // its alpha carries the fog value
    float u;
    float v;
};

static_assert(sizeof(ScreenVertex) == 32);

} // namespace engine
