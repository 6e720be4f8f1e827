#pragma once

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/ScreenVertex.h"
#include "engine/core/device/immediate2d/CommandBuffer.h"
#include "engine/core/device/states/RenderStateSnapshot.h"
#include "engine/core/pipeline/ImmediateFog.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// A deferred primitive as recorded: its state, then its vertices, then its 16-bit indices.
struct DeferredPrimitive {
    RenderStateSnapshot snapshot;
    std::uint32_t type; // the device's primitive type
    std::int32_t vertexCount;
    std::int32_t indexCount;

    ScreenVertex* Vertices() { return reinterpret_cast<ScreenVertex*>(this + 1); }
    std::uint16_t* Indices() { return reinterpret_cast<std::uint16_t*>(Vertices() + vertexCount); }
};

// One line segment or triangle of a deferred primitive, placed by depth.
struct DeferredSortEntry {
    DeferredPrimitive* primitive;
    const std::uint16_t* firstIndex;
    std::uint16_t indexCount; // 2 or 3
    std::uint16_t type;       // the device's line list or triangle list
    float depthKey;           // the sum of its vertices' screen z
};

// What the driver's 2D drawing works with, from device start to stop.
struct DrawingBuffers {
    CommandBuffer* commands;
    DeferredSortEntry* sortEntries;
    std::size_t sortCapacity;
    std::size_t sortCount;
    std::size_t deferredCount; // the sort entries the recorded primitives will give
    std::uint16_t* mergedIndices;
    std::size_t mergedCapacity;
    std::uint32_t* remap; // the new number of each vertex of an indexed primitive, while one is recorded
    std::size_t remapCapacity;
    std::uint16_t* usedVertices; // the vertices it uses, in order of first use
    std::size_t usedCapacity;
    std::int32_t replayOrder;  // ReplayOrder
    ImmediateFog immediateFog; // lent to the pipelines' transform and clip nodes; its table is never written
};

DrawingBuffers& Buffers();

// Makes the capacity of an array from the engine's memory functions at least `needed` entries; false, with
// ErrorOutOfMemory and the array unchanged, when that fails.
template <typename T>
bool GrowArray(T*& array, std::size_t& capacity, std::size_t needed) {
    if (needed <= capacity) {
        return true;
    }
    auto* grown = static_cast<T*>(EngineRealloc(array, needed * sizeof(T)));
    if (grown == nullptr) {
        return false;
    }
    array = grown;
    capacity = needed;
    return true;
}

// At device start: the buffers and the drawing functions in the engine's copy of the device record. False when
// memory runs out.
bool PrepareDrawingBuffers();
// At device stop, with the windowed cameras' devices.
void FreeDrawingBuffers();

} // namespace engine
