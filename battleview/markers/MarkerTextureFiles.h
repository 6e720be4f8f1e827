/*
 * Lists the picture and mask file of each marker texture; LoadTextures walks the table in order,
 * so a row's position is its texture index.
 */
#pragma once

#include <array>

// The marker textures by texture index, each with the mask file its alpha comes from.
struct MarkerTextureFile {
    const char* picture;
    const char* mask;
};

// Moving a row changes what the markers' fixed indices show. Rows 0 to 10 are for narrow ribbons,
// rows 11 to 17 for wide ribbons and icons; rows 15 and 16 share one mask.
inline constexpr std::array<MarkerTextureFile, 18> kMarkerTextureFiles = {{
    {"ArrowTextureBlue_1.bmp", "Test_Mask.bmp"},
    {"ArrowTextureRed_1.bmp", "Test_mask1.bmp"},
    {"ArrowTextureYellow_1.bmp", "Test_mask2.bmp"},
    {"ArrowTextureGreen_1.bmp", "Test_mask3.bmp"},
    {"ArrowTextureLtGreen_1.bmp", "Test_mask4.bmp"},
    {"ArrowTextureOrange_1.bmp", "Test_mask5.bmp"},
    {"ArrowTextureBlack_1.bmp", "Test_mask6.bmp"},
    {"ArrowTextureGrey_1.bmp", "Test_mask7.bmp"},
    {"ArrowTexturePurple_1.bmp", "Test_mask9.bmp"},
    {"ArrowTextureGroupRing.bmp", "Test_mask10.bmp"},
    {"ArrowTextureTargetRing.bmp", "Test_mask11.bmp"},
    {"Arti_Target.bmp", "Test_mask8.bmp"},
    {"ArrowTextureRed.bmp", "MKAssualt.bmp"},
    {"ArrowTextureOrange.bmp", "MKMarch.bmp"},
    {"ArrowTextureYellow.bmp", "MKCaution.bmp"},
    {"AttackArrowTextureYellow.bmp", "MKFire.bmp"},
    {"AttackArrowTextureRed.bmp", "MKFire.bmp"},
    {"ArrowTextureGrey.bmp", "MKSmoke.bmp"},
}};
