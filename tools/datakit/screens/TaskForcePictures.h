#pragma once

#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The task-force purchase: its page (the two lists on parchment with their headings, the points box, the group
// panel, its controls at rest), Revert and the description's scroll arrows; its other controls' pictures are the
// front end's shared ones (FrontEndGizmoPictures.h).
// The parchment of the lists and the group panel, on which the screen writes in black.
inline constexpr std::uint32_t kTaskForceParchment = 0xE8DCC0;

std::vector<NamedPicture> TaskForcePictureFiles();

} // namespace datakit
