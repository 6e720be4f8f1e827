/*
 * Draws deferred 2D primitives in depth order. FlushDeferredPrimitives replays the command buffer:
 * lists and strips are cut into single lines and triangles and put into a shared sort array, while
 * fans and DeferredCorners entries are drawn at once and so come before the sorted pieces. The
 * array is then sorted and drawn farthest first. Sort entries point into the command buffer's
 * memory, so the buffer is reset after drawing.
 */
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/immediate2d/DeferredDrawing.h"
#include "engine/core/device/immediate2d/DrawingBuffers.h"
#include "engine/core/device/immediate2d/Immediate2D.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

using platform::d3d::Device;
using platform::d3d::PrimitiveType;

// Room the merged index buffer gets beyond what it must hold when it grows.
constexpr std::size_t kMergedIndexSlack = 20;

void AddSortEntry(DeferredPrimitive* primitive, const std::uint16_t* first, std::uint16_t count, std::uint16_t type) {
    DrawingBuffers& buffers = Buffers();
    // A piece beyond the capacity is dropped; the flush sizes the array from deferredCount, so
    // that count has to cover the pieces replay produces.
    if (buffers.sortCount == buffers.sortCapacity) {
        return;
    }
    const ScreenVertex* vertices = primitive->Vertices();
    float depth = 0.0f;
    for (std::uint16_t i = 0; i < count; ++i) {
        depth += vertices[first[i]].z;
    }
    buffers.sortEntries[buffers.sortCount++] = {primitive, first, count, type, depth};
}

// Farthest first, comparing the depths' bit patterns as signed integers, as screen depths are never negative.
bool Farther(const DeferredSortEntry& a, const DeferredSortEntry& b) {
    // For floats that are not negative, the bit patterns rise with the value: 0.5 is 0x3F000000
    // and 1.0 is 0x3F800000. An integer comparison also keeps the strict order std::sort needs,
    // whatever the bits are.
    return std::bit_cast<std::int32_t>(a.depthKey) > std::bit_cast<std::int32_t>(b.depthKey);
}

// Entries next to each other from one primitive are drawn with one call.
void DrawSorted(Device& device) {
    DrawingBuffers& buffers = Buffers();
    const std::size_t count = buffers.sortCount;
    for (std::size_t i = 0; i < count;) {
        const DeferredSortEntry& first = buffers.sortEntries[i];
        DeferredPrimitive* primitive = first.primitive;
        ApplyRenderStateSnapshot(primitive->snapshot);
        std::size_t end = i + 1;
        std::size_t indexCount = first.indexCount;
        while (end < count && buffers.sortEntries[end].primitive == primitive) {
            indexCount += buffers.sortEntries[end++].indexCount;
        }
        const std::uint16_t* indices = first.firstIndex;
        // A lone piece draws from its own indices. A run of pieces needs a merged copy, since
        // sorting may have shuffled them and strip pieces share indices: a strip of 5 indices
        // makes 3 triangles, 9 indices in all.
        if (end - i > 1) {
            // If the buffer cannot grow, this run and the ones after it are left undrawn.
            if (indexCount > buffers.mergedCapacity &&
                !GrowArray(buffers.mergedIndices, buffers.mergedCapacity, indexCount + kMergedIndexSlack)) {
                return;
            }
            std::uint16_t* merged = buffers.mergedIndices;
            for (std::size_t k = i; k < end; ++k) {
                merged = std::copy_n(buffers.sortEntries[k].firstIndex, buffers.sortEntries[k].indexCount, merged);
            }
            indices = buffers.mergedIndices;
        }
        // The first piece's type holds for the run, because ReplayPrimitive gives the pieces of
        // one primitive the same type.
        device.DrawIndexedPrimitive(first.type, kScreenVertexFormat, primitive->Vertices(),
                                    static_cast<std::uint32_t>(primitive->vertexCount), indices,
                                    static_cast<std::uint32_t>(indexCount), 0);
        i = end;
    }
}

void Reset(DrawingBuffers& buffers) {
    CommandBufferReset(buffers.commands);
    buffers.deferredCount = 0;
}

} // namespace

template <std::size_t Corners>
void ReplayCorners(void* payload) {
    auto* entry = static_cast<DeferredCorners<Corners>*>(payload);
    ApplyRenderStateSnapshot(entry->snapshot);
    // A line uses the first two of these indices, since Corners is also the index count.
    constexpr std::uint16_t kIndices[] = {0, 1, 2};
    D3D7GetDevice()->DrawIndexedPrimitive(Corners == 2 ? PrimitiveType::LineList : PrimitiveType::TriangleList,
                                          kScreenVertexFormat, entry->vertices, Corners, kIndices, Corners, 0);
}

// The template's body is in a source file, so other files can link just to the sizes instantiated
// here.
template void ReplayCorners<2>(void* payload);
template void ReplayCorners<3>(void* payload);

void ReplayPrimitive(void* payload) {
    auto* primitive = static_cast<DeferredPrimitive*>(payload);
    const std::uint16_t* indices = primitive->Indices();
    const auto count = static_cast<std::size_t>(primitive->indexCount);
    switch (primitive->type) {
        case PrimitiveType::LineList:
            // Written as i + 1 < count because count is unsigned: count - 1 would wrap for an
            // empty primitive. A leftover odd index is ignored.
            for (std::size_t i = 0; i + 1 < count; i += 2) {
                AddSortEntry(primitive, indices + i, 2, PrimitiveType::LineList);
            }
            break;
        case PrimitiveType::LineStrip:
            for (std::size_t i = 0; i + 1 < count; ++i) {
                AddSortEntry(primitive, indices + i, 2, PrimitiveType::LineList);
            }
            break;
        case PrimitiveType::TriangleList:
            for (std::size_t i = 0; i + 2 < count; i += 3) {
                AddSortEntry(primitive, indices + i, 3, PrimitiveType::TriangleList);
            }
            break;
        case PrimitiveType::TriangleStrip:
            for (std::size_t i = 0; i + 2 < count; ++i) {
                AddSortEntry(primitive, indices + i, 3, PrimitiveType::TriangleList);
            }
            break;
        default:
            // A fan shares its first vertex among all its triangles: it is drawn whole, in replay order.
            ApplyRenderStateSnapshot(primitive->snapshot);
            D3D7GetDevice()->DrawIndexedPrimitive(primitive->type, kScreenVertexFormat, primitive->Vertices(),
                                                  static_cast<std::uint32_t>(primitive->vertexCount), indices,
                                                  static_cast<std::uint32_t>(count), 0);
            break;
    }
}

void FlushDeferredPrimitives() {
    DrawingBuffers& buffers = Buffers();
    if (buffers.commands == nullptr) {
        return;
    }
    Device* device = D3D7GetDevice();
    // With nothing recorded or no device, the entries are thrown away so they do not pile up into
    // a later flush.
    if (buffers.commands->used == 0 || device == nullptr) {
        Reset(buffers);
        return;
    }
    // Replayed entries apply their own render states, so the caller's are saved here and put back
    // at the end.
    const RenderStateSnapshot before = TakeRenderStateSnapshot();
    // Without room to sort, what was recorded is dropped rather than drawn in the wrong order.
    if (GrowArray(buffers.sortEntries, buffers.sortCapacity, buffers.deferredCount)) {
        // Replay appends through AddSortEntry, so the count has to start at zero.
        buffers.sortCount = 0;
        CommandBufferReplay(buffers.commands, buffers.replayOrder);
        // The sort is not stable: pieces of equal depth have no fixed order among themselves.
        std::sort(buffers.sortEntries, buffers.sortEntries + buffers.sortCount, Farther);
        DrawSorted(*device);
    }
    Reset(buffers);
    ApplyRenderStateSnapshot(before);
}

} // namespace engine
