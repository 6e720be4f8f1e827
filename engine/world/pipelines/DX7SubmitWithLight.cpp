/*
 * Draws one mesh per packet through Direct3D 7 with the device's own lighting. The body sets
 * texture, lights, material and world transform from the mesh state, calls the node's render
 * callback to draw, and then puts the transform and lighting state back. The material and the
 * primitive type table are shared by every node of this kind, so the material holds values from
 * the previous mesh until they are overwritten. Failed device calls are counted and logged, but do
 * not stop the pipeline.
 */
#include "engine/world/pipelines/DX7SubmitWithLight.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/immediate3d/SubmitNoLight.h"
#include "engine/core/device/states/RenderStates.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/RenderStateRecord.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/DeviceLights.h"
#include "engine/world/lights/LightList.h"
#include "engine/world/pipelines/InstanceRecords.h"
#include "engine/world/pipelines/WorldClusters.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/debug/DebugOutput.h"

#include <array>
#include <cmath>
#include <string>

namespace engine {
namespace {

using platform::d3d::RenderState;

// The three tables below and the PacketGetCluster calls go by these positions, so a new entry must
// be added to all of them in the same place.
enum Interest : std::uint32_t { kVertices, kIndices, kMeshState, kRenderState, kLights, kBufferInfo, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {
    {&ClusterObjSpace3DVertices, 0, 0}, {&ClusterIndices, 0, 0}, {&ClusterMeshState, 0, 0},
    {&ClusterRenderState, 0, 0},        {&ClusterLights, 0, 0},  {&ClusterDX7VertexBufferInfo, 0, 0}};
const ClusterRequirement kRequirements[kInterestCount] = {ClusterRequired, ClusterOptional, ClusterRequired,
                                                          ClusterOptional, ClusterOptional, ClusterOptional};
const ClusterValidity kSubmitted[kInterestCount] = {ClusterValid,    ClusterNoChange, ClusterNoChange,
                                                    ClusterNoChange, ClusterNoChange, ClusterNoChange};
const NodeOutput kOutputs[] = {{"SubmitOut", kSubmitted, ClusterNoChange}};

// The private data of each pipeline node is just one callback pointer, hence the size given here.
NodeDefinition definition{"DX7SubmitWithLight.csl",
                          DX7SubmitWithLightNodeBody,
                          DX7SubmitWithLightNodeInit,
                          nullptr,
                          DX7SubmitWithLightPipelineNodeInit,
                          nullptr,
                          nullptr,
                          nullptr,
                          kInterestCount,
                          kClusters,
                          kRequirements,
                          1,
                          kOutputs,
                          sizeof(SubmitRenderCallback),
                          0,
                          0};

constexpr std::uint32_t kTexturedFlags = GeometryTextured | GeometryTextured2;
constexpr float kChannelScale = 255.0f;
// Compared with the squared length: an axis of length 1.004 gives 1.008 and passes as unscaled,
// one of 1.01 gives 1.0201 and does not.
constexpr float kNormalTolerance = 0.01f;
constexpr std::uint32_t kOpaqueAmbient = 0xFF000000;

// The device's primitive type of each engine one (line list 1 to point list 6); 0 has none and is not drawn.
std::array<std::uint32_t, PrimitivePointList + 1> primitiveTypes{};
// Handed to the device for every mesh; only the parts a mesh changes are written.
platform::d3d::Material material{
    {}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f};
// Grows over all nodes and is not reset here.
std::uint32_t deviceErrors = 0;

void CountDeviceError(platform::d3d::Result result, const char* call) {
    ++deviceErrors;
    platform::debug::DebugOutput(std::string("DX7SubmitWithLight: ") + call + " failed with " +
                                 std::to_string(static_cast<std::uint32_t>(result)));
}

void Check(platform::d3d::Result result, const char* call) {
    if (platform::d3d::Failed(result)) {
        CountDeviceError(result, call);
    }
}

// Packs the sum as opaque ARGB, clamping each channel first so that it cannot spill into its
// neighbour. A sum of (0.5, 1.5, -0.25) scales to 127, 255 and 0 and gives 0xFF7FFF00. A NaN
// becomes 0, since fmax returns its other argument.
std::uint32_t PackAmbient(const float* sum) {
    std::uint32_t packed = kOpaqueAmbient;
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
        const float scaled = std::fmin(std::fmax(sum[channel] * kChannelScale, 0.0f), kChannelScale);
        packed |= static_cast<std::uint32_t>(scaled) << (16 - 8 * channel);
    }
    return packed;
}

// The coefficient, or with material colours the coefficient times the colour.
platform::d3d::Color Coloured(const MeshState& mesh, float coefficient, float alpha) {
    if ((mesh.flags & GeometryModulateMaterialColor) == 0) {
        return {coefficient, coefficient, coefficient, alpha};
    }
    // Colour channels run to 255 and the device wants 1 as full, so the division happens here:
    // coefficient 0.5 and channel 51 give 0.1.
    const float scale = coefficient / kChannelScale;
    return {scale * mesh.meshColor[0], scale * mesh.meshColor[1], scale * mesh.meshColor[2], alpha};
}

float SquaredLength(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// Normals need renormalising when the world matrix scales any of its axes.
bool Scales(const Matrix& m) {
    // Each axis is checked by itself, so scaling along a single one is enough.
    for (const Vector3* axis : {&m.right, &m.up, &m.at}) {
        if (std::fabs(SquaredLength(*axis) - 1.0f) > kNormalTolerance) {
            return true;
        }
    }
    return false;
}

void ApplyTexture(const RenderStateRecord& record, const MeshState& mesh) {
    if ((mesh.flags & kTexturedFlags) != 0 && record.textureRaster != nullptr) {
        RenderStateRecordApplyTexture(&record);
    } else {
        // Without this an untextured mesh would be drawn with the raster of the mesh before it.
        RenderStateSet(RenderStateTextureRaster, 0);
    }
    RenderStateSet(RenderStateVertexAlphaEnable, RenderStateRecordFlagValue(record, RenderStateRecordVertexAlpha));
}

// Sets the device lights, the ambient state and the lit parts of the material. DX7SetUpLights
// reports through its result bits which of these apply; an unlit mesh or an empty light list
// leaves DX7LightIgnored, so no lights are enabled and ambient is black.
void ApplyLights(PipelineNode* node, PipelinePacket* packet, const MeshState& mesh) {
    std::int32_t deviceLights = 0;
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t results = DX7LightIgnored;
    const Cluster* lights = PacketGetCluster(packet, kLights);
    if ((mesh.flags & GeometryLit) != 0 && lights != nullptr && lights->data != nullptr && lights->used != 0) {
        results = DX7SetUpLights(lights, node, packet, &mesh, DX7MaxActiveLights(), &deviceLights, ambient);
    }
    // Called even with a count of 0, so that the previous mesh's lights do not stay on.
    DX7EnableLights(deviceLights);
    const float ambientCoefficient = mesh.lighting[0];
    const float diffuseCoefficient = mesh.lighting[2];
    if ((results & DX7LightAmbient) != 0) {
        D3D7SetRenderStateCached(RenderState::Ambient, PackAmbient(ambient));
        material.ambient = Coloured(mesh, ambientCoefficient, 1.0f);
    } else {
        // The ambient state outlives the draw, so it has to be cleared when this mesh has none.
        D3D7SetRenderStateCached(RenderState::Ambient, 0);
    }
    // A matrix that neither is marked identity nor scales leaves the state as it was: unit normals
    // stay unit length under it, so normalising them again changes nothing.
    if ((results & DX7LightDevice) != 0) {
        if ((mesh.objectToWorld.flags & MatrixTypeIdentity) != 0) {
            D3D7SetRenderStateCached(RenderState::NormalizeNormals, 0);
        } else if (Scales(mesh.objectToWorld)) {
            D3D7SetRenderStateCached(RenderState::NormalizeNormals, 1);
        }
        // The alpha is carried over unchanged here because the body sets it afterwards for lit and
        // unlit meshes alike.
        material.diffuse = Coloured(mesh, diffuseCoefficient, material.diffuse.a);
    }
}

} // namespace

NodeDefinition* NodeDefinitionGetDX7SubmitWithLight() {
    return &definition;
}

// Fills the table that the default render reads. Until this has run, every type is 0 and the
// default render draws nothing.
std::int32_t DX7SubmitWithLightNodeInit(NodeDefinition*) {
    for (std::uint32_t primitive = 0; primitive < primitiveTypes.size(); ++primitive) {
        primitiveTypes[primitive] = DevicePrimitiveType(primitive);
    }
    return 1;
}

// Gives the private data a valid callback from the start, as the body calls it without a check.
std::int32_t DX7SubmitWithLightPipelineNodeInit(PipelineNode* node) {
    DX7SubmitWithLightSetRenderCallback(node, nullptr);
    return 1;
}

// A null callback restores the default render, so the stored pointer is never null.
PipelineNode* DX7SubmitWithLightSetRenderCallback(PipelineNode* node, SubmitRenderCallback callback) {
    *static_cast<SubmitRenderCallback*>(node->privateData) =
        callback != nullptr ? callback : DX7SubmitWithLightDefaultRender;
    return node;
}

SubmitRenderCallback DX7SubmitWithLightGetRenderCallback(PipelineNode* node) {
    return *static_cast<SubmitRenderCallback*>(node->privateData);
}

std::uint32_t DX7SubmitWithLightDeviceErrors() {
    return deviceErrors;
}

std::int32_t DX7SubmitWithLightNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    PipelinePacket* packet = PacketFetch();
    Cluster* vertices = PacketGetCluster(packet, kVertices);
    Cluster* indices = PacketGetCluster(packet, kIndices);
    Cluster* meshCluster = PacketGetCluster(packet, kMeshState);
    const RenderStateRecord* record = RenderStateRecordOfCluster(PacketGetCluster(packet, kRenderState));
    // Nothing has been changed on the device yet, so this return needs no restoring.
    if (vertices == nullptr || meshCluster == nullptr || meshCluster->data == nullptr || record == nullptr ||
        D3D7GetDevice() == nullptr) {
        return 0;
    }
    auto& mesh = *static_cast<MeshState*>(meshCluster->data);
    ApplyTexture(*record, mesh);
    ApplyLights(node, packet, mesh);
    // Follows ApplyLights, which may rewrite the diffuse colour, and comes before SetMaterial,
    // which hands over the finished material. A mesh alpha of 51 gives 0.2; without material
    // colours the mesh is opaque.
    material.diffuse.a = (mesh.flags & GeometryModulateMaterialColor) != 0 ? mesh.meshColor[3] / kChannelScale : 1.0f;
    D3D7SetRenderStateCached(RenderState::Lighting, 1);
    Check(D3D7GetDevice()->SetMaterial(material), "SetMaterial");
    D3D7SetRenderStateCached(RenderState::Clipping, 1);
    // Kept in a local because the callback gets the mesh state as writable: the transform is put
    // back exactly when it was set, whatever the callback does to the flags.
    const bool moved = (mesh.objectToWorld.flags & MatrixTypeIdentity) == 0;
    if (moved) {
        D3D7SetWorldTransform(&mesh.objectToWorld);
    }
    // An index cluster without data is passed as null, so a callback has to test only the pointer
    // before reading indices.
    DX7SubmitWithLightGetRenderCallback(node)(
        packet, parameters->heap, vertices, indices != nullptr && indices->data != nullptr ? indices : nullptr, &mesh);
    if (moved) {
        D3D7SetWorldTransform(nullptr);
    }
    // Lighting is on only around this draw, so the nodes that follow start with it off.
    D3D7SetRenderStateCached(RenderState::Lighting, 0);
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

// Draws the mesh from memory or from its vertex buffer, with or without indices. It returns 1 even
// when it draws nothing.
std::int32_t DX7SubmitWithLightDefaultRender(PipelinePacket* packet, PipelineHeap*, Cluster* vertices, Cluster* indices,
                                             MeshState* mesh) {
    platform::d3d::Device* device = D3D7GetDevice();
    // A type beyond the table is treated like one the device does not have, which keeps the lookup
    // in range.
    const std::uint32_t type = mesh->primitiveType < primitiveTypes.size() ? primitiveTypes[mesh->primitiveType] : 0;
    if (device == nullptr || type == 0) {
        return 1;
    }
    // An index cluster with no entries counts as unindexed, and the vertices are then drawn in
    // their stored order.
    const bool indexed = indices != nullptr && indices->used != 0;
    const auto* indexData = indexed ? static_cast<const std::uint16_t*>(indices->data) : nullptr;
    const std::uint32_t indexCount = indexed ? indices->used : 0;
    // Software lights write into a copy of the vertices in the packet: it is drawn from memory.
    if ((vertices->flags & ClusterExternal) == 0) {
        // The smaller count wins, so the draw does not read past the vertices in the cluster: 100
        // in the mesh and 80 used draws 80.
        const std::uint32_t count = mesh->vertexCount < vertices->used ? mesh->vertexCount : vertices->used;
        Check(indexed ? device->DrawIndexedPrimitive(type, kInstanceVertexFormat, vertices->data, count, indexData,
                                                     indexCount, 0)
                      : device->DrawPrimitive(type, kInstanceVertexFormat, vertices->data, count, 0),
              "DrawPrimitive");
        return 1;
    }
    const Cluster* infoCluster = PacketGetCluster(packet, kBufferInfo);
    if (infoCluster == nullptr || infoCluster->data == nullptr) {
        // External vertices are drawn only through their buffer, so a packet without the buffer's
        // description is counted as an error and skipped.
        CountDeviceError(platform::d3d::Results::InvalidParams, "DrawPrimitiveVB without a vertex buffer");
        return 1;
    }
    const auto& info = *static_cast<const D3D7VertexBufferInfo*>(infoCluster->data);
    // The range comes from the buffer's description, not from the mesh's vertex count, because the
    // mesh's vertices may start anywhere in the buffer.
    Check(indexed ? device->DrawIndexedPrimitiveVB(type, info.vertexBuffer, info.firstVertex, info.numVertices,
                                                   indexData, indexCount, 0)
                  : device->DrawPrimitiveVB(type, info.vertexBuffer, info.firstVertex, info.numVertices, 0),
          "DrawPrimitiveVB");
    return 1;
}

} // namespace engine
