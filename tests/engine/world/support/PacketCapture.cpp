/*
 * Ends a test pipeline with a node that records what reaches it, and builds the chain such a node
 * sits in. Each packet is copied into one list shared by all pipelines that use the node, in order
 * of arrival. Nothing here empties that list, so a test that counts packets clears it first
 * through CapturedPackets.
 */
#include "tests/engine/world/support/PacketCapture.h"

#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/world/lights/LightList.h"
#include "engine/world/pipelines/WorldClusters.h"

namespace enginetest {
namespace {

using namespace engine;

// The values index both tables below and the PacketGetCluster calls, so all three must keep the
// same order.
enum Interest : std::uint32_t { kVertices, kIndices, kMesh, kBufferInfo, kLights, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterObjSpace3DVertices, 0, 0},
                                                     {&ClusterIndices, 0, 0},
                                                     {&ClusterMeshState, 0, 0},
                                                     {&ClusterDX7VertexBufferInfo, 0, 0},
                                                     {&ClusterLights, 0, 0}};
const ClusterRequirement kRequirements[kInterestCount] = {ClusterRequired, ClusterOptional, ClusterRequired,
                                                          ClusterOptional, ClusterOptional};

std::vector<CapturedPacket> captured;

std::int32_t Capture(PipelineNode*, const PipelineNodeParameters*) {
    PipelinePacket* packet = PacketFetch();
    const Cluster* vertices = PacketGetCluster(packet, kVertices);
    const Cluster* indices = PacketGetCluster(packet, kIndices);
    const Cluster* mesh = PacketGetCluster(packet, kMesh);
    CapturedPacket copy;
    if (vertices != nullptr && vertices->data != nullptr) {
        const auto* first = static_cast<const ObjectSpaceVertex*>(vertices->data);
        copy.vertices.assign(first, first + vertices->used);
        copy.verticesExternal = (vertices->flags & ClusterExternal) != 0;
    }
    if (indices != nullptr && indices->data != nullptr) {
        const auto* first = static_cast<const std::uint16_t*>(indices->data);
        copy.indices.assign(first, first + indices->used);
        // Set even when no index is in use, which tells an empty index list from a packet that has
        // none.
        copy.hasIndices = true;
    }
    if (mesh != nullptr && mesh->data != nullptr) {
        copy.mesh = *static_cast<const MeshState*>(mesh->data);
    }
    const Cluster* bufferInfo = PacketGetCluster(packet, kBufferInfo);
    if (bufferInfo != nullptr && bufferInfo->data != nullptr) {
        copy.bufferInfo = *static_cast<const D3D7VertexBufferInfo*>(bufferInfo->data);
        copy.hasBufferInfo = true;
    }
    const Cluster* lights = PacketGetCluster(packet, kLights);
    if (lights != nullptr && lights->data != nullptr) {
        // The cluster holds pointers, and only those are copied: a captured light can be looked
        // into only as long as the test keeps it alive.
        const auto* first = static_cast<Light* const*>(lights->data);
        copy.lights.assign(first, first + lights->used);
    }
    captured.push_back(copy);
    return 1;
}

// It has no outputs, so a packet goes no further than this node.
NodeDefinition definition{"PacketCapture.csl", Capture,   nullptr,       nullptr, nullptr, nullptr, nullptr, nullptr,
                          kInterestCount,      kClusters, kRequirements, 0,       nullptr, 0,       0,       0};

} // namespace

NodeDefinition* PacketCaptureNode() {
    return &definition;
}

std::vector<CapturedPacket>& CapturedPackets() {
    return captured;
}

Pipeline* BuildChain(std::initializer_list<NodeDefinition*> nodes) {
    Pipeline* pipeline = PipelineCreate();
    std::int32_t first = 0;
    // The steps depend on each other and stop at the first that fails, unlocking included. A
    // half-built pipeline is then destroyed, so the caller gets either a finished pipeline, which
    // is the caller's to destroy, or null.
    if (pipeline == nullptr || PipelineLock(pipeline) == nullptr ||
        LockedPipelineAddFragment(pipeline, &first, nodes) == nullptr || LockedPipelineUnlock(pipeline) == nullptr) {
        PipelineDestroy(pipeline);
        return nullptr;
    }
    return pipeline;
}

} // namespace enginetest
