#pragma once

#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The multiplayer choice's page (the name and address fields, the host-or-join switch showing HOST, Next and Back at
// rest) and the switch's JOIN picture.
inline constexpr const char* kMultiplayerPageFile = "menus/multiplayer/multiplayer_tavo.bmp";
inline constexpr const char* kJoinSwitchFile = "menus/multiplayer/join.bmp";
// The fields' paper, on which the game types in black.
inline constexpr std::uint32_t kMultiplayerFieldPaper = 0xE8DCC0;

// Every picture above, named as on disk.
std::vector<NamedPicture> MultiplayerChoicePictureFiles();

} // namespace datakit
