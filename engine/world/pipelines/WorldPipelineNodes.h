#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

// The nodes of the default world pipelines that belong to the world.

// "WorldSectorInstance.csl" for the device: a sector's vertices into a device vertex buffer once, kept in the
// resource arena, then one packet per mesh.
NodeDefinition* NodeDefinitionGetWorldSectorInstance();
std::int32_t WorldSectorInstanceNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters);
// "AtomicInstance.csl" for the device: the same for an atomic, refreshed as its geometry and blend change.
NodeDefinition* NodeDefinitionGetAtomicInstance();
std::int32_t AtomicInstanceNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters);

// The software-lit namesakes: triangle lists of object-space vertices for the engine's own transform and lighting.
NodeDefinition* NodeDefinitionGetSoftwareAtomicInstance();
std::int32_t SoftwareAtomicInstanceNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters);
NodeDefinition* NodeDefinitionGetSoftwareWorldSectorInstance();
std::int32_t SoftwareWorldSectorInstanceNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters);

// "AtomicEnumerateLights.csl": the lights that reach the atomic into the packet's light list.
NodeDefinition* NodeDefinitionGetAtomicEnumerateLights();
// "MaterialScatter.csl": each packet on to its material's pipeline, or to the current default material pipeline.
NodeDefinition* NodeDefinitionGetMaterialScatter();

} // namespace engine
