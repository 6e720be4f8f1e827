#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// A frame of a frame list: unturned, at `position` from its parent (an earlier frame's index, -1 for a root), with
// the words of its hierarchical animation sub-chunk (plugin 0x11E) in its extension chunk, none when empty.
struct FrameListEntry {
    float position[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t parent = -1;
    std::vector<std::int32_t> hierarchyWords;
};

// Composes a frame-list chunk (type 0xE): the struct chunk with the count and a record per frame, then each frame's
// extension chunk. Nothing is checked, so fixtures can hold parents and sub-chunks the engine never writes.
std::string FrameListChunk(const std::vector<FrameListEntry>& frames);

} // namespace datakit
