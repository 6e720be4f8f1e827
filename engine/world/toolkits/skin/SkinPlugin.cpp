/*
 * Ties skinning into the engine's plugin system. SkinPluginAttach registers the callbacks, and the
 * offsets it gets back locate a skin pointer in each geometry and a hierarchy pointer in each
 * atomic. A geometry owns its skin, so the skin is copied and destroyed with it; an atomic merely
 * refers to its hierarchy. The palette, the skin free list and the pipeline are shared by all
 * engine instances: the first Open builds them and the last Close frees them.
 */
#include "engine/world/toolkits/skin/Skin.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/world/toolkits/skin/SkinModule.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::int32_t kSkinsPerBlock = 20;
constexpr std::size_t kPaletteAlignment = 16;

// Also undoes an Open that failed partway, so members may still be null here. Pointers are cleared
// for the next Open, while the plugin offsets stay, because registration outlives a close.
void CloseModule(SkinModuleState& module) {
    if (module.pipeline != nullptr) {
        PipelineDestroy(module.pipeline);
        module.pipeline = nullptr;
    }
    if (module.skins != nullptr) {
        FreeListDestroy(module.skins);
        module.skins = nullptr;
    }
    EngineFree(module.paletteBlock);
    module.paletteBlock = nullptr;
    module.palette = nullptr;
}

void* Open(void* instance, std::int32_t, std::int32_t) {
    SkinModuleState& module = SkinModule();
    if (module.openCount == 0) {
        // The 15 extra bytes leave room to move the start up to a 16-byte boundary and still fit
        // all 256 matrices.
        module.paletteBlock = EngineCalloc(kSkinMaxBones * sizeof(Matrix) + kPaletteAlignment - 1, 1);
        module.skins = FreeListCreate(sizeof(Skin), kSkinsPerBlock, 0);
        // The pipeline comes last and is not attempted when either allocation failed. On failure
        // the count stays 0, so a later Open starts afresh.
        if (module.paletteBlock == nullptr || module.skins == nullptr || SkinAtomicPipelineCreate() == 0) {
            CloseModule(module);
            return nullptr;
        }
        const auto address = reinterpret_cast<std::uintptr_t>(module.paletteBlock);
        // An address 4 past a boundary moves on by 12. For an aligned address the inner term is
        // 16, and the outer modulo turns it into 0; a step of 16 would overrun the 15 spare bytes.
        module.palette =
            reinterpret_cast<Matrix*>(static_cast<std::byte*>(module.paletteBlock) +
                                      (kPaletteAlignment - address % kPaletteAlignment) % kPaletteAlignment);
    }
    ++module.openCount;
    return instance;
}

void* Close(void* instance, std::int32_t, std::int32_t) {
    SkinModuleState& module = SkinModule();
    // After two opens the first Close just lowers the count to 1 and the second one frees. A Close
    // with the count already at 0 does nothing.
    if (module.openCount > 0 && --module.openCount == 0) {
        CloseModule(module);
    }
    return instance;
}

// The slot needs a defined value from the start, as DestructGeometry and CopyGeometry pass
// whatever it holds to SkinDestroy.
void* ConstructGeometry(void* geometry, std::int32_t, std::int32_t) {
    SkinSlotOf(static_cast<Geometry*>(geometry)) = nullptr;
    return geometry;
}

void* DestructGeometry(void* geometry, std::int32_t, std::int32_t) {
    Skin*& skin = SkinSlotOf(static_cast<Geometry*>(geometry));
    skin = SkinDestroy(skin);
    return geometry;
}

// Makes a deep copy, since both geometries will destroy their own skin. The copy is complete
// before the destination's slot is touched, so when memory runs out the destination keeps the skin
// it had.
void* CopyGeometry(void* destination, const void* source, std::int32_t, std::int32_t) {
    const auto* from = static_cast<const Geometry*>(source);
    const Skin* skin = SkinSlotOf(from);
    if (skin == nullptr) {
        return destination;
    }
    Skin* copy = SkinCreate(from->numVertices, skin->numBones, false, skin->vertexWeights, skin->vertexBoneIndices,
                            skin->skinToBoneMatrices);
    if (copy == nullptr) {
        return nullptr;
    }
    // SkinCreate numbers the map 0, 1, 2, ... when it is given matrices, so a source map of 5, 2,
    // 7 would be lost without this loop.
    for (std::int32_t bone = 0; bone < skin->numBones; ++bone) {
        copy->boneMap[bone] = skin->boneMap[bone];
    }
    Skin*& slot = SkinSlotOf(static_cast<Geometry*>(destination));
    SkinDestroy(slot);
    slot = copy;
    return destination;
}

// Serves as the destructor too: the hierarchy is not the atomic's to free, so clearing the slot is
// enough.
void* ConstructAtomic(void* atomic, std::int32_t, std::int32_t) {
    SkinHierarchySlotOf(static_cast<Atomic*>(atomic)) = nullptr;
    return atomic;
}

// The copy poses with the same hierarchy.
void* CopyAtomic(void* destination, const void* source, std::int32_t, std::int32_t) {
    SkinHierarchySlotOf(static_cast<Atomic*>(destination)) = SkinHierarchySlotOf(static_cast<const Atomic*>(source));
    return destination;
}

// After every atomic read: a skinned geometry is drawn through the skinning pipeline.
void* GiveSkinningPipeline(void* object, std::int32_t, std::int32_t) {
    auto* atomic = static_cast<Atomic*>(object);
    if (GeometryGetSkin(atomic->geometry) != nullptr) {
        SkinAtomicSetType(atomic, static_cast<std::int32_t>(kSkinAtomicType));
    }
    return atomic;
}

// Adapts GiveSkinningPipeline to the rights callback's signature; the extra argument is not used.
void* GiveSkinningPipelineWithRights(void* object, std::int32_t offset, std::int32_t size, std::uint32_t) {
    return GiveSkinningPipeline(object, offset, size);
}

} // namespace

std::int32_t SkinPluginAttach() {
    SkinModuleState& module = SkinModule();
    // The results are not examined: a registration refused leaves its offset negative, and every accessor checks.
    EngineRegisterPlugin(0, kSkinPluginId, Open, Close);
    const std::int32_t atomicOffset = AtomicRegisterPlugin(static_cast<std::int32_t>(sizeof(Hierarchy*)), kSkinPluginId,
                                                           ConstructAtomic, ConstructAtomic, CopyAtomic);
    // A refused registration does not overwrite an offset obtained by an earlier attach.
    module.atomicOffset = atomicOffset >= 0 ? atomicOffset : module.atomicOffset;
    // Just the reader does real work here: the writer returns the stream untouched and the size is
    // 0, so a skin is saved with its geometry and not a second time with the atomic.
    AtomicRegisterPluginStream(kSkinPluginId, SkinAtomicStreamRead, SkinAtomicStreamWrite, SkinAtomicStreamGetSize);
    AtomicSetStreamAlwaysCallback(kSkinPluginId, GiveSkinningPipeline);
    AtomicSetStreamRightsCallback(kSkinPluginId, GiveSkinningPipelineWithRights);
    const std::int32_t geometryOffset = GeometryRegisterPlugin(static_cast<std::int32_t>(sizeof(Skin*)), kSkinPluginId,
                                                               ConstructGeometry, DestructGeometry, CopyGeometry);
    module.geometryOffset = geometryOffset >= 0 ? geometryOffset : module.geometryOffset;
    GeometryRegisterPluginStream(kSkinPluginId, SkinGeometryStreamRead, SkinGeometryStreamWrite,
                                 SkinGeometryStreamGetSize);
    return 1;
}

} // namespace engine
