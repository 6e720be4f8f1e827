#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

struct Light;
struct WorldSector;

// "Lights.csl": the lights that touch the object of a packet, one Light* per element.
extern const ClusterDefinition ClusterLights;

// A light list starts with room for this many and grows by as many whenever it is full.
constexpr std::uint32_t kLightListStep = 8;

// Empties the list and gives it room for kLightListStep lights; false when the heap cannot supply it.
bool LightListReset(Cluster* lights);
// False when the list could not grow; it is then as it was.
bool LightListAppend(Cluster* lights, Light* light);
// Appends the light when it lights world sectors; a for-all callback whose data is the light list.
Light* LightListAddWorldLight(Light* light, void* lights);
// When the world being rendered is lit: its global lights, then the local lights tied to the sector, each when it
// lights world sectors.
void WorldSectorGatherLights(Cluster* lights, WorldSector* sector);

// "WorldSectorEnumerateLights.csl": fills the packet's light list for the sector the pipeline runs on.
NodeDefinition* NodeDefinitionGetWorldSectorEnumerateLights();
std::int32_t WorldSectorEnumerateLightsNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters);

} // namespace engine
