#pragma once

#include <cstdint>

namespace engine {

struct EngineFrame;
struct Hierarchy;

// The plugin's block in every frame.
struct HierarchyFrameData {
    std::int32_t nodeId;  // -1 when the frame is not a node
    Hierarchy* hierarchy; // only on a hierarchy's root frame
};

constexpr std::int32_t kNoNodeId = -1;

// Null for a null frame or before the plugin is attached.
HierarchyFrameData* FrameHierarchyData(const EngineFrame* frame);

// Allocations of the record with its keyframe storage, the matrix block and the nodes; HierarchyCreate and the
// frame stream share them. Null when memory runs out, everything freed.
Hierarchy* HierarchyAllocate(std::int32_t nodeCount, std::uint32_t flags, std::int32_t maxKeyFrameSize);

} // namespace engine
