/*
 * Ends a pipeline by saving the packet's vertex arrays, mesh state and render state in the
 * immediate-mode state for later drawing. The old batch settings and stash are cleared first, then
 * Keep takes the arrays, and last the packet is destroyed. The node has no outputs, so nothing is
 * dispatched.
 */
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/immediate/Immediate3DState.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"

namespace engine {
namespace {

enum Interest : std::uint32_t { kObjects, kCameraVertices, kScreenVertices, kMesh, kRenderState, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterObjSpace3DVertices, 0, 0},
                                                     {&ClusterCamSpace3DVertices, 0, 0},
                                                     {&ClusterScrSpace2DVertices, 0, 0},
                                                     {&ClusterMeshState, 0, 0},
                                                     {&ClusterRenderState, 0, 0}};
// A cluster the pipeline does not carry leaves a null pointer in the stash instead of stopping the
// node.
const ClusterRequirement kRequirements[kInterestCount] = {ClusterOptional, ClusterOptional, ClusterOptional,
                                                          ClusterOptional, ClusterOptional};

// The cluster's array, made to outlive the packet; null when the cluster is absent or empty.
void* Keep(PipelinePacket* packet, std::uint32_t index) {
    Cluster* cluster = PacketGetCluster(packet, index);
    if (cluster == nullptr || cluster->clusterReference == nullptr) {
        return nullptr;
    }
    // Marking the data as external makes the packet's destruction leave the array alone; without
    // it the stash would point at released data.
    cluster->flags |= ClusterExternal;
    return cluster->used > 0 ? cluster->data : nullptr;
}

std::int32_t ImmStashBody(PipelineNode*, const PipelineNodeParameters* parameters) {
    auto* state = static_cast<Immediate3DState*>(parameters->data);
    PipelinePacket* packet = PacketFetch();
    // Done before the packet is looked at, so a run without one still leaves no pointers or flags
    // from the previous batch.
    state->batch.flags = 0;
    state->batch.matrix = nullptr;
    state->stash = {};
    if (packet == nullptr) {
        return 1;
    }
    Immediate3DStash& stash = state->stash;
    stash.objectVertices = static_cast<ObjectSpaceVertex*>(Keep(packet, kObjects));
    stash.cameraVertices = static_cast<CameraSpaceVertex*>(Keep(packet, kCameraVertices));
    stash.screenVertices = static_cast<ScreenSpaceVertex*>(Keep(packet, kScreenVertices));
    stash.meshState = static_cast<MeshState*>(Keep(packet, kMesh));
    stash.renderState = static_cast<RenderStateRecord*>(Keep(packet, kRenderState));
    // The vertex count comes from the mesh state, so without that it is 0 even if vertex arrays
    // were kept.
    stash.vertexCount = stash.meshState != nullptr ? stash.meshState->vertexCount : 0;
    // Must follow the Keep calls, which need the clusters and set the flags this call goes by.
    PacketDestroy(packet);
    return 1;
}

NodeDefinition definition = BodyOnlyNode("ImmStash.csl", ImmStashBody, kClusters, kRequirements, nullptr, 0);

} // namespace

NodeDefinition* NodeDefinitionGetImmStash() {
    return &definition;
}

} // namespace engine
