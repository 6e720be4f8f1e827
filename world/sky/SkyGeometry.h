#pragma once

#include <array>
#include <cstdint>

// The vertices and indices of the sky's two domes and its horizon band, in the sky's own space: the viewer at the
// origin, y up.

// Position, diffuse colour (ARGB), one coordinate pair.
struct SkyVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};

inline constexpr std::uint32_t kSkyVertexFormat = 0x142;
inline constexpr std::int32_t kDomeSide = 17;
inline constexpr std::int32_t kDomeVertexCount = kDomeSide * kDomeSide;
inline constexpr std::int32_t kDomeIndexCount = (kDomeSide - 1) * (kDomeSide - 1) * 6;
inline constexpr std::int32_t kHorizonColumns = 21;
inline constexpr std::int32_t kHorizonVertexCount = kHorizonColumns * 3;
inline constexpr std::int32_t kHorizonIndexCount = (kHorizonColumns - 1) * 12;

using DomeVertices = std::array<SkyVertex, kDomeVertexCount>;
using DomeIndices = std::array<std::uint16_t, kDomeIndexCount>;
using HorizonVertices = std::array<SkyVertex, kHorizonVertexCount>;
using HorizonIndices = std::array<std::uint16_t, kHorizonIndexCount>;

// The cloud dome: a flattened cap of a sphere, opaque around its top and fading out towards its rim, its cloud
// texture repeating about 2.8 times across it.
DomeVertices MakeCloudDome();
// The cloud dome raised by 1.76 with its texture repeated `tiling` times across it.
DomeVertices MakeBackgroundDome(std::int32_t tiling);
// Only the background's texture coordinates for `tiling`.
void TileBackgroundDome(DomeVertices& dome, std::int32_t tiling);
DomeIndices MakeDomeIndices();
// A ring of 20 segments, brightest at the viewer's height and clear 150 units above and below.
HorizonVertices MakeHorizonBand();
HorizonIndices MakeHorizonIndices();
