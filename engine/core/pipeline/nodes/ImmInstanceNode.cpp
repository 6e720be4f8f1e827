/*
 * Starts an immediate-mode batch down its pipeline by building a packet from the caller's
 * vertices. The vertex array is attached as external data, while the mesh state and render state
 * are allocated as single records and filled in here. Matrices come from the batch and the current
 * camera, flags from the batch. The packet then leaves by the node's one output.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/camera/Camera.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/immediate/Immediate3DState.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"

namespace engine {
namespace {

enum Interest : std::uint32_t { kObjects, kMesh, kRenderState, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {
    {&ClusterObjSpace3DVertices, 0, 0}, {&ClusterMeshState, 0, 0}, {&ClusterRenderState, 0, 0}};
// The node creates these clusters itself, so it asks for none of them on input.
const ClusterRequirement kRequirements[kInterestCount] = {ClusterNotWanted, ClusterNotWanted, ClusterNotWanted};
const ClusterValidity kAllValid[kInterestCount] = {ClusterValid, ClusterValid, ClusterValid};
const NodeOutput kOutputs[] = {{"ImmInstanceOut", kAllValid, ClusterNoChange}};

constexpr std::uint8_t kOpaqueWhite = 0xFF;
constexpr float kImmediateLighting = 1.0f;

// Without an engine instance or a current camera the view is the identity, which makes camera
// space equal to world space.
const Matrix& CurrentView() {
    const Camera* camera = engineInstance != nullptr ? engineInstance->currentCamera : nullptr;
    return camera != nullptr ? camera->viewMatrix : kMatrixIdentity;
}

// Clears the record first, so fields not set below, such as the primitive type and count, start at
// zero. Lighting of 1 and a mesh colour of 0xFF in each channel are neutral values.
void FillMeshState(MeshState& mesh, Immediate3DState* state) {
    const Immediate3DBatch& batch = state->batch;
    mesh = {};
    mesh.flags = MeshStateImmediate | ((batch.flags & Immediate3DTextured) != 0 ? MeshStateTextured : 0);
    mesh.sourceObject = state;
    if (batch.matrix != nullptr) {
        mesh.objectToWorld = *batch.matrix;
        mesh.objectToCamera = *batch.matrix;
        // The view is applied after the batch's matrix, taking a point from object to world and
        // then to camera space; the other order would give a different result.
        MatrixTransform(&mesh.objectToCamera, &CurrentView(), MatrixCombinePostConcat);
    } else {
        mesh.objectToWorld = kMatrixIdentity;
        mesh.objectToCamera = CurrentView();
    }
    for (float& lighting : mesh.lighting) {
        lighting = kImmediateLighting;
    }
    for (std::uint8_t& channel : mesh.meshColor) {
        channel = kOpaqueWhite;
    }
    mesh.vertexCount = batch.vertexCount;
}

std::int32_t ImmInstanceBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* state = static_cast<Immediate3DState*>(parameters->data);
    PipelinePacket* packet = PacketCreate(node);
    Cluster* objects = ClusterLockWrite(packet, kObjects);
    Cluster* mesh = ClusterLockWrite(packet, kMesh);
    Cluster* renderState = ClusterLockWrite(packet, kRenderState);
    if (objects == nullptr || mesh == nullptr || renderState == nullptr ||
        ClusterInitializeData(mesh, 1, sizeof(MeshState)) == nullptr ||
        ClusterInitializeData(renderState, 1, sizeof(RenderStateRecord)) == nullptr) {
        return 0;
    }
    // The caller's array must stay alive as long as a later node reads the object vertices.
    ClusterSetExternalData(objects, state->batch.vertices, state->batch.stride, state->batch.vertexCount);
    FillMeshState(*static_cast<MeshState*>(mesh->data), state);
    mesh->used = 1;
    auto* record = static_cast<RenderStateRecord*>(renderState->data);
    RenderStateRecordSetDefault(record);
    // The batch flag is a refusal: vertex alpha is switched on unless the batch asks for it to be
    // left out.
    if ((state->batch.flags & Immediate3DNoVertexAlpha) == 0) {
        record->flags |= RenderStateRecordVertexAlpha;
    }
    renderState->used = 1;
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

NodeDefinition definition = BodyOnlyNode("ImmInstance.csl", ImmInstanceBody, kClusters, kRequirements, kOutputs, 1);

} // namespace

NodeDefinition* NodeDefinitionGetImmInstance() {
    return &definition;
}

} // namespace engine
