/*
 * Turns an atomic or a world sector into triangle-list packets for software lighting, at the head
 * of its pipeline. Each body finds the mesh header, reuses the record in the owner's arena entry
 * when it can be kept, and otherwise allocates and fills a new one. Emit then makes a packet per
 * drawable mesh from that record. An atomic's kept record is also updated from its pending
 * changes, while a sector's is used as it stands. In both bodies 0 means failure, but an object
 * with no mesh header counts as success.
 */
#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/camera/Camera.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/InstanceOwner.h"
#include "engine/world/pipelines/InstancePackets.h"
#include "engine/world/pipelines/SoftwareInstanceFill.h"
#include "engine/world/pipelines/WorldPipelineNodes.h"
#include "engine/world/sectors/World.h"

namespace engine {
namespace {

// Indexes the cluster tables below and the packet's clusters in Emit, so the order must agree
// everywhere.
enum Interest : std::uint32_t { kVertices, kIndices, kMeshState, kRenderState, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterObjSpace3DVertices, 0, 0},
                                                     {&ClusterIndices, 0, 0},
                                                     {&ClusterMeshState, 0, 0},
                                                     {&ClusterRenderState, 0, 0}};
// Nothing is wanted from upstream: the packets are created in this node.
const ClusterRequirement kRequirements[kInterestCount] = {ClusterNotWanted, ClusterNotWanted, ClusterNotWanted,
                                                          ClusterNotWanted};
const ClusterValidity kAllValid[kInterestCount] = {ClusterValid, ClusterValid, ClusterValid, ClusterValid};
const NodeOutput kAtomicOutputs[] = {{"AtomicInstanceOut", kAllValid, ClusterNoChange}};
const NodeOutput kSectorOutputs[] = {{"Output", kAllValid, ClusterInvalid}};

constexpr std::uint32_t kStride = sizeof(InstanceVertex);

NodeDefinition atomicDefinition =
    BodyOnlyNode("AtomicInstance.csl", SoftwareAtomicInstanceNodeBody, kClusters, kRequirements, kAtomicOutputs, 1);
NodeDefinition sectorDefinition = BodyOnlyNode("WorldSectorInstance.csl", SoftwareWorldSectorInstanceNodeBody,
                                               kClusters, kRequirements, kSectorOutputs, 1);

// With no current camera, camera space falls together with world space.
const Matrix& CurrentView() {
    const Camera* camera = engineInstance->currentCamera;
    return camera != nullptr ? camera->viewMatrix : kMatrixIdentity;
}

// A new record with room for the header's triangles; null when the arena cannot hold it.
SoftwareInstanceRecord* Allocate(const InstanceOwner& owner, MeshHeader* header, std::uint32_t vertices) {
    // The room is for the worst case: a strip of 6 indices reserves 4 triangles, even if some
    // prove degenerate.
    const std::int32_t size =
        SoftwareInstanceRecordSize(header->numMeshes, vertices, SoftwareInstanceTriangleRoom(header));
    // A size of 0 is treated as failure before the arena is asked. On success the new entry is
    // read back through the owner's slot.
    if (size == 0 || ResourcesAllocateEntry(owner.object, owner.slot, size, nullptr) == nullptr) {
        return nullptr;
    }
    return SoftwareInstanceRecordInit(*owner.slot, header->serial, header->numMeshes, vertices);
}

// What all packets of one object share; Emit copies it into each mesh state.
struct PacketObject {
    std::uint32_t flags;
    Matrix objectToWorld;
    Matrix objectToCamera;
    void* dataObject;
};

// One triangle-list packet per mesh with something to draw.
std::int32_t Emit(PipelineNode* node, const PipelineNodeParameters* parameters, SoftwareInstanceRecord& record,
                  const PacketObject& object) {
    SoftwareInstanceMesh* meshes = record.Meshes();
    for (std::uint32_t m = 0; m < record.numMeshes; ++m) {
        SoftwareInstanceMesh& mesh = meshes[m];
        // A strip made only of degenerate triangles, or a mesh of one or two indices, has vertices
        // but no triangles.
        if (mesh.numVertices == 0 || mesh.numIndices == 0) {
            continue;
        }
        PipelinePacket* packet = PacketCreate(node);
        Cluster* vertices = ClusterLockWrite(packet, kVertices);
        Cluster* indices = ClusterLockWrite(packet, kIndices);
        Cluster* state = ClusterLockWrite(packet, kMeshState);
        Cluster* renderState = ClusterLockWrite(packet, kRenderState);
        // A cluster no later node wants has no slot in the packet and is not made.
        if (vertices == nullptr || state == nullptr || ClusterInitializeData(state, 1, sizeof(MeshState)) == nullptr ||
            (renderState != nullptr && ClusterInitializeData(renderState, 1, sizeof(RenderStateRecord)) == nullptr)) {
            // This packet was never dispatched, so it is destroyed here; those of earlier meshes
            // have already run.
            PacketDestroy(packet);
            return 0;
        }
        // The clusters are given the mesh's own ranges in the record; the indices count from the
        // first vertex set here.
        ClusterSetExternalData(vertices, mesh.vertices, mesh.stride, mesh.numVertices);
        if (indices != nullptr) {
            ClusterSetExternalData(indices, mesh.triangles, sizeof(std::uint16_t), mesh.numIndices);
        }
        auto& meshState = *static_cast<MeshState*>(state->data);
        meshState.objectToWorld = object.objectToWorld;
        meshState.objectToCamera = object.objectToCamera;
        // A triangle list whatever the header's flags say, since strips were unrolled when the
        // record was filled.
        InstanceFillMeshState(meshState, object.flags, mesh.sourceMesh, object.dataObject, PrimitiveTriangleList,
                              mesh.numIndices, mesh.numVertices);
        // The cluster was initialised for one element; this marks it as filled.
        state->used = 1;
        if (renderState != nullptr) {
            InstanceFillRenderState(*static_cast<RenderStateRecord*>(renderState->data), mesh.material, object.flags,
                                    GeometryTextured);
            renderState->used = 1;
        }
        // Output 0 is the only one either definition has.
        PacketDispatchAndRun(node, parameters, 0);
    }
    return 1;
}

} // namespace

NodeDefinition* NodeDefinitionGetSoftwareAtomicInstance() {
    return &atomicDefinition;
}

NodeDefinition* NodeDefinitionGetSoftwareWorldSectorInstance() {
    return &sectorDefinition;
}

std::int32_t SoftwareAtomicInstanceNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* atomic = static_cast<Atomic*>(parameters->data);
    if (atomic == nullptr) {
        return 0;
    }
    MeshHeader* header = InstanceAtomicHeader(atomic);
    if (header == nullptr) {
        return 1;
    }
    Geometry* geometry = atomic->geometry;
    const InstanceOwner owner = InstanceOwnerOf(atomic);
    SoftwareInstanceRecord* record = nullptr;
    // A changed serial rules the old record out: its triangles and sizes came from an earlier mesh
    // header.
    if (InstanceKeptRecord(owner, InstanceKind::Software, header->serial)) {
        record = static_cast<SoftwareInstanceRecord*>(ResourceEntryData(*owner.slot));
        const std::uint16_t changes = InstanceTakeChanges(atomic, geometry);
        // A change of shape alone leaves coordinates, colours and triangles valid, so only
        // positions and normals are rewritten.
        if (InstanceChangesOnlyShape(changes)) {
            SoftwareInstanceMorphPositions(record->Vertices(), atomic, geometry, kStride);
        } else if (changes != 0) {
            // Everything is rewritten in place, as the matching serial means the record was sized
            // for this header.
            SoftwareInstanceAtomicVertices(record->Vertices(), atomic, geometry, kStride);
            SoftwareInstanceAtomicMeshes(record->Meshes(), header, record->Triangles(), record->Vertices(), kStride);
        }
    } else {
        record = Allocate(owner, header, static_cast<std::uint32_t>(geometry->numVertices));
        if (record == nullptr) {
            return 0;
        }
        SoftwareInstanceAtomicVertices(record->Vertices(), atomic, geometry, kStride);
        SoftwareInstanceAtomicMeshes(record->Meshes(), header, record->Triangles(), record->Vertices(), kStride);
        // The result is dropped because the full fill above already covers any pending change.
        InstanceTakeChanges(atomic, geometry);
    }
    PacketObject object{geometry->flags, InstanceAtomicMatrix(atomic), {}, atomic};
    // MatrixTransform works in place, so the world matrix is copied first and the view then
    // applied after it.
    object.objectToCamera = object.objectToWorld;
    MatrixTransform(&object.objectToCamera, &CurrentView(), MatrixCombinePostConcat);
    return Emit(node, parameters, *record, object);
}

std::int32_t SoftwareWorldSectorInstanceNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* sector = static_cast<WorldSector*>(parameters->data);
    if (sector == nullptr) {
        return 0;
    }
    MeshHeader* header = InstanceSectorHeader(sector);
    if (header == nullptr) {
        return 1;
    }
    const InstanceOwner owner{&sector->instanceData, sector};
    SoftwareInstanceRecord* record = nullptr;
    // Sector vertices are written once per record; a kept one is not refreshed from the sector or
    // the world's flags.
    if (InstanceKeptRecord(owner, InstanceKind::Software, header->serial)) {
        record = static_cast<SoftwareInstanceRecord*>(ResourceEntryData(sector->instanceData));
    } else {
        record = Allocate(owner, header, sector->numVertices);
        if (record == nullptr) {
            return 0;
        }
        SoftwareInstanceWorldSectorVertices(record->Vertices(), sector, kStride);
        SoftwareInstanceWorldSectorMeshes(record->Meshes(), header, record->Triangles(), record->Vertices(), kStride);
    }
    const EngineWorld* world = engineInstance->currentWorld;
    // A sector's positions are already in world space, so the object matrix is identity and the
    // view alone leads to camera space.
    const PacketObject object{world != nullptr ? world->flags : 0, InstanceIdentityMatrix(), CurrentView(), sector};
    return Emit(node, parameters, *record, object);
}

} // namespace engine
