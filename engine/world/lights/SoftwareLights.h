#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

struct Light;
struct SurfaceProperties;

// "Light.csl": every light of the packet's list on its camera-space vertex colours (floats on a 0-255 scale,
// unclamped), skipped for meshes wholly outside one clip plane.
NodeDefinition* NodeDefinitionGetLight();
std::int32_t LightNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters);
// "PostLight.csl": the camera-space colours clamped, modulated by the material colour when the mesh asks for it,
// rounded and packed into the screen-space vertices.
NodeDefinition* NodeDefinitionGetPostLight();
std::int32_t PostLightNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters);

// One light on the vertices of the packet "Light.csl" holds. `inverse` maps world space into object space (null
// when the vertices are in world space) and `scale` is the length it gives a unit vector.
void LightApply(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                const SurfaceProperties* surface);
void LightApplyDirectional(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                           const SurfaceProperties* surface);
void LightApplyPoint(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                     const SurfaceProperties* surface);
void LightApplySpot(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                    const SurfaceProperties* surface);
void LightApplySoftSpot(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                        const SurfaceProperties* surface);

} // namespace engine
