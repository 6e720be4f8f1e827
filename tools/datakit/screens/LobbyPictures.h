#pragma once

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The two network lobbies' pages: the title, the parchment on which the chat log is written, the white chat entry
// line and the buttons at rest (Next and Back on the host's, Back alone on the client's).
// The parchment under the chat log, on which the lobbies write in black.
inline constexpr std::uint32_t kLobbyParchment = 0xE8DCC0;
// The white line under the chat entry, (213, 595) to (800, 614), grown round it to hold the entry's words whole, their
// letters that reach below the line and the caret too.
inline constexpr PictureRect kLobbyEntryPaper{209, 592, 804, 629};
inline constexpr std::uint32_t kLobbyEntryWhite = 0xFFFFFF;

std::vector<NamedPicture> LobbyPictureFiles();

} // namespace datakit
