/*
 * Ends an atomic or sector pipeline by sending each packet on to a material pipeline. The body
 * reads the mesh state cluster, takes the material's own pipeline from it or else the current
 * default, and transfers the packet there; the node therefore declares no outputs.
 */
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/world/lights/LightList.h"
#include "engine/world/pipelines/WorldPipelineNodes.h"
#include "engine/world/pipelines/WorldPipelines.h"

namespace engine {
namespace {

enum Interest : std::uint32_t { kMeshState, kVertices, kIndices, kRenderState, kLights, kInterestCount };

// Same order as Interest, since the body finds a cluster by its enum value.
const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterMeshState, 0, 0},
                                                     {&ClusterObjSpace3DVertices, 0, 0},
                                                     {&ClusterIndices, 0, 0},
                                                     {&ClusterRenderState, 0, 0},
                                                     {&ClusterLights, 0, 0}};
// Only the mesh state is required, because only it is read here.
const ClusterRequirement kRequirements[kInterestCount] = {ClusterRequired, ClusterOptional, ClusterOptional,
                                                          ClusterOptional, ClusterOptional};

std::int32_t MaterialScatterBody(PipelineNode*, const PipelineNodeParameters*) {
    const Cluster* state = PacketGetCluster(PacketFetch(), kMeshState);
    // Without mesh state there is no pipeline to choose, so the body fails with 0.
    if (state == nullptr || state->data == nullptr) {
        return 0;
    }
    Pipeline* target = static_cast<const MeshState*>(state->data)->materialPipeline;
    // A material without a pipeline of its own is drawn by the current default one.
    PacketTransferAndRun(target != nullptr ? target : MaterialDefaultPipeline());
    return 1;
}

NodeDefinition definition =
    BodyOnlyNode("MaterialScatter.csl", MaterialScatterBody, kClusters, kRequirements, nullptr, 0);

} // namespace

NodeDefinition* NodeDefinitionGetMaterialScatter() {
    return &definition;
}

} // namespace engine
