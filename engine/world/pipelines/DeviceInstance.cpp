/*
 * Copies an instance record's vertices into a Direct3D vertex buffer and sends the record's meshes
 * down the pipeline as packets. The record must already hold its vertices and mesh entries.
 * Creating a buffer and refilling it share one copy step, and the record's `optimized` mark
 * decides whether a refill is still possible. Emitting then walks the mesh entries and gives each
 * packet a range of the record's vertices together with the same range of the buffer. The constant
 * tables describe the packet's clusters to the pipeline, one element per slot.
 */
#include "engine/world/pipelines/DeviceInstance.h"

#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/InstancePackets.h"
#include "engine/world/pipelines/WorldClusters.h"
#include "platform/d3d/Device.h"

#include <cstring>

namespace engine {

// The position in this table is the slot number that ClusterLockWrite gets in DeviceInstanceEmit,
// so the order must match the DeviceInstanceInterest enum, as must that of the three tables below.
const ClusterOfInterest kDeviceInstanceClusters[kDeviceInstanceInterestCount] = {{&ClusterObjSpace3DVertices, 0, 0},
                                                                                 {&ClusterIndices, 0, 0},
                                                                                 {&ClusterMeshState, 0, 0},
                                                                                 {&ClusterRenderState, 0, 0},
                                                                                 {&ClusterDX7VertexBufferInfo, 0, 0}};
// The node wants nothing from an earlier node: it creates its packets itself.
const ClusterRequirement kDeviceInstanceRequirements[kDeviceInstanceInterestCount] = {
    ClusterNotWanted, ClusterNotWanted, ClusterNotWanted, ClusterNotWanted, ClusterNotWanted};
const ClusterValidity kDeviceInstanceIndexed[kDeviceInstanceInterestCount] = {ClusterValid, ClusterValid, ClusterValid,
                                                                              ClusterValid, ClusterValid};
const ClusterValidity kDeviceInstanceUnindexed[kDeviceInstanceInterestCount] = {
    ClusterValid, ClusterInvalid, ClusterValid, ClusterValid, ClusterValid};

namespace {

using platform::d3d::VertexBufferCap;

constexpr std::uint32_t kTexturedFlags = GeometryTextured | GeometryTextured2;

// Copies the whole vertex array, whatever the lock flags say. The buffer must exist and hold at
// least numVertices vertices; both callers see to the first. A failed lock returns before anything
// is written, and a failed unlock also counts as failure.
bool Fill(D3D7InstanceRecord& record, std::uint32_t lockFlags) {
    platform::d3d::VertexBuffer* buffer = record.vertexBuffer.Get();
    void* data = nullptr;
    if (platform::d3d::Failed(buffer->Lock(lockFlags, &data, nullptr))) {
        return false;
    }
    std::memcpy(data, record.vertices, std::size_t{record.numVertices} * sizeof(InstanceVertex));
    return platform::d3d::Succeeded(buffer->Unlock());
}

} // namespace

// The old buffer is dropped before anything can fail, so a false result leaves the record with no
// buffer, not with its former one.
bool DeviceInstanceCreateBuffer(D3D7InstanceRecord& record, bool optimize) {
    record.vertexBuffer.Reset();
    record.optimized = false;
    // Buffers come from the driver's Direct3D object, so a stream read between frames can make one too; only
    // optimising needs the device of a frame.
    platform::d3d::Direct3D* direct3D = D3D7GetDirect3D();
    const platform::d3d::DeviceDesc* caps = D3D7GetDeviceCaps();
    platform::d3d::Device* device = D3D7GetDevice();
    // The device is only demanded when optimising; a plain buffer can be made while
    // D3D7GetDevice() returns null.
    if (direct3D == nullptr || caps == nullptr || (optimize && device == nullptr)) {
        return false;
    }
    // Write-only in video memory when the device transforms from there, else in system memory.
    const std::uint32_t memory =
        (caps->devCaps & platform::d3d::DeviceCap::TlVertexVideoMemory) != 0 ? 0 : VertexBufferCap::SystemMemory;
    // The capacity is exactly the record's vertex count, so a record that grows needs a new
    // buffer; a refill cannot enlarge it.
    const platform::d3d::VertexBufferDesc desc{VertexBufferCap::WriteOnly | memory, kInstanceVertexFormat,
                                               record.numVertices};
    if (platform::d3d::Failed(direct3D->CreateVertexBuffer(desc, record.vertexBuffer, 0))) {
        return false;
    }
    // Filling must come before optimising, because Direct3D 7 does not let an optimised buffer be
    // locked again.
    if (!Fill(record, kFillLockFlags) ||
        (optimize && platform::d3d::Failed(record.vertexBuffer->Optimize(device, 0)))) {
        record.vertexBuffer.Reset();
        return false;
    }
    record.optimized = optimize;
    return true;
}

// An optimised or absent buffer gives false without any attempt to lock, and the buffer is left as
// it was.
bool DeviceInstanceRefillBuffer(D3D7InstanceRecord& record, std::uint32_t lockFlags) {
    return record.vertexBuffer.Get() != nullptr && !record.optimized && Fill(record, lockFlags);
}

// Each mesh is finished and dispatched before the next packet is created. A result of 0 therefore
// stops at the failing mesh, while the packets of the meshes before it have already gone out.
std::int32_t DeviceInstanceEmit(PipelineNode* node, const PipelineNodeParameters* parameters,
                                D3D7InstanceRecord& record, const DeviceInstanceObject& object) {
    const bool unindexed = (object.headerFlags & MeshUnindexed) != 0;
    const std::uint32_t primitiveType = MeshFlagsToPrimitive(object.headerFlags);
    const Matrix identity = InstanceIdentityMatrix();
    D3D7InstanceMesh* meshes = record.Meshes();
    for (std::uint32_t m = 0; m < record.numMeshes; ++m) {
        D3D7InstanceMesh& mesh = meshes[m];
        // A mesh without indices has nothing to draw, and an indexed one has no range of vertices then.
        if (mesh.numIndices == 0 || mesh.numVertices == 0) {
            continue;
        }
        PipelinePacket* packet = PacketCreate(node);
        // The vertices and the mesh state are required and fail the call when null; render state,
        // buffer info and indices are optional and simply left out.
        Cluster* vertices = ClusterLockWrite(packet, kDeviceInstanceVertices);
        Cluster* state = ClusterLockWrite(packet, kDeviceInstanceMeshState);
        Cluster* renderState = ClusterLockWrite(packet, kDeviceInstanceRenderState);
        Cluster* bufferInfo = ClusterLockWrite(packet, kDeviceInstanceBufferInfo);
        // A cluster no later node wants has no slot in the packet and is not made.
        if (vertices == nullptr || state == nullptr || ClusterInitializeData(state, 1, sizeof(MeshState)) == nullptr ||
            (renderState != nullptr && ClusterInitializeData(renderState, 1, sizeof(RenderStateRecord)) == nullptr) ||
            (bufferInfo != nullptr && ClusterInitializeData(bufferInfo, 1, sizeof(D3D7VertexBufferInfo)) == nullptr)) {
            PacketDestroy(packet);
            return 0;
        }
        // The range starts at firstVertex because the record's indices are rebased to it: with
        // firstVertex 10, index 0 means vertex 10 of the record. Moving one without the other
        // draws the wrong vertices.
        ClusterSetExternalData(vertices, record.vertices + mesh.firstVertex, sizeof(InstanceVertex), mesh.numVertices);
        auto& meshState = *static_cast<MeshState*>(state->data);
        meshState.objectToWorld = object.objectToWorld;
        meshState.objectToCamera = identity;
        // For an unindexed mesh numIndices equals numVertices, so the primitive count comes out
        // right for both kinds.
        InstanceFillMeshState(meshState, object.flags, mesh.sourceMesh, object.dataObject, primitiveType,
                              mesh.numIndices, mesh.numVertices);
        state->used = 1;
        if (renderState != nullptr) {
            InstanceFillRenderState(*static_cast<RenderStateRecord*>(renderState->data), mesh.material, object.flags,
                                    kTexturedFlags);
            renderState->used = 1;
        }
        // Names the same vertices as the vertex cluster, but inside the device buffer, so
        // firstVertex and numVertices must stay equal to the range given there.
        if (bufferInfo != nullptr) {
            *static_cast<D3D7VertexBufferInfo*>(bufferInfo->data) = {record.vertexBuffer.Get(), mesh.firstVertex,
                                                                     mesh.numVertices};
            bufferInfo->used = 1;
        }
        if (unindexed) {
            // Leaves before the index slot is locked, as output 1 declares the indices invalid.
            PacketDispatchAndRun(node, parameters, kDeviceInstanceOutUnindexed);
            continue;
        }
        if (Cluster* indices = ClusterLockWrite(packet, kDeviceInstanceIndices); indices != nullptr) {
            ClusterSetExternalData(indices, mesh.indices, sizeof(std::uint16_t), mesh.numIndices);
        }
        PacketDispatchAndRun(node, parameters, kDeviceInstanceOutIndexed);
    }
    return 1;
}

} // namespace engine
