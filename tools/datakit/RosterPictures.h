#pragma once

#include "tools/datakit/BattlePopUpPictures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The roster after a battle: its page (the medal case, the stock's window, the soldiers' board, the group grid and
// the group's card), a soldier's row with its bar wells, the side switches, the medal-kind arrows, the three 22 x 22
// blocks the bars are cut from (each wholly its own key colour), the surrender icon, and the five nations' medals
// (137 x 146) and ribbons (14 x 21), 55 files as the roster names them. Each other picture carries a key block of its
// own colour at KeyBlockOf(width, height).
std::vector<KeyedPicture> RosterPictureFiles();
// The key colour of the roster picture named as on disk; 0 for a name that is none of them.
std::uint32_t RosterPictureKey(const std::string& file);

} // namespace datakit
