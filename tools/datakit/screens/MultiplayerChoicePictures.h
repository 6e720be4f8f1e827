#pragma once

#include "tools/datakit/painting/PictureShading.h"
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
// The game types a field's text from the top of its gadget in the large default font, whose line reaches well below
// the gadget's bottom: the paper holds the whole line, descenders included.
inline constexpr PictureRect kMultiplayerNamePaper{410, 242, 568, 289};
inline constexpr PictureRect kMultiplayerAddressPaper{386, 510, 634, 557};
// The picture strip along the top; the title stands on the panel below it.
inline constexpr std::int32_t kMultiplayerStripBottom = 120;

// Every picture above, named as on disk.
std::vector<NamedPicture> MultiplayerChoicePictureFiles();

} // namespace datakit
