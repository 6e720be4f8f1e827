#pragma once

#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/painting/PictureShading.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The battle screen's toolbar: four switches in a strip at the screen's top-left corner, each 20 x 20. Switched on,
// each shows its cell of the strip (a lit button with its icon: bottom panel, jump map, messages, orders menu);
// switched off, its own picture (the same icon on a dark, sunk button).
inline constexpr std::int32_t kToolbarCells = 4;
inline constexpr std::int32_t kToolbarCellSide = 20;

inline constexpr const char* kToolbarStripFile = "menus/ingame/toolbar_tavo.bmp";
inline constexpr std::array<const char*, kToolbarCells> kToolbarOffFiles = {
    "menus/gizmos/ui_off.bmp", "menus/gizmos/jumpmap_off.bmp", "menus/gizmos/messaging_off.bmp",
    "menus/gizmos/toolbar_off.bmp"};

// The strip of the four lit cells, 80 x 20.
Picture ToolbarStrip();
// The off picture of the switch, 20 x 20.
Picture ToolbarOffPicture(std::int32_t cell);

// The strip and the four off pictures, named as on disk.
std::vector<NamedPicture> BattleScreenPictureFiles();

} // namespace datakit
