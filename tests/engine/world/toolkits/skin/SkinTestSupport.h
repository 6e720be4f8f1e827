#pragma once

#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/atomic/ClumpStream.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <cstdint>
#include <string>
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

// The older form of a skin in the atomic's extension chunk: a padding word after the bone count and two after each
// bone's map value. Vertex v follows bone v % bones alone; bone b's map value is b + 10, its matrix a move by b in x.
inline std::string OldAtomicSkin(std::int32_t bones, std::int32_t vertices) {
    return WrittenBytes([&](engine::Stream* stream) {
        const std::int32_t head[] = {bones, 0};
        engine::StreamWriteInt32s(stream, head, sizeof(head));
        for (std::int32_t v = 0; v < vertices; ++v) {
            const std::int32_t index = v % bones;
            engine::StreamWriteInt32s(stream, &index, 4);
        }
        for (std::int32_t v = 0; v < vertices; ++v) {
            const float weights[] = {1, 0, 0, 0};
            engine::StreamWriteReals(stream, weights, sizeof(weights));
        }
        for (std::int32_t b = 0; b < bones; ++b) {
            const std::int32_t map[] = {b + 10, 0, 0};
            engine::StreamWriteInt32s(stream, map, sizeof(map));
            const engine::Matrix matrix = Translation(static_cast<float>(b), 0, 0);
            engine::StreamWrite(stream, &matrix, sizeof(matrix));
        }
    });
}

// A written model whose first atomic carries the older form of a skin for its geometry of `vertices` vertices.
inline std::string WithOldAtomicSkin(const std::string& model, std::int32_t bones, std::int32_t vertices) {
    const std::vector<ChunkAt> chunks = ChunkTree(model);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].type != engine::ChunkTypeAtomic) {
            continue;
        }
        // An empty extension's body lies at the atomic's end: its header is inside.
        const std::size_t end = chunks[i].body + chunks[i].length;
        for (std::size_t j = i + 1; j < chunks.size() && chunks[j].body - engine::kChunkHeaderSize < end; ++j) {
            if (chunks[j].type == engine::ChunkTypeExtension) {
                return WithChunkAppended(model, chunks[j], engine::kSkinPluginId, OldAtomicSkin(bones, vertices));
            }
        }
    }
    return model;
}

} // namespace enginetest
