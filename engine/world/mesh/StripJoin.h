#pragma once

#include "engine/world/mesh/StripList.h"

namespace engine {

// Joins every strip of the list into `out`, starting with the newest: a strip that begins with the output's last
// or second-to-last index is preferred, others are bridged by repeating indices. With `keepFacing` every strip
// starts at an even position, so its triangles face as they did. False when `out` has no room.
bool StripJoin(StripList& strips, bool keepFacing, StripIndices& out);

// The room a join of `strips` strips of `indices` indices needs: three bridging indices per join at most.
constexpr std::uint64_t StripJoinRoom(std::uint64_t strips, std::uint64_t indices) {
    return indices + 3 * strips;
}

} // namespace engine
