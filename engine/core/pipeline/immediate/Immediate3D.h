#pragma once

#include "engine/core/pipeline/immediate/Immediate3DState.h"

#include <cstdint>

namespace engine {

// A batch of at most 65535 vertices (their count is held in 16 bits), in world space without a matrix. Transforming
// empties the pipeline heap, so an earlier batch's stash is gone. The vertices, or null: more vertices than that
// (ErrorTooManyVertices), or the transform pipeline failed.
ObjectSpaceVertex* Immediate3DTransform(ObjectSpaceVertex* vertices, std::uint32_t count, const Matrix* matrix,
                                        std::uint32_t flags);
// Draws from the last transform, through the current render pipeline of the type (line list 1 to triangle fan 5).
// 0 without a batch (ErrorNoImmediateBatch), for another type (ErrorBadPrimitiveType), for an index beyond the batch,
// or when the pipeline fails. A list's index count is cut to whole primitives.
std::int32_t Immediate3DRenderIndexedPrimitive(std::uint32_t type, std::uint16_t* indices, std::uint32_t count);
std::int32_t Immediate3DRenderVertices(std::uint32_t type);
std::int32_t Immediate3DRenderTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
// One line from vertex a to b.
std::int32_t Immediate3DRenderPrimitive(std::uint16_t a, std::uint16_t b);
// 1 when a batch was open; it is then closed.
std::int32_t Immediate3DEnd();

Pipeline* Immediate3DGetTransformPipeline();
Pipeline* Immediate3DGetDefaultTransformPipeline();
// Null puts the device's pipeline back, or the engine's without one.
Pipeline* Immediate3DSetTransformPipeline(Pipeline* pipeline);
// Types 1 to 6 (the engine's own: 1 to 5); null with ErrorBadPrimitiveType for others.
Pipeline* Immediate3DGetRenderPipeline(std::uint32_t type);
Pipeline* Immediate3DGetDefaultRenderPipeline(std::uint32_t type);
Pipeline* Immediate3DSetRenderPipeline(Pipeline* pipeline, std::uint32_t type);
Immediate3DBatch* Immediate3DGetState();

// The device's node that draws a packet of untransformed vertices: with it the module builds the device's pipelines,
// which leave the transform to the device. The device installs it from its start to its stop.
void Immediate3DInstallDeviceSubmitNode(NodeDefinition* submitNoLight);

// The module as an engine plugin.
void* Immediate3DModuleOpen(void* instance, std::int32_t offset, std::int32_t size);
void* Immediate3DModuleClose(void* instance, std::int32_t offset, std::int32_t size);
bool Immediate3DModuleAttach();

} // namespace engine
