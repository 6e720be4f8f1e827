#pragma once

#include "tools/datakit/EngineTextures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// The order and selection markers' pictures and their masks (alpha from the mask's red), by the markers' texture
// index: ribbons of 64 x 16 (indices 0-8: u along the line, v across, shaded and marked with chevrons) and pictures
// of 64 x 64 (rings 9-10, the support-fire target 11, move arrows 12-14 pointing towards +u, reticles 15-17).
// Each shows its marker's body colour `colour` flat over most of it, fully opaque in its mask: the rows of a ribbon
// round its middle but for its chevrons and light streak, the inside of an icon's shape. Every mask carries in its
// top-left 2 x 2 pixels a grey of its own, nearly clear (MarkerMaskKey), which tells the masks apart.
struct MarkerPicture {
    const char* picture;
    const char* mask;
    std::uint32_t colour;
    // A colour older tests look for; not painted.
    std::uint32_t key;
};

inline constexpr std::int32_t kMarkerRibbonWidth = 64;
inline constexpr std::int32_t kMarkerRibbonHeight = 16;
inline constexpr std::int32_t kMarkerIconSide = 64;

inline constexpr std::array<MarkerPicture, 18> kMarkerPictures = {{
    {"ArrowTextureBlue_1", "Test_Mask", 0x3050C8, 0xFF00FF},
    {"ArrowTextureRed_1", "Test_mask1", 0xC83028, 0x00FFFF},
    {"ArrowTextureYellow_1", "Test_mask2", 0xD8C030, 0xFF0044},
    {"ArrowTextureGreen_1", "Test_mask3", 0x30A038, 0xFF0088},
    {"ArrowTextureLtGreen_1", "Test_mask4", 0x90D870, 0xFF00CC},
    {"ArrowTextureOrange_1", "Test_mask5", 0xE07820, 0x00FF44},
    {"ArrowTextureBlack_1", "Test_mask6", 0x282828, 0x00FF88},
    {"ArrowTextureGrey_1", "Test_mask7", 0x909090, 0x00FFCC},
    {"ArrowTexturePurple_1", "Test_mask9", 0x8038B0, 0xFF4400},
    {"ArrowTextureGroupRing", "Test_mask10", 0x40B0D0, 0xFF8800},
    {"ArrowTextureTargetRing", "Test_mask11", 0xD04040, 0xFFCC00},
    {"Arti_Target", "Test_mask8", 0xC04830, 0x0044FF},
    {"ArrowTextureRed", "MKAssualt", 0xC83028, 0x0088FF},
    {"ArrowTextureOrange", "MKMarch", 0xE07820, 0x00CCFF},
    {"ArrowTextureYellow", "MKCaution", 0xD8C030, 0x44FF00},
    {"AttackArrowTextureYellow", "MKFire", 0xD8C030, 0x88FF00},
    {"AttackArrowTextureRed", "MKFire", 0xC83028, 0xCCFF00},
    {"ArrowTextureGrey", "MKSmoke", 0x909090, 0x4400FF},
}};

// The grey of each distinct mask's corner key, in the order the masks first appear above.
std::uint32_t MarkerMaskKey(std::int32_t maskOrder);

// Every picture and each mask once, named in lower case with ".bmp", for a texture folder.
std::vector<TextureFile> MarkerPictureFiles();

} // namespace datakit
