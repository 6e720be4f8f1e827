/*
 * Creates and frees skins, ties them to geometries, and ties atomics to the hierarchy that moves
 * them. A skin is a free-list record with two allocations: its matrices, and one block shared by
 * the bone map, the vertices' bone indices and their weights. Pointers to skins and hierarchies
 * sit in plugin slots whose offsets are kept in the module state, so those must be registered
 * before anything can be bound. SkinAtomicSetHierarchy checks the skin against the hierarchy
 * before binding the two.
 */
#include "engine/world/toolkits/skin/Skin.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/SkinModule.h"

#include <cstddef>
#include <cstring>

namespace engine {
namespace {

// The bone map starts the data block on a 16-byte boundary.
constexpr std::size_t kDataAlignment = 16;
// One word of packed bone indices and one set of weights.
constexpr std::size_t kBytesPerVertex = sizeof(std::uint32_t) + sizeof(SkinVertexWeights);
constexpr std::uint32_t kByteMask = 0xFF;
constexpr std::int32_t kBitsPerByte = 8;

// An address 8 past a boundary moves up by 8, one that is 1 past moves by 15, and the outer
// remainder keeps an aligned one in place. The block therefore needs 15 spare bytes.
std::byte* AlignUp(void* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    return static_cast<std::byte*>(block) + ((kDataAlignment - address % kDataAlignment) % kDataAlignment);
}

} // namespace

SkinModuleState& SkinModule() {
    static SkinModuleState state{0, nullptr, nullptr, nullptr, nullptr, -1, -1};
    return state;
}

// The offset is not tested here, so callers first make sure it is not negative; otherwise the slot
// would lie outside the geometry. The same holds for the hierarchy slot.
Skin*& SkinSlotOf(const Geometry* geometry) {
    auto* bytes = reinterpret_cast<std::byte*>(const_cast<Geometry*>(geometry));
    return *reinterpret_cast<Skin**>(bytes + SkinModule().geometryOffset);
}

Hierarchy*& SkinHierarchySlotOf(const Atomic* atomic) {
    auto* bytes = reinterpret_cast<std::byte*>(const_cast<Atomic*>(atomic));
    return *reinterpret_cast<Hierarchy**>(bytes + SkinModule().atomicOffset);
}

Skin* SkinCreate(std::int32_t numVertices, std::int32_t numBones, bool identityBoneMap,
                 const SkinVertexWeights* vertexWeights, const std::uint32_t* vertexBoneIndices,
                 const Matrix* skinToBoneMatrices) {
    SkinModuleState& module = SkinModule();
    if (module.skins == nullptr || numVertices < 0 || numBones < 0) {
        return nullptr;
    }
    const auto vertices = static_cast<std::size_t>(numVertices);
    const auto bones = static_cast<std::size_t>(numBones);
    auto* skin = static_cast<Skin*>(engineInstance->freeListAlloc(module.skins));
    if (skin == nullptr) {
        return nullptr;
    }
    *skin = {};
    skin->numBones = numBones;
    // The block is cleared, so weights, indices or matrices that the caller leaves out read as
    // zero. The unaligned start is kept in the record because that is the address to free, not the
    // bone map's.
    skin->dataBlock = EngineCalloc(vertices * kBytesPerVertex + bones * sizeof(std::int32_t) + kDataAlignment - 1, 1);
    skin->skinToBoneMatrices = static_cast<Matrix*>(EngineCalloc(bones, sizeof(Matrix)));
    // With no bones, an empty matrix allocation may be null without having failed.
    if (skin->dataBlock == nullptr || (bones > 0 && skin->skinToBoneMatrices == nullptr)) {
        return SkinDestroy(skin);
    }
    skin->boneMap = reinterpret_cast<std::int32_t*>(AlignUp(skin->dataBlock));
    // The parts follow each other without gaps: with 20 bones the index words begin 80 bytes after
    // the bone map.
    skin->vertexBoneIndices = reinterpret_cast<std::uint32_t*>(skin->boneMap + bones);
    skin->vertexWeights = reinterpret_cast<SkinVertexWeights*>(skin->vertexBoneIndices + vertices);
    if (skinToBoneMatrices != nullptr) {
        for (std::int32_t bone = 0; bone < numBones; ++bone) {
            skin->skinToBoneMatrices[bone] = skinToBoneMatrices[bone];
            // Supplying matrices also sets an identity bone map, whatever the flag says. With
            // neither matrices nor the flag, the entries stay 0.
            skin->boneMap[bone] = bone;
        }
    }
    if (identityBoneMap) {
        for (std::int32_t bone = 0; bone < numBones; ++bone) {
            skin->boneMap[bone] = bone;
        }
    }
    if (vertexWeights != nullptr && vertices > 0) {
        std::memcpy(skin->vertexWeights, vertexWeights, vertices * sizeof(SkinVertexWeights));
    }
    if (vertexBoneIndices != nullptr && vertices > 0) {
        std::memcpy(skin->vertexBoneIndices, vertexBoneIndices, vertices * sizeof(std::uint32_t));
    }
    return skin;
}

// The result is null on every path, which lets SkinCreate return it directly as its failure value.
Skin* SkinDestroy(Skin* skin) {
    if (skin == nullptr) {
        return nullptr;
    }
    EngineFree(skin->skinToBoneMatrices);
    // Frees the bone map, indices and weights together, as they are parts of this block. The
    // record goes last because it holds both addresses.
    EngineFree(skin->dataBlock);
    engineInstance->freeListFree(SkinModule().skins, skin);
    return nullptr;
}

std::int32_t SkinGetNumBones(const Skin* skin) {
    return skin->numBones;
}

const SkinVertexWeights* SkinGetVertexBoneWeights(const Skin* skin) {
    return skin->vertexWeights;
}

const std::uint32_t* SkinGetVertexBoneIndices(const Skin* skin) {
    return skin->vertexBoneIndices;
}

const Matrix* SkinGetSkinToBoneMatrices(const Skin* skin) {
    return skin->skinToBoneMatrices;
}

Skin* GeometryGetSkin(const Geometry* geometry) {
    return geometry != nullptr && SkinModule().geometryOffset >= 0 ? SkinSlotOf(geometry) : nullptr;
}

Geometry* GeometrySetSkin(Geometry* geometry, Skin* skin) {
    if (SkinModule().geometryOffset >= 0) {
        // Only the pointer is replaced. The skin that was there is not destroyed, so its owner
        // still has to do that.
        SkinSlotOf(geometry) = skin;
    }
    return geometry;
}

bool SkinCanBeDrawn(const Skin* skin, std::int32_t numVertices, const Hierarchy* hierarchy) {
    if (skin == nullptr || hierarchy == nullptr || hierarchy->nodeCount > kSkinMaxBones ||
        hierarchy->nodeCount > skin->numBones) {
        return false;
    }
    const auto nodes = static_cast<std::uint32_t>(hierarchy->nodeCount);
    for (std::int32_t v = 0; v < numVertices; ++v) {
        const std::uint32_t word = skin->vertexBoneIndices[v];
        for (std::int32_t k = 0; k < kSkinBonesPerVertex; ++k) {
            // The first bone's index is in the lowest byte. With 5 nodes, a word of 0x0105 fails
            // at once, because its first index is 5 and the highest allowed is 4. Weights are not
            // looked at, so an index with a weight of zero must be in range too.
            if (((word >> (k * kBitsPerByte)) & kByteMask) >= nodes) {
                return false;
            }
        }
    }
    return true;
}

Atomic* SkinAtomicSetHierarchy(Atomic* atomic, Hierarchy* hierarchy) {
    if (SkinModule().atomicOffset < 0) {
        return nullptr;
    }
    Hierarchy*& bound = SkinHierarchySlotOf(atomic);
    const Geometry* geometry = atomic->geometry;
    const Skin* skin = GeometryGetSkin(geometry);
    // A skin can only come from a geometry that exists, so testing the skin first also guards the
    // vertex count. A null hierarchy, or an atomic without a skin, is bound unchecked.
    if (hierarchy != nullptr && skin != nullptr && !SkinCanBeDrawn(skin, geometry->numVertices, hierarchy)) {
        // A refused hierarchy also clears the earlier binding, so the atomic does not keep the old
        // one.
        bound = nullptr;
        return nullptr;
    }
    bound = hierarchy;
    return atomic;
}

Hierarchy* SkinAtomicGetHierarchy(const Atomic* atomic) {
    return SkinModule().atomicOffset >= 0 ? SkinHierarchySlotOf(atomic) : nullptr;
}

// The type argument is ignored: the skin module's one pipeline is set for any value.
Atomic* SkinAtomicSetType(Atomic* atomic, std::int32_t) {
    atomic->pipeline = SkinModule().pipeline;
    return atomic;
}

// The type is read back from the pipeline's owner data, and an atomic without a pipeline of its
// own gives 0.
std::int32_t SkinAtomicGetType(const Atomic* atomic) {
    return atomic->pipeline != nullptr ? static_cast<std::int32_t>(atomic->pipeline->ownerData) : 0;
}

Matrix* SkinGetMatrixPalette() {
    return SkinModule().palette;
}

} // namespace engine
