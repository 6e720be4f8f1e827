#pragma once

#include <array>
#include <cstdint>

// The small fixed meshes the effects draw straight through the device: position, normal (0, 1, 0) and one
// texture coordinate pair per vertex.
struct EffectVertex {
    static constexpr std::uint32_t kFormat = 0x112;
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// A horizontal and a vertical quad crossed along local +z, `halfWidth` either side of the axis and `length` long,
// so that a streak looks the same from any side.
struct CrossedQuads {
    std::array<EffectVertex, 8> vertices;
    static constexpr std::array<std::uint16_t, 12> kIndices{0, 2, 3, 0, 3, 1, 4, 6, 7, 4, 7, 5};
};
CrossedQuads MakeCrossedQuads(float halfWidth, float length);

// A square across local +z at the origin, `halfSide` from its centre to each edge.
struct FrontQuad {
    std::array<EffectVertex, 4> vertices;
    static constexpr std::array<std::uint16_t, 6> kIndices{0, 2, 3, 0, 3, 1};
};
FrontQuad MakeFrontQuad(float halfSide);
