/*
 * Fills a packet's light list for the world sector being drawn, as the body of a pipeline node.
 * The body empties the light cluster, gathers the global lights and then those tied to the sector,
 * and passes the packet on. The light walks call LightListAddWorldLight for each light, with the
 * cluster as their untyped data pointer.
 */
#include "engine/world/lights/LightList.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/sectors/World.h"

namespace engine {

const ClusterDefinition ClusterLights{"Lights.csl", sizeof(Light*), 0, nullptr};

namespace {

const ClusterOfInterest kClusters[] = {{&ClusterLights, 0, 0}};
const ClusterRequirement kRequirements[] = {ClusterNotWanted};
const ClusterValidity kProduced[] = {ClusterValid};
const NodeOutput kOutputs[] = {{"DefaultOutput", kProduced, ClusterNoChange}};

NodeDefinition definition = BodyOnlyNode("WorldSectorEnumerateLights.csl", WorldSectorEnumerateLightsNodeBody,
                                         kClusters, kRequirements, kOutputs, 1);

} // namespace

std::int32_t WorldSectorEnumerateLightsNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    PipelinePacket* packet = PacketFetch();
    Cluster* lights = ClusterLockWrite(packet, 0);
    // Without a list to write to, the node returns 0 and the packet is not dispatched. An unlit
    // world is no failure: the packet goes on with an empty list.
    if (lights == nullptr || !LightListReset(lights)) {
        return 0;
    }
    WorldSectorGatherLights(lights, static_cast<WorldSector*>(parameters->data));
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

bool LightListReset(Cluster* lights) {
    return ClusterInitializeData(lights, kLightListStep, sizeof(Light*)) != nullptr;
}

bool LightListAppend(Cluster* lights, Light* light) {
    // Growth comes before the write: with 8 lights in 8 places, the ninth first resizes the
    // cluster to 16.
    if (lights->used == lights->allocated && ClusterResizeData(lights, lights->allocated + kLightListStep) == nullptr) {
        return false;
    }
    static_cast<Light**>(lights->data)[lights->used++] = light;
    return true;
}

Light* LightListAddWorldLight(Light* light, void* lights) {
    if ((light->object.flags & LightLightsWorld) != 0) {
        // The append's result is ignored and the light returned either way, because a null result
        // would end the walk over the remaining lights.
        LightListAppend(static_cast<Cluster*>(lights), light);
    }
    return light;
}

void WorldSectorGatherLights(Cluster* lights, WorldSector* sector) {
    const EngineWorld* world = engineInstance->currentWorld;
    if (world == nullptr || (world->flags & GeometryLit) == 0) {
        return;
    }
    CurrentWorldForAllGlobalLights(LightListAddWorldLight, lights);
    WorldSectorForAllLocalLights(sector, LightListAddWorldLight, lights);
}

NodeDefinition* NodeDefinitionGetWorldSectorEnumerateLights() {
    return &definition;
}

} // namespace engine
