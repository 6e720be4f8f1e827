#pragma once

#include <cstdint>

namespace engine {

struct Stream;

// The plugin's sub-chunk in a frame's extension chunk: a marker, the frame's node id, and the hierarchy the frame
// carries (its node count, flags, keyframe size and nodes), or a node count of 0 for none or a sub-hierarchy.

constexpr std::int32_t kHierarchyStreamMarker = 0x100;
// A keyframe storage larger than this is no keyframe any scheme would use.
constexpr std::int32_t kHierarchyMaxKeyFrameSize = 4096;

Stream* HierarchyFrameStreamRead(Stream* stream, std::uint32_t length, void* frame, std::int32_t offset,
                                 std::int32_t size);
Stream* HierarchyFrameStreamWrite(Stream* stream, std::uint32_t length, const void* frame, std::int32_t offset,
                                  std::int32_t size);
std::int32_t HierarchyFrameStreamGetSize(const void* frame, std::int32_t offset, std::int32_t size);

} // namespace engine
