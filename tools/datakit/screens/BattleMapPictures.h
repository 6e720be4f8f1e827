#pragma once

#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/painting/PictureShading.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The battle maps' pictures: Hill 108 seen from above for the jump map (180 x 180) and for the editor's map square
// (534 x 534), which the overlay map also shows, stretched over its 533 pixels; drawn from the world's heights,
// terrain cells and trees, x to the right and z down; the maps' frames; the victory-location flags, the group dots,
// the camera arrow, the selection frame, the deployment box, and each sample group type's icon by name for either
// side (38 x 31).
//
// The dots, 4 x 4, are round blobs of their colour. The frames, dots, arrow and selector are drawn on black, which
// their windows make transparent where they say so.
inline constexpr const char* kJumpMapFile = "menus/jumpmaps/hill 108_jump.bmp";
inline constexpr const char* kOverlayMapFile = "menus/editor/hill 108.bmp";
// Hill 115's two, drawn as Hill 108's.
inline constexpr const char* kHill115JumpMapFile = "menus/jumpmaps/hill 115_jump.bmp";
inline constexpr const char* kHill115OverlayMapFile = "menus/editor/hill 115.bmp";
inline constexpr const char* kJumpMapFrameFile = "menus/common/jmapframe.bmp";
inline constexpr const char* kOverlayMapFrameFile = "menus/common/mapframe.bmp";
inline constexpr const char* kCameraArrowFile = "menus/gizmos/camera_arrow1.bmp";
inline constexpr const char* kSelectorFile = "menus/ingame/selector.bmp";
inline constexpr const char* kDeploymentBoxFile = "menus/editor/whitebox.bmp";
inline constexpr std::int32_t kJumpMapSide = 180;
inline constexpr std::int32_t kOverlayMapSide = 534;
inline constexpr std::int32_t kDotSide = 4;
inline constexpr std::int32_t kGroupIconWidth = 38;
inline constexpr std::int32_t kGroupIconHeight = 31;

// Blue (own group), red (enemy group), yellow (selected own group).
inline constexpr std::array<const char*, 3> kDotFiles = {"menus/gizmos/blue_dot.bmp", "menus/gizmos/red_dot.bmp",
                                                         "menus/gizmos/yellow_dot.bmp"};
inline constexpr std::array<std::uint32_t, 3> kDotColours = {0x2040FF, 0xFF2020, 0xFFE020};

// Allied, Axis and neutral, minor then major.
inline constexpr std::array<const char*, 6> kLocationFiles = {
    "menus/gizmos/allied_vl_minor.bmp", "menus/gizmos/allied_vl_major.bmp",  "menus/gizmos/axis_vl_minor.bmp",
    "menus/gizmos/axis_vl_major.bmp",   "menus/gizmos/neutral_vl_minor.bmp", "menus/gizmos/neutral_vl_major.bmp"};
inline constexpr std::int32_t kMinorLocationSide = 12;
inline constexpr std::int32_t kMajorLocationSide = 18;

// The flag of a victory location of that control (0 Allied, 1 Axis, 2 neutral) on its dark ground, `side` pixels
// square, its top-left corner at (x, y).
void PaintLocationFlag(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t side, std::int32_t control);

// The icon file of a group type's icon name for the side (0 Allied, 1 German).
std::string GroupIconFile(std::int32_t side, const std::string& iconName);

// A kit world from above, `side` pixels square: its ground's height, the element types of its 144 x 144
// terrain-logic cells and its trees.
struct KitWorldShape {
    float (*height)(float x, float z);
    std::vector<std::uint32_t> cells;
    std::vector<WldTree> trees;
};
Picture WorldMapPicture(const KitWorldShape& world, std::int32_t side);
// Hill 108 and Hill 115 from above, `side` pixels square.
Picture Hill108MapPicture(std::int32_t side);
Picture Hill115MapPicture(std::int32_t side);

// Every picture above, named as on disk.
std::vector<NamedPicture> BattleMapPictureFiles();

} // namespace datakit
