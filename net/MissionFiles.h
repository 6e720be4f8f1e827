#pragma once

#include "util/String.h"

#include <cstdint>
#include <span>

namespace QN_Net {

// Whether a mission file name the other machine sends may be read or written here: relative, with backslashes
// only, below one of the mission folders ("game\battles", "game\operations", "game\campaigns",
// "game\save\custombattles"), ending ".btl", ".op" or ".cpn" (any letter case), without an empty, ".", ".." or
// drive part, a ':' or a control character, and at most 255 characters long.
bool IsMissionFileName(const QN_Util::String& name);

// Writes a transferred mission file whole, its folders created outermost first; never through a link. False, with
// nothing written, for a name IsMissionFileName refuses or a failed write.
bool WriteMissionFile(const QN_Util::String& name, std::span<const std::uint8_t> bytes);

} // namespace QN_Net
