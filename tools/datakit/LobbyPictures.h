#pragma once

#include "tools/datakit/BattlePopUpPictures.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The two network lobbies' pages: the title, the parchment on which the chat log is written, the white chat entry
// line and the buttons at rest (Next and Back on the host's, Back alone on the client's). Each page carries a key
// block of its own colour at KeyBlockOf(1024, 768); its buttons at rest carry kLobbyControlAtRest at the same place
// in their rectangle.
inline constexpr std::uint32_t kHostLobbyPageKey = 0x5E2A8E;
inline constexpr std::uint32_t kJoinLobbyPageKey = 0x2A5E8E;
inline constexpr std::uint32_t kLobbyControlAtRest = 0x8E5E2A;
// The parchment under the chat log, on which the lobbies write in black.
inline constexpr std::uint32_t kLobbyParchment = 0xE8DCC0;

std::vector<KeyedPicture> LobbyPictureFiles();

} // namespace datakit
