#pragma once

#include "tools/datakit/formats/TextureFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// The order and selection markers' pictures and their masks (alpha from the mask's red), by the markers' texture
// index: ribbons of 64 x 16 (indices 0-8: u along the line, v across, shaded and marked with chevrons) and pictures
// of 64 x 64 (rings 9-10, the support-fire target 11, move arrows 12-14 pointing towards +u, reticles 15-17).
// Each shows its marker's body colour `colour` flat over most of it, fully opaque in its mask: the rows of a ribbon
// round its middle but for its chevrons and light streak, the inside of an icon's shape.
struct MarkerPicture {
    const char* picture;
    const char* mask;
    std::uint32_t colour;
};

inline constexpr std::int32_t kMarkerRibbonWidth = 64;
inline constexpr std::int32_t kMarkerRibbonHeight = 16;
inline constexpr std::int32_t kMarkerIconSide = 64;

inline constexpr std::array<MarkerPicture, 18> kMarkerPictures = {{
    {"ArrowTextureBlue_1", "Test_Mask", 0x3050C8},
    {"ArrowTextureRed_1", "Test_mask1", 0xC83028},
    {"ArrowTextureYellow_1", "Test_mask2", 0xD8C030},
    {"ArrowTextureGreen_1", "Test_mask3", 0x30A038},
    {"ArrowTextureLtGreen_1", "Test_mask4", 0x90D870},
    {"ArrowTextureOrange_1", "Test_mask5", 0xE07820},
    {"ArrowTextureBlack_1", "Test_mask6", 0x282828},
    {"ArrowTextureGrey_1", "Test_mask7", 0x909090},
    {"ArrowTexturePurple_1", "Test_mask9", 0x8038B0},
    {"ArrowTextureGroupRing", "Test_mask10", 0x40B0D0},
    {"ArrowTextureTargetRing", "Test_mask11", 0xD04040},
    {"Arti_Target", "Test_mask8", 0xC04830},
    {"ArrowTextureRed", "MKAssualt", 0xC83028},
    {"ArrowTextureOrange", "MKMarch", 0xE07820},
    {"ArrowTextureYellow", "MKCaution", 0xD8C030},
    {"AttackArrowTextureYellow", "MKFire", 0xD8C030},
    {"AttackArrowTextureRed", "MKFire", 0xC83028},
    {"ArrowTextureGrey", "MKSmoke", 0x909090},
}};

// Every picture and each mask once, named in lower case with ".bmp", for a texture folder.
std::vector<TextureFile> MarkerPictureFiles();

} // namespace datakit
