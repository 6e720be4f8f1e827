/*
 * Defines a pipeline node that draws a packet's object-space mesh straight through the device. The
 * node fetches the packet's clusters, gives up with 0 if something it needs is absent, then
 * applies the render state, sets the world matrix if the mesh has one that matters, and draws with
 * or without indices. The packet goes on to the next node only after the draw. The render state
 * must be applied before drawing, since the device draws with whatever is current.
 */
#include "engine/core/device/immediate3d/SubmitNoLight.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/states/RenderStates.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/RenderStateRecord.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"

#include <array>

namespace engine {
namespace {

using platform::d3d::Fvf;
using platform::d3d::RenderState;

// The order here is the order of the cluster, requirement and validity tables below, and the same
// numbers fetch the clusters from the packet. A new entry has to be added at the same place in all
// of them.
enum Interest : std::uint32_t { kObjects, kIndices, kMesh, kRenderState, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterObjSpace3DVertices, 0, 0},
                                                     {&ClusterIndices, 0, 0},
                                                     {&ClusterMeshState, 0, 0},
                                                     {&ClusterRenderState, 0, 0}};
// The vertices and the mesh state are a must; a packet without indices is drawn as a plain vertex
// run.
const ClusterRequirement kRequirements[kInterestCount] = {ClusterRequired, ClusterOptional, ClusterRequired,
                                                          ClusterOptional};
// The node reads its clusters without writing to them, so it reports all four as unchanged.
const ClusterValidity kUnchanged[kInterestCount] = {ClusterNoChange, ClusterNoChange, ClusterNoChange, ClusterNoChange};
const NodeOutput kOutputs[] = {{"SubmitNoLightOut", kUnchanged, ClusterNoChange}};

// The 44-byte object-space vertex: position, normal, colour and two coordinate pairs.
constexpr std::uint32_t kObjectVertexFormat = Fvf::Xyz | Fvf::Normal | Fvf::Diffuse | Fvf::Tex2;
// Position 0x002, normal 0x010, diffuse 0x040 and two coordinate sets 0x200 add up to 0x252. The
// device steps through the vertices by this format, so a change to the vertex layout has to change
// both.
static_assert(kObjectVertexFormat == 0x252);

using platform::d3d::PrimitiveType;

// By engine primitive type, from 0; point lists have no entry.
constexpr std::array<std::uint32_t, PrimitivePointList + 1> kPrimitiveTypes{0,
                                                                            PrimitiveType::LineList,
                                                                            PrimitiveType::LineStrip,
                                                                            PrimitiveType::TriangleList,
                                                                            PrimitiveType::TriangleStrip,
                                                                            PrimitiveType::TriangleFan,
                                                                            0};

// A texture is applied only if the mesh is marked as textured and the record has a raster. In
// every other case the raster is cleared, or the mesh would be drawn with the texture of an
// earlier draw.
void ApplyRenderState(const RenderStateRecord& record, const MeshState& mesh) {
    if ((mesh.flags & MeshStateTextured) != 0 && record.textureRaster != nullptr) {
        RenderStateRecordApplyTexture(&record);
    } else {
        RenderStateSet(RenderStateTextureRaster, 0);
    }
    RenderStateSet(RenderStateVertexAlphaEnable, RenderStateRecordFlagValue(record, RenderStateRecordVertexAlpha));
    // The colours come from the vertices, so device lighting stays off. Clipping goes on because
    // these vertices are still in object space and may fall outside the view; 2D drawing leaves it
    // off.
    D3D7SetRenderStateCached(RenderState::Lighting, 0);
    D3D7SetRenderStateCached(RenderState::Clipping, 1);
}

void DrawMesh(platform::d3d::Device& device, const MeshState& mesh, const Cluster& objects, const Cluster* indices) {
    const std::uint32_t type = DevicePrimitiveType(mesh.primitiveType);
    // Point lists and unknown types have no device type. The mesh is skipped, yet the node still
    // passes the packet on.
    if (type == 0) {
        return;
    }
    // Takes the smaller count so that the device never reads past the filled part of the cluster:
    // a mesh of 100 vertices with 80 in the cluster draws 80.
    const std::uint32_t vertexCount = mesh.vertexCount < objects.used ? mesh.vertexCount : objects.used;
    if (indices != nullptr && indices->data != nullptr) {
        device.DrawIndexedPrimitive(type, kObjectVertexFormat, objects.data, vertexCount,
                                    static_cast<const std::uint16_t*>(indices->data), indices->used, 0);
    } else {
        device.DrawPrimitive(type, kObjectVertexFormat, objects.data, vertexCount, 0);
    }
}

NodeDefinition definition{
    "SubmitNoLight.csl", SubmitNoLightNode, nullptr,       nullptr, nullptr,  nullptr, nullptr, nullptr,
    kInterestCount,      kClusters,         kRequirements, 1,       kOutputs, 0,       0,       0};

} // namespace

std::uint32_t DevicePrimitiveType(std::uint32_t primitive) {
    // The table runs from 0 to the point list, so a larger number is turned away here instead of
    // reading past its end.
    return primitive < kPrimitiveTypes.size() ? kPrimitiveTypes[primitive] : 0;
}

NodeDefinition* NodeDefinitionGetSubmitNoLight() {
    return &definition;
}

std::int32_t SubmitNoLightNode(PipelineNode* node, const PipelineNodeParameters* parameters) {
    PipelinePacket* packet = PacketFetch();
    const Cluster* objects = PacketGetCluster(packet, kObjects);
    const Cluster* indices = PacketGetCluster(packet, kIndices);
    const Cluster* meshCluster = PacketGetCluster(packet, kMesh);
    const Cluster* renderState = PacketGetCluster(packet, kRenderState);
    platform::d3d::Device* device = D3D7GetDevice();
    // These early returns come before the dispatch, so the packet is not handed on from here when
    // something is missing.
    if (objects == nullptr || objects->data == nullptr || meshCluster == nullptr || meshCluster->data == nullptr ||
        device == nullptr) {
        return 0;
    }
    const RenderStateRecord* record = RenderStateRecordOfCluster(renderState);
    if (record == nullptr) {
        return 0;
    }
    const MeshState& mesh = *static_cast<const MeshState*>(meshCluster->data);
    ApplyRenderState(*record, mesh);
    // An identity matrix needs no world transform, which saves two device calls. The same flag
    // guards the call after the draw, so the matrix is set and taken back in pairs and does not
    // reach later draws.
    const bool moved = (mesh.objectToWorld.flags & MatrixTypeIdentity) == 0;
    if (moved) {
        D3D7SetWorldTransform(&mesh.objectToWorld);
    }
    DrawMesh(*device, mesh, *objects, indices);
    if (moved) {
        D3D7SetWorldTransform(nullptr);
    }
    // Output 0 is the only one the definition declares.
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

} // namespace engine
