#pragma once

#include "tools/datakit/BattlePopUpPictures.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The task-force purchase: its page (the two lists on parchment with their headings, the points box, the group
// panel, its controls at rest), the side switches, Revert, Next and Next greyed, the lists' and the description's
// scroll arrows, and the five nations' flags. Each carries a key block of its own colour at KeyBlockOf(width,
// height); the page's controls at rest carry kTaskForceControlAtRest at the same place in their rectangle.
inline constexpr std::uint32_t kTaskForceControlAtRest = 0x6E4A2A;
inline constexpr std::uint32_t kTaskForcePageKey = 0x3A6E52;
inline constexpr std::uint32_t kNextButtonKey = 0x2EA05A;
inline constexpr std::uint32_t kNextDisabledKey = 0x5A5A6E;
// The flags' keys, in the nations' order (US, British, Canadian, French, German).
inline constexpr std::uint32_t kFirstFlagKey = 0xA81E1E;
inline constexpr std::uint32_t kFlagKeyStep = 0x0A;
// The parchment of the lists and the group panel, on which the screen writes in black.
inline constexpr std::uint32_t kTaskForceParchment = 0xE8DCC0;

std::vector<KeyedPicture> TaskForcePictureFiles();

} // namespace datakit
