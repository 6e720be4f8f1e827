#pragma once

#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <cstdint>
#include <vector>

namespace enginetest {

// The world, hierarchical animation and skinning attached as the game attaches them.
inline bool AttachSkinning() {
    return engine::WorldPluginAttach() != 0 && engine::HierarchicalAnimationPluginAttach() != 0 &&
           engine::SkinPluginAttach() != 0;
}

// Bone indices of one vertex, bone 0 in the lowest byte.
constexpr std::uint32_t Bones(std::uint32_t b0, std::uint32_t b1 = 0, std::uint32_t b2 = 0, std::uint32_t b3 = 0) {
    return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

// A translation as a skin-to-bone or node matrix.
inline engine::Matrix Translation(float x, float y, float z) {
    engine::Matrix matrix = engine::kMatrixIdentity;
    matrix.position = {x, y, z};
    matrix.flags = 0;
    return matrix;
}

// A hierarchy of `nodes` nodes in a chain, with its own matrix array unless the flags say otherwise.
inline engine::Hierarchy* MakeHierarchy(std::int32_t nodes, std::uint32_t flags = 0) {
    std::vector<std::int32_t> nodeFlags(static_cast<std::size_t>(nodes), 0);
    std::vector<std::int32_t> ids(static_cast<std::size_t>(nodes));
    for (std::int32_t i = 0; i < nodes; ++i) {
        ids[static_cast<std::size_t>(i)] = i + 1;
    }
    nodeFlags.back() = engine::HierarchyPopParentMatrix;
    return engine::HierarchyCreate(nodes, nodeFlags.data(), ids.data(), flags, 0);
}

} // namespace enginetest
