#pragma once

#include <cstdint>

namespace platform::d3d {

struct PrimitiveType {
    static constexpr uint32_t PointList = 1;
    static constexpr uint32_t LineList = 2;
    static constexpr uint32_t LineStrip = 3;
    static constexpr uint32_t TriangleList = 4;
    static constexpr uint32_t TriangleStrip = 5;
    static constexpr uint32_t TriangleFan = 6;

    static bool IsValid(uint32_t type) { return type >= PointList && type <= TriangleFan; }
};

// The most vertices one draw or one vertex buffer may have: 16-bit indices reach them all.
inline constexpr uint32_t kMaxVertices = 0xFFFF;

} // namespace platform::d3d
