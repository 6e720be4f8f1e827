#pragma once

#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The roster after a battle: its page (the medal case, the stock's window, the soldiers' board, the group grid, the
// group's card and every control at rest), a soldier's row with its bar wells, the side switches, the medal-kind
// arrows, the three 22 x 22 blocks the bars are cut from (shaded bars of blue, green and red), the surrender icon, and
// the five nations' medals (137 x 146) and ribbons (14 x 21), 55 files as the roster names them.
std::vector<NamedPicture> RosterPictureFiles();
// The bars' colours, flat down the middle of their blocks.
inline constexpr std::uint32_t kBlueBarColour = 0x3C64C8;
inline constexpr std::uint32_t kGreenBarColour = 0x3CA03C;
inline constexpr std::uint32_t kRedBarColour = 0xC83C30;

} // namespace datakit
