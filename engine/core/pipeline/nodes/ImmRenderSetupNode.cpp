/*
 * Starts the drawing of vertices that an earlier run left in a stash. The stashed arrays are
 * attached to a new packet as external data, the primitive count is worked out from the type, and
 * the device's render states are merged with the batch's vertex alpha choice. The packet leaves by
 * one output when the stash has indices and by the other when it has none. A stash without object
 * vertices or a mesh state draws nothing and still counts as success.
 */
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/immediate/Immediate3DState.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"

namespace engine {
namespace {

enum Interest : std::uint32_t {
    kObjects,
    kCameraVertices,
    kScreenVertices,
    kMesh,
    kRenderState,
    kIndices,
    kInterestCount
};
enum Output : std::uint32_t { kIndexed, kUnindexed };

const ClusterOfInterest kClusters[kInterestCount] = {
    {&ClusterObjSpace3DVertices, 0, 0}, {&ClusterCamSpace3DVertices, 0, 0}, {&ClusterScrSpace2DVertices, 0, 0},
    {&ClusterMeshState, 0, 0},          {&ClusterRenderState, 0, 0},        {&ClusterIndices, 0, 0}};
const ClusterRequirement kRequirements[kInterestCount] = {ClusterNotWanted, ClusterNotWanted, ClusterNotWanted,
                                                          ClusterNotWanted, ClusterNotWanted, ClusterNotWanted};
const ClusterValidity kAllValid[kInterestCount] = {ClusterValid, ClusterValid, ClusterValid,
                                                   ClusterValid, ClusterValid, ClusterValid};
// Differs from the row above in the last entry alone: this output leaves the index cluster
// invalid.
const ClusterValidity kNoIndices[kInterestCount] = {ClusterValid, ClusterValid, ClusterValid,
                                                    ClusterValid, ClusterValid, ClusterInvalid};
const NodeOutput kOutputs[] = {{"ImmRenderSetupOut", kAllValid, ClusterNoChange},
                               {"ImmRenderSetupOutUnindexed", kNoIndices, ClusterNoChange}};

// The primitives n vertices or indices give; false for a type that has none.
bool PrimitiveCount(std::uint32_t type, std::uint32_t n, std::uint32_t& count) {
    switch (type) {
        case PrimitiveLineList:
            count = n / 2;
            return true;
        case PrimitivePolyline:
            count = n >= 1 ? n - 1 : 0;
            return true;
        case PrimitiveTriangleList:
            count = n / 3;
            return true;
        case PrimitiveTriangleStrip:
        case PrimitiveTriangleFan:
            count = n >= 2 ? n - 2 : 0;
            return true;
        case PrimitivePointList:
            count = n;
            return true;
        default:
            return false;
    }
}

// The stashed array as the cluster's external data, when there is one and the pipeline carries the cluster.
void Present(PipelinePacket* packet, std::uint32_t index, void* data, std::uint32_t stride, std::uint32_t count) {
    if (data != nullptr) {
        ClusterSetExternalData(ClusterLockWrite(packet, index), data, stride, count);
    }
}

// The device's states, but vertex alpha as the batch asked for it; false when the heap cannot hold them.
bool SetRenderState(PipelinePacket* packet, RenderStateRecord* stashed, const RenderStateRecord& device) {
    Cluster* cluster = ClusterLockWrite(packet, kRenderState);
    if (cluster == nullptr) {
        // A pipeline that does not carry the cluster is no failure; there is simply nothing to
        // set.
        return true;
    }
    if (stashed != nullptr) {
        // The bit must be saved before the copy below overwrites the record. If the device has
        // vertex alpha on and the batch had it off, the result is the device's states with it off.
        const std::uint32_t vertexAlpha = stashed->flags & RenderStateRecordVertexAlpha;
        *stashed = device;
        stashed->flags = (device.flags & ~RenderStateRecordVertexAlpha) | vertexAlpha;
        return ClusterSetExternalData(cluster, stashed, sizeof(RenderStateRecord), 1) != nullptr;
    }
    // With no stashed record there is no batch choice to keep, so the device's own vertex alpha
    // stands.
    if (ClusterInitializeData(cluster, 1, sizeof(RenderStateRecord)) == nullptr) {
        return false;
    }
    *static_cast<RenderStateRecord*>(cluster->data) = device;
    cluster->used = 1;
    return true;
}

std::int32_t ImmRenderSetupBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* stash = static_cast<Immediate3DStash*>(parameters->data);
    if (stash->objectVertices == nullptr || stash->meshState == nullptr) {
        return 1;
    }
    std::uint32_t primitives = 0;
    // The index count is used even for a stash without indices, so it must then hold the number of
    // vertices to draw. This check comes before the device record is created, so its early return
    // has nothing to free.
    if (!PrimitiveCount(stash->primitiveType, stash->indexCount, primitives)) {
        return 0;
    }
    RenderStateRecord* device = RenderStateRecordCreate(1);
    if (device == nullptr) {
        return 0;
    }
    PipelinePacket* packet = PacketCreate(node);
    const std::uint32_t n = stash->vertexCount;
    Present(packet, kObjects, stash->objectVertices, sizeof(ObjectSpaceVertex), n);
    Present(packet, kCameraVertices, stash->cameraVertices, sizeof(CameraSpaceVertex), n);
    Present(packet, kScreenVertices, stash->screenVertices, sizeof(ScreenSpaceVertex), n);
    Present(packet, kMesh, stash->meshState, sizeof(MeshState), 1);
    // These go into the stashed mesh state itself and are set on each draw, so a type and count
    // from an earlier draw of the same stash do not remain.
    stash->meshState->primitiveType = stash->primitiveType;
    stash->meshState->primitiveCount = primitives;
    const bool ready = SetRenderState(packet, stash->renderState, *device);
    // The record was a temporary copy of which SetRenderState has taken what it needs, so it is
    // freed before the result is checked, on failure as well.
    RenderStateRecordDestroy(device);
    if (!ready) {
        return 0;
    }
    if (stash->indices == nullptr) {
        PacketDispatchAndRun(node, parameters, kUnindexed);
        return 1;
    }
    Present(packet, kIndices, stash->indices, sizeof(std::uint16_t), stash->indexCount);
    PacketDispatchAndRun(node, parameters, kIndexed);
    return 1;
}

NodeDefinition definition =
    BodyOnlyNode("ImmRenderSetup.csl", ImmRenderSetupBody, kClusters, kRequirements, kOutputs, 2);

} // namespace

NodeDefinition* NodeDefinitionGetImmRenderSetup() {
    return &definition;
}

} // namespace engine
