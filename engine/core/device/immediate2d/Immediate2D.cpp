/*
 * Draws screen-space lines, triangles and whole primitives, either at once through the device or
 * by copying them into the shared command buffer for a later replay. Each draw call checks its
 * arguments, sets the device up through Begin2D and asks Deferring which way to go. A copy carries
 * a render state snapshot along with its vertices, so neither the caller's arrays nor the current
 * state need to last until the replay. When a copy cannot be recorded, the call falls back to
 * drawing at once.
 */
#include "engine/core/device/immediate2d/Immediate2D.h"

#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/immediate2d/DeferredDrawing.h"
#include "engine/core/device/immediate2d/DrawingBuffers.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"

#include <cstring>

namespace engine {
namespace {

using platform::d3d::Device;
using platform::d3d::PrimitiveType;
using platform::d3d::RenderState;

// The device's primitive type of an engine one; 0 for none.
std::uint32_t DevicePrimitiveType(std::int32_t type) {
    switch (type) {
        case PrimitiveLineList:
            return PrimitiveType::LineList;
        case PrimitivePolyLine:
            return PrimitiveType::LineStrip;
        case PrimitiveTriangleList:
            return PrimitiveType::TriangleList;
        case PrimitiveTriangleStrip:
            return PrimitiveType::TriangleStrip;
        case PrimitiveTriangleFan:
            return PrimitiveType::TriangleFan;
        default:
            return 0;
    }
}

// The line segments or triangles `count` vertices or indices give.
std::size_t PrimitiveCount(std::uint32_t type, std::int32_t count) {
    // Callers pass counts already known not to be negative, so the cast keeps the value.
    const auto n = static_cast<std::size_t>(count);
    switch (type) {
        case PrimitiveType::LineList:
            return n / 2;
        case PrimitiveType::LineStrip:
            // The count is unsigned, so without the test an empty strip would wrap round to a huge
            // number of segments.
            return n >= 1 ? n - 1 : 0;
        case PrimitiveType::TriangleList:
            return n / 3;
        default:
            // Strips and fans: after the first two vertices each further one adds a triangle, so 5
            // vertices give 3, and fewer than 2 must not wrap below zero.
            return n >= 2 ? n - 2 : 0;
    }
}

bool InRange(std::int32_t index, std::int32_t vertexCount) {
    return index >= 0 && index < vertexCount;
}

// Translucent primitives wait for the end of the camera's update while deferral and z testing are on.
bool Deferring() {
    // Needs all three: deferral switched on, z testing enabled in the cached device state, and
    // alpha from either the vertices or the texture. Opaque primitives are therefore drawn at once
    // even while deferral is on.
    const RenderStateShadow& shadow = Shadow();
    std::uint32_t zEnable = 0;
    D3D7GetRenderStateCached(RenderState::ZEnable, &zEnable);
    return shadow.deferTranslucent && zEnable != 0 && (shadow.vertexAlpha || shadow.textureAlpha);
}

// The start of every 2D call; false without a device to draw on.
bool Begin2D() {
    if (D3D7GetDevice() == nullptr) {
        return false;
    }
    // Screen vertices arrive already placed and coloured, so the device is to neither light nor
    // clip them. The 3D submit node turns clipping on again for its own draws, which is why this
    // is set on every call.
    D3D7SetRenderStateCached(RenderState::Lighting, 0);
    D3D7SetRenderStateCached(RenderState::Clipping, 0);
    return true;
}

std::int32_t DrawIndexedNow(std::uint32_t type, const ScreenVertex* vertices, std::int32_t vertexCount,
                            const std::uint16_t* indices, std::int32_t indexCount) {
    D3D7GetDevice()->DrawIndexedPrimitive(type, kScreenVertexFormat, vertices, static_cast<std::uint32_t>(vertexCount),
                                          indices, static_cast<std::uint32_t>(indexCount), 0);
    return 1;
}

// A line or triangle of the caller's vertices, deferred with its state; false when it cannot be recorded.
template <std::size_t Corners>
bool RecordCorners(const ScreenVertex* vertices, const std::int32_t (&corners)[Corners]) {
    // The array length picks the template: {a, b} records a two-corner entry and {a, b, c} a
    // three-corner one, each tied to the replay function of the same size.
    auto* entry = static_cast<DeferredCorners<Corners>*>(
        CommandBufferAppend(Buffers().commands, sizeof(DeferredCorners<Corners>), ReplayCorners<Corners>));
    if (entry == nullptr) {
        return false;
    }
    entry->snapshot = TakeRenderStateSnapshot();
    for (std::size_t i = 0; i < Corners; ++i) {
        // Copies the corners themselves, so the entry needs no indices and does not point into the
        // caller's array.
        entry->vertices[i] = vertices[corners[i]];
    }
    return true;
}

// Room for a primitive of `vertexCount` vertices and `indexCount` indices, its header filled; null when it cannot
// be recorded.
DeferredPrimitive* AppendPrimitive(std::uint32_t type, std::int32_t vertexCount, std::int32_t indexCount) {
    // One block holds the header, the vertices and then the indices, as Vertices() and Indices()
    // expect. With 4 vertices and 6 indices that is the header, 4 screen vertices and 12 bytes.
    const std::size_t bytes = sizeof(DeferredPrimitive) + static_cast<std::size_t>(vertexCount) * sizeof(ScreenVertex) +
                              static_cast<std::size_t>(indexCount) * sizeof(std::uint16_t);
    auto* primitive = static_cast<DeferredPrimitive*>(CommandBufferAppend(Buffers().commands, bytes, ReplayPrimitive));
    if (primitive == nullptr) {
        return nullptr;
    }
    primitive->snapshot = TakeRenderStateSnapshot();
    primitive->type = type;
    // Indices() finds its place from vertexCount, so the count must be stored before a caller asks
    // for the indices.
    primitive->vertexCount = vertexCount;
    primitive->indexCount = indexCount;
    // Counts ahead how many sort entries the primitive will need: a strip of 6 indices adds 4.
    // This is done only after the append succeeded, so a failed record leaves the total alone.
    Buffers().deferredCount += PrimitiveCount(type, indexCount);
    return primitive;
}

bool RecordPrimitive(std::uint32_t type, const ScreenVertex* vertices, std::int32_t vertexCount) {
    // Unindexed primitives are stored with the plain indices 0, 1, 2 and so on, one for each
    // vertex, so that they have the same layout as indexed ones.
    DeferredPrimitive* primitive = AppendPrimitive(type, vertexCount, vertexCount);
    if (primitive == nullptr) {
        return false;
    }
    std::memcpy(primitive->Vertices(), vertices, static_cast<std::size_t>(vertexCount) * sizeof(ScreenVertex));
    std::uint16_t* indices = primitive->Indices();
    for (std::int32_t i = 0; i < vertexCount; ++i) {
        indices[i] = static_cast<std::uint16_t>(i);
    }
    return true;
}

// Keeps only the vertices the indices use, numbered in order of first use.
bool RecordIndexedPrimitive(std::uint32_t type, const ScreenVertex* vertices, std::int32_t vertexCount,
                            const std::uint16_t* indices, std::int32_t indexCount) {
    DrawingBuffers& buffers = Buffers();
    const auto needed = static_cast<std::size_t>(vertexCount);
    // Both scratch arrays are sized by the full vertex count, since an index may name any vertex
    // and all of them may be used. They are kept between calls and only grow.
    if (!GrowArray(buffers.remap, buffers.remapCapacity, needed) ||
        !GrowArray(buffers.usedVertices, buffers.usedCapacity, needed)) {
        return false;
    }
    constexpr std::uint32_t kUnnumbered = 0xFFFFFFFF;
    // Filling every byte with 0xFF makes each 32-bit entry equal kUnnumbered. It has to be redone
    // for each primitive because the array still holds the numbers of the last one.
    std::memset(buffers.remap, 0xFF, needed * sizeof(std::uint32_t));
    std::uint16_t used = 0;
    for (std::int32_t i = 0; i < indexCount; ++i) {
        // Indices 7, 3, 7, 9 give vertex 7 the number 0, vertex 3 the number 1 and vertex 9 the
        // number 2. usedVertices then reads 7, 3, 9 and the stored indices become 0, 1, 0, 2.
        std::uint32_t& number = buffers.remap[indices[i]];
        if (number == kUnnumbered) {
            number = used;
            buffers.usedVertices[used++] = indices[i];
        }
    }
    // The block can be appended only now, because its size depends on how many different vertices
    // the loop found.
    DeferredPrimitive* primitive = AppendPrimitive(type, used, indexCount);
    if (primitive == nullptr) {
        return false;
    }
    ScreenVertex* kept = primitive->Vertices();
    for (std::uint16_t i = 0; i < used; ++i) {
        kept[i] = vertices[buffers.usedVertices[i]];
    }
    std::uint16_t* renumbered = primitive->Indices();
    for (std::int32_t i = 0; i < indexCount; ++i) {
        renumbered[i] = static_cast<std::uint16_t>(buffers.remap[indices[i]]);
    }
    return true;
}

} // namespace

std::int32_t DeviceDrawLine2D(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a, std::int32_t b) {
    if (!Begin2D() || !InRange(a, vertexCount) || !InRange(b, vertexCount)) {
        return 0;
    }
    // A failed record falls through to the immediate draw: the line still appears, only without
    // waiting its turn among the deferred ones.
    if (Deferring() && RecordCorners(vertices, {a, b})) {
        return 1;
    }
    const std::uint16_t indices[] = {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)};
    return DrawIndexedNow(PrimitiveType::LineList, vertices, vertexCount, indices, 2);
}

std::int32_t DeviceDrawTriangle2D(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a, std::int32_t b,
                                  std::int32_t c) {
    if (!Begin2D() || !InRange(a, vertexCount) || !InRange(b, vertexCount) || !InRange(c, vertexCount)) {
        return 0;
    }
    if (Deferring() && RecordCorners(vertices, {a, b, c})) {
        return 1;
    }
    const std::uint16_t indices[] = {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                                     static_cast<std::uint16_t>(c)};
    return DrawIndexedNow(PrimitiveType::TriangleList, vertices, vertexCount, indices, 3);
}

std::int32_t DeviceDrawPrimitive2D(std::int32_t type, ScreenVertex* vertices, std::int32_t vertexCount) {
    const std::uint32_t deviceType = DevicePrimitiveType(type);
    // The type and count are tested before Begin2D, so a refused call leaves the device's render
    // states as they were.
    if (deviceType == 0 || vertexCount < 0 || !Begin2D()) {
        return 0;
    }
    // Recorded indices are 16 bits wide, so a primitive with more vertices than the limit is drawn
    // at once even if it is translucent.
    if (static_cast<std::uint32_t>(vertexCount) <= platform::d3d::kMaxVertices && Deferring() &&
        RecordPrimitive(deviceType, vertices, vertexCount)) {
        return 1;
    }
    D3D7GetDevice()->DrawPrimitive(deviceType, kScreenVertexFormat, vertices, static_cast<std::uint32_t>(vertexCount),
                                   0);
    return 1;
}

std::int32_t DeviceDrawIndexedPrimitive2D(std::int32_t type, ScreenVertex* vertices, std::int32_t vertexCount,
                                          std::uint16_t* indices, std::int32_t indexCount) {
    const std::uint32_t deviceType = DevicePrimitiveType(type);
    if (deviceType == 0 || vertexCount < 0 || indexCount < 0 || !Begin2D()) {
        return 0;
    }
    // Every index is checked before anything is drawn or recorded, as RecordIndexedPrimitive uses
    // them to address its remap array. One index out of range refuses the whole call.
    for (std::int32_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            return 0;
        }
    }
    if (static_cast<std::uint32_t>(vertexCount) <= platform::d3d::kMaxVertices && Deferring() &&
        RecordIndexedPrimitive(deviceType, vertices, vertexCount, indices, indexCount)) {
        return 1;
    }
    return DrawIndexedNow(deviceType, vertices, vertexCount, indices, indexCount);
}

std::int32_t StdSetDeferredOrder(void*, void*, std::int32_t flag) {
    // Only stores the choice and records nothing. PrepareDrawingBuffers sets newest first again at
    // each device start.
    Buffers().replayOrder = flag != 0 ? ReplayOrderNewestFirst : ReplayOrderRecorded;
    return 1;
}

} // namespace engine
