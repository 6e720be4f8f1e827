#pragma once

#include "engine/world/toolkits/skin/Skin.h"

#include <cstdint>

namespace engine {

struct FreeList;
struct Pipeline;

// What every engine instance shares while the plugin is open anywhere.
struct SkinModuleState {
    std::int32_t openCount;
    FreeList* skins;
    void* paletteBlock;
    Matrix* palette; // kSkinMaxBones matrices, 16-byte aligned inside the block
    Pipeline* pipeline;
    std::int32_t geometryOffset; // -1 until registered
    std::int32_t atomicOffset;
};

SkinModuleState& SkinModule();

// The plugin blocks.
Skin*& SkinSlotOf(const Geometry* geometry);
Hierarchy*& SkinHierarchySlotOf(const Atomic* atomic);

// The sub-chunks of the geometry and the older one of the atomic.
Stream* SkinGeometryStreamRead(Stream* stream, std::uint32_t length, void* geometry, std::int32_t offset,
                               std::int32_t size);
Stream* SkinGeometryStreamWrite(Stream* stream, std::uint32_t length, const void* geometry, std::int32_t offset,
                                std::int32_t size);
std::int32_t SkinGeometryStreamGetSize(const void* geometry, std::int32_t offset, std::int32_t size);
Stream* SkinAtomicStreamRead(Stream* stream, std::uint32_t length, void* atomic, std::int32_t offset,
                             std::int32_t size);
Stream* SkinAtomicStreamWrite(Stream* stream, std::uint32_t length, const void* atomic, std::int32_t offset,
                              std::int32_t size);
std::int32_t SkinAtomicStreamGetSize(const void* atomic, std::int32_t offset, std::int32_t size);

// The bytes one skin of these counts takes in the geometry's sub-chunk; 0 when they cannot fit 32 bits.
std::uint32_t SkinStreamSize(std::int32_t numVertices, std::int32_t numBones);

} // namespace engine
