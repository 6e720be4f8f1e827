#pragma once

#include "engine/core/base/ScreenVertex.h"

#include <cstdint>

namespace engine {

// The engine's primitive types for screen-space drawing.
enum PrimitiveType2D : std::int32_t {
    PrimitiveLineList = 1,
    PrimitivePolyLine = 2,
    PrimitiveTriangleList = 3,
    PrimitiveTriangleStrip = 4,
    PrimitiveTriangleFan = 5,
};

// The device record's 2D drawing slots. Each draws at once, unless translucent primitives are deferred
// (RenderStateDeferTranslucent), z testing is on and vertex or texture alpha is on: then the primitive is copied with
// the render state it is to be drawn with, to be drawn back to front when the camera's update ends. 0 for a type
// outside PrimitiveType2D, vertex indices outside the vertices given, or no camera being updated.
std::int32_t DeviceDrawLine2D(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a, std::int32_t b);
std::int32_t DeviceDrawTriangle2D(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a, std::int32_t b,
                                  std::int32_t c);
std::int32_t DeviceDrawPrimitive2D(std::int32_t type, ScreenVertex* vertices, std::int32_t vertexCount);
std::int32_t DeviceDrawIndexedPrimitive2D(std::int32_t type, ScreenVertex* vertices, std::int32_t vertexCount,
                                          std::uint16_t* indices, std::int32_t indexCount);

// Draws what was deferred: single lines and triangles as they come, in replay order; the triangles and segments
// of whole primitives sorted farthest first (fans whole and unsorted). The render state is then what it was.
void FlushDeferredPrimitives();

// SlotSetDeferredOrder: deferred entries are replayed newest first when `flag` is nonzero, else in recording
// order.
std::int32_t StdSetDeferredOrder(void* ignored, void* ignoredToo, std::int32_t flag);

} // namespace engine
