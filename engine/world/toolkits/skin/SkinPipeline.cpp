#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/world/pipelines/DeviceInstance.h"
#include "engine/world/pipelines/WorldClusters.h"
#include "engine/world/pipelines/WorldPipelineNodes.h"
#include "engine/world/toolkits/skin/SkinModule.h"

namespace engine {
namespace {

constexpr const char* kUnindexedOutput = "SkinOutUnindexed";

// Indexed meshes leave by the first output, unindexed ones by the second; clusters the node does not know pass on.
const NodeOutput kOutputs[] = {{"SkinOut", kDeviceInstanceIndexed, ClusterNoChange},
                               {kUnindexedOutput, kDeviceInstanceUnindexed, ClusterNoChange}};

NodeDefinition definition =
    BodyOnlyNode("SkinAtomic.csl", SkinAtomicNode, kDeviceInstanceClusters, kDeviceInstanceRequirements, kOutputs, 2);

enum SkinPipelineNode : std::uint32_t { kSkinNode, kLightsNode, kScatterNode };

// The scatter node hands the vertex buffer's place on to the material pipeline, and unindexed meshes reach the
// light list as indexed ones do.
bool Connect(Pipeline* pipeline) {
    PipelineNode* skin = PipelineGetNode(pipeline, kSkinNode);
    PipelineNode* lights = PipelineGetNode(pipeline, kLightsNode);
    PipelineNode* scatter = PipelineGetNode(pipeline, kScatterNode);
    return skin != nullptr && lights != nullptr && scatter != nullptr &&
           PipelineNodeRequestCluster(pipeline, scatter, &ClusterDX7VertexBufferInfo) != nullptr &&
           (NodeDefinitionFindCluster(scatter->definition, &ClusterIndices) >= 0 ||
            PipelineNodeRequestCluster(pipeline, scatter, &ClusterIndices) != nullptr) &&
           LockedPipelineAddPath(pipeline, PipelineNodeFindOutputByName(skin, kUnindexedOutput), lights) != nullptr;
}

} // namespace

NodeDefinition* NodeDefinitionGetSkinAtomic() {
    return &definition;
}

std::int32_t SkinAtomicPipelineCreate() {
    Pipeline* pipeline = PipelineCreate();
    if (pipeline == nullptr) {
        return 0;
    }
    pipeline->ownerId = kSkinPluginId;
    pipeline->ownerData = kSkinAtomicType;
    std::int32_t first = 0;
    if (PipelineLock(pipeline) == nullptr ||
        LockedPipelineAddFragment(
            pipeline, &first,
            {&definition, NodeDefinitionGetAtomicEnumerateLights(), NodeDefinitionGetMaterialScatter()}) == nullptr ||
        !Connect(pipeline) || LockedPipelineUnlock(pipeline) == nullptr) {
        PipelineDestroy(pipeline);
        return 0;
    }
    SkinModule().pipeline = pipeline;
    return 1;
}

} // namespace engine
