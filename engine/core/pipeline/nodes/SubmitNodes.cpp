/*
 * Sends the packet's screen-space vertices to the 2D immediate-mode draw calls, as the drawing
 * step of a pipeline. One body serves both the triangle and the line node, and a flag picks the
 * primitive type, the render states to set and the way the indices are counted. It gathers the
 * clusters, applies the texture and states of the render-state record, draws, and then dispatches
 * the packet to its output. Missing data ends the body with 0 before any state is touched.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/RenderStateRecord.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"

namespace engine {
namespace {

// These values index the cluster, requirement and validity arrays below as well as the packet's
// clusters, so a new entry must take the same place in each of them.
enum Interest : std::uint32_t { kScreenVertices, kIndices, kMesh, kRenderState, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterScrSpace2DVertices, 0, 0},
                                                     {&ClusterIndices, 0, 0},
                                                     {&ClusterMeshState, 0, 0},
                                                     {&ClusterRenderState, 0, 0}};
const ClusterRequirement kRequirements[kInterestCount] = {ClusterRequired, ClusterOptional, ClusterRequired,
                                                          ClusterOptional};
const ClusterValidity kTriangleOut[kInterestCount] = {ClusterValid, ClusterNoChange, ClusterValid, ClusterNoChange};
const ClusterValidity kLineOut[kInterestCount] = {ClusterNoChange, ClusterNoChange, ClusterNoChange, ClusterNoChange};
const NodeOutput kTriangleOutputs[] = {{"SubmitOut", kTriangleOut, ClusterNoChange}};
const NodeOutput kLineOutputs[] = {{"SubmitOut", kLineOut, ClusterNoChange}};

std::uint32_t Smaller(std::uint32_t a, std::uint32_t b) {
    return a < b ? a : b;
}

// Lines take shading, blending and depth states from the record as well, where the triangle path
// of SubmitBody sets vertex alpha alone after the texture.
void SetLineStates(const RenderStateRecord& record) {
    RenderStateSet(RenderStateShadeMode, record.shadeMode);
    RenderStateSet(RenderStateVertexAlphaEnable, RenderStateRecordFlagValue(record, RenderStateRecordVertexAlpha));
    RenderStateSet(RenderStateSrcBlend, record.srcBlend);
    RenderStateSet(RenderStateDestBlend, record.destBlend);
    RenderStateSet(RenderStateZTestEnable, RenderStateRecordFlagValue(record, RenderStateRecordZTest));
    RenderStateSet(RenderStateZWriteEnable, RenderStateRecordFlagValue(record, RenderStateRecordZWrite));
}

std::int32_t SubmitBody(PipelineNode* node, const PipelineNodeParameters* parameters, bool lines) {
    PipelinePacket* packet = PacketFetch();
    Cluster* screenVertices = PacketGetCluster(packet, kScreenVertices);
    Cluster* indices = PacketGetCluster(packet, kIndices);
    Cluster* meshCluster = PacketGetCluster(packet, kMesh);
    const Cluster* renderState = PacketGetCluster(packet, kRenderState);
    if (screenVertices == nullptr || meshCluster == nullptr || meshCluster->data == nullptr) {
        return 0;
    }
    const RenderStateRecord* record = RenderStateRecordOfCluster(renderState);
    // Indices and render state are optional clusters, but a missing record still stops the draw
    // here, before the texture or a state is changed.
    if (record == nullptr) {
        return 0;
    }
    RenderStateRecordApplyTexture(record);
    if (lines) {
        SetLineStates(*record);
    } else {
        RenderStateSet(RenderStateVertexAlphaEnable, RenderStateRecordFlagValue(*record, RenderStateRecordVertexAlpha));
    }
    const MeshState& mesh = *static_cast<const MeshState*>(meshCluster->data);
    auto* vertices = static_cast<ScreenVertex*>(screenVertices->data);
    // The smaller count wins so that the draw stays within the vertices in use: a mesh state of
    // 100 vertices over a cluster with 60 in use draws 60.
    const auto vertexCount = static_cast<std::int32_t>(Smaller(mesh.vertexCount, screenVertices->used));
    // Triangles ask whether an index array was allocated, not whether it holds anything. A list
    // that has become empty is then drawn with zero indices instead of falling through to the
    // unindexed draw, which would show all the vertices. Lines with no index in use do take the
    // unindexed draw.
    const bool indexed =
        indices != nullptr && indices->data != nullptr && (lines ? indices->used > 0 : indices->allocated > 0);
    auto* indexArray = indexed ? static_cast<std::uint16_t*>(indices->data) : nullptr;
    // The results are not looked at: a draw the device refuses is no failure of the pipeline.
    if (lines && indexed) {
        // A line has two indices, so 10 primitives ask for 20; with 18 in use the draw gets 18.
        const auto count = static_cast<std::int32_t>(Smaller(mesh.primitiveCount * 2, indices->used));
        Immediate2DRenderIndexedPrimitive(PrimitiveLineList, vertices, vertexCount, indexArray, count);
    } else if (indexed) {
        Immediate2DRenderIndexedPrimitive(PrimitiveTriangleList, vertices, vertexCount, indexArray,
                                          static_cast<std::int32_t>(indices->used));
    } else {
        Immediate2DRenderPrimitive(lines ? PrimitiveLineList : PrimitiveTriangleList, vertices, vertexCount);
    }
    // Both definitions have a single output, hence index 0. The packet is passed on only after the
    // draw has been issued.
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

std::int32_t SubmitTriangleBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    return SubmitBody(node, parameters, false);
}

std::int32_t SubmitLineBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    return SubmitBody(node, parameters, true);
}

NodeDefinition submitTriangle =
    BodyOnlyNode("SubmitTriangle.csl", SubmitTriangleBody, kClusters, kRequirements, kTriangleOutputs, 1);
NodeDefinition submitLine = BodyOnlyNode("SubmitLine.csl", SubmitLineBody, kClusters, kRequirements, kLineOutputs, 1);

} // namespace

NodeDefinition* NodeDefinitionGetSubmitTriangle() {
    return &submitTriangle;
}

NodeDefinition* NodeDefinitionGetSubmitLine() {
    return &submitLine;
}

} // namespace engine
