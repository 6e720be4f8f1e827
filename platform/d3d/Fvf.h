#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace platform::d3d {

// Flexible vertex format bits: which fields a vertex holds, in the order they follow each other.
struct Fvf {
    static constexpr uint32_t PositionMask = 0xE;
    static constexpr uint32_t Xyz = 0x2;
    // Position already on the screen: x and y in pixels, z from 0 to 1, and the reciprocal of w.
    static constexpr uint32_t XyzRhw = 0x4;
    // Position followed by 1 to 5 blend weights.
    static constexpr uint32_t XyzB1 = 0x6;
    static constexpr uint32_t XyzB5 = 0xE;
    static constexpr uint32_t Normal = 0x10;
    // A 32-bit word the device skips.
    static constexpr uint32_t Reserved1 = 0x20;
    static constexpr uint32_t Diffuse = 0x40;
    static constexpr uint32_t Specular = 0x80;
    static constexpr uint32_t TexCountMask = 0xF00;
    static constexpr uint32_t TexCountShift = 8;
    static constexpr uint32_t Tex1 = 0x100;
    static constexpr uint32_t Tex2 = 0x200;
    static constexpr uint32_t Tex3 = 0x300;
    // Bits 16 + 2i give the size of coordinate set i (a TexCoordSize).
    static constexpr uint32_t TexSizeShift = 16;
};

// How many floats a coordinate set has, as its two size bits say.
struct TexCoordSize {
    static constexpr uint32_t Two = 0;
    static constexpr uint32_t Three = 1;
    static constexpr uint32_t Four = 2;
    static constexpr uint32_t One = 3;
    static constexpr uint32_t Mask = 0x3;
};

// The format bits that give coordinate set `set` the size `size`.
inline constexpr uint32_t TexCoordSizeBits(uint32_t set, uint32_t size) {
    return size << (Fvf::TexSizeShift + 2 * set);
}

inline constexpr uint32_t kMaxTexCoordSets = 8;

// Where each field of a vertex lies, in bytes from its start; fields a format lacks are absent.
struct VertexLayout {
    uint32_t fvf = 0;
    uint32_t stride = 0;
    bool transformed = false;
    uint32_t positionOffset = 0;
    std::optional<uint32_t> normalOffset;
    std::optional<uint32_t> diffuseOffset;
    std::optional<uint32_t> specularOffset;
    uint32_t texCoordCount = 0;
    std::array<uint32_t, kMaxTexCoordSets> texCoordOffset{};
    // Floats per coordinate set, 1 to 4.
    std::array<uint32_t, kMaxTexCoordSets> texCoordSize{};
};

// The layout of `fvf`, or none when the bits describe no vertex the device can draw (no position, a screen
// position with a normal, more than 8 coordinate sets, unknown bits).
std::optional<VertexLayout> DecodeFvf(uint32_t fvf);

} // namespace platform::d3d
