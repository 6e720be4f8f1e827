/*
 * Collects the lights that reach one atomic into a light cluster and passes the packet on. Global
 * lights of the current world are added first, then the local lights of every sector the atomic
 * lies in. The packet is dispatched with an empty list when the geometry is unlit or no world is
 * current.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightList.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/pipelines/WorldPipelineNodes.h"
#include "engine/world/plugin/WorldTies.h"

namespace engine {
namespace {

// The position in this enum is also the position in the three tables below, and the cluster number
// used for locking.
enum Interest : std::uint32_t { kLights, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterLights, 0, 0}};
const ClusterRequirement kRequirements[kInterestCount] = {ClusterNotWanted};
const ClusterValidity kListed[kInterestCount] = {ClusterValid};
const NodeOutput kOutputs[] = {{"DefaultOutput", kListed, ClusterNoChange}};

// Both global and local lights pass through here, so a light without the atomics flag is left out
// either way.
Light* AddAtomicLight(Light* light, void* lights) {
    if ((light->object.flags & LightLightsAtomics) != 0) {
        LightListAppend(static_cast<Cluster*>(lights), light);
    }
    return light;
}

// A light tied to several of the atomic's sectors is listed once: the light frame number marks it.
Light* AddLocalLightOnce(Light* light, void* lights) {
    if (light->frameMark != engineInstance->lightFrameCounter) {
        // Marked before the flag is tested, so a rejected light is not tested again in the next
        // sector.
        light->frameMark = engineInstance->lightFrameCounter;
        AddAtomicLight(light, lights);
    }
    return light;
}

WorldSector* AddSectorLights(WorldSector* sector, void* lights) {
    WorldSectorForAllLocalLights(sector, AddLocalLightOnce, lights);
    return sector;
}

std::int32_t AtomicEnumerateLightsBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* atomic = static_cast<Atomic*>(parameters->data);
    Cluster* lights = ClusterLockWrite(PacketFetch(), kLights);
    if (atomic == nullptr || lights == nullptr || !LightListReset(lights)) {
        return 0;
    }
    const bool lit = atomic->geometry != nullptr && (atomic->geometry->flags & GeometryLit) != 0;
    if (lit && engineInstance->currentWorld != nullptr) {
        // A new number for each lit atomic makes the marks left by the previous one stale; without
        // it, a light shared by two atomics would be missing from the second.
        ++engineInstance->lightFrameCounter;
        CurrentWorldForAllGlobalLights(AddAtomicLight, lights);
        AtomicForAllWorldSectors(atomic, AddSectorLights, lights);
    }
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

NodeDefinition definition =
    BodyOnlyNode("AtomicEnumerateLights.csl", AtomicEnumerateLightsBody, kClusters, kRequirements, kOutputs, 1);

} // namespace

NodeDefinition* NodeDefinitionGetAtomicEnumerateLights() {
    return &definition;
}

} // namespace engine
