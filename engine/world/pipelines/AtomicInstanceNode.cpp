/*
 * Turns an atomic into device vertices and indices held in a resource entry, and emits them to the
 * pipeline. A record kept from an earlier run is reused if it matches the mesh header's serial,
 * after Refresh has applied pending changes; otherwise Build makes a new one. Geometry that exists
 * only in device form takes a path of its own, which never builds. The body returns 1 when there
 * is simply nothing to draw and 0 when a record could not be made or refreshed.
 */
#include "engine/world/pipelines/WorldPipelineNodes.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/DeviceInstance.h"
#include "engine/world/pipelines/InstanceFill.h"
#include "engine/world/pipelines/InstanceOwner.h"

namespace engine {
namespace {

// The order of the outputs is fixed: indexed first, unindexed second.
const NodeOutput kOutputs[] = {{"AtomicInstanceOut", kDeviceInstanceIndexed, ClusterInvalid},
                               {"AtomicInstanceOutUnindexed", kDeviceInstanceUnindexed, ClusterInvalid}};

NodeDefinition definition = BodyOnlyNode("AtomicInstance.csl", AtomicInstanceNodeBody, kDeviceInstanceClusters,
                                         kDeviceInstanceRequirements, kOutputs, 2);

// Brings a kept record up to date with what the geometry's lock flags say changed.
bool Refresh(D3D7InstanceRecord& record, Atomic* atomic, Geometry* geometry) {
    const std::uint16_t changed = InstanceTakeChanges(atomic, geometry);
    if (changed == 0) {
        return true;
    }
    // A change of shape alone needs only the blended vertex data rewritten. An optimised record
    // cannot take this way, because its buffer has to be created again in any case.
    if (InstanceChangesOnlyShape(changed) && !record.optimized) {
        InstanceInterpolateMorphTargets(record.vertices, atomic, geometry);
        return DeviceInstanceRefillBuffer(record, kRefreshLockFlags);
    }
    InstanceFillVertices(record.vertices, atomic, geometry);
    // An optimised buffer cannot be locked again: it is made anew, and left unoptimised from now on.
    return record.optimized ? DeviceInstanceCreateBuffer(record, false)
                            : DeviceInstanceRefillBuffer(record, kFillLockFlags);
}

// Allocates the entry, fills the vertices, then the mesh records and indices, and creates the
// vertex buffer last from the finished data. Returns null on failure.
D3D7InstanceRecord* Build(ResourceEntry** slot, void* owner, Atomic* atomic, Geometry* geometry) {
    MeshHeader* header = geometry->meshHeader;
    const auto vertices = static_cast<std::uint32_t>(geometry->numVertices);
    // The same three figures go to D3D7InstanceRecordInit below; they must agree, or the record
    // would not fit its entry. A size of 0 counts as failure.
    const std::int32_t size = D3D7InstanceRecordSize(header->numMeshes, header->totalIndices, vertices);
    if (size == 0 || ResourcesAllocateEntry(owner, slot, size, InstanceReleaseVertexBuffer) == nullptr) {
        return nullptr;
    }
    D3D7InstanceRecord* record =
        D3D7InstanceRecordInit(*slot, header->serial, header->numMeshes, header->totalIndices, vertices);
    InstanceFillVertices(record->vertices, atomic, geometry);
    // The vertices have just been filled for this atomic, so no interpolation is left pending.
    atomic->interpolation.flags &= ~AtomicInterpolateVertices;
    InstanceBuildMeshRecords(header, record->Meshes(), record->Indices());
    // Only a geometry of one shape keeps its vertices: no atomic's blend can change them.
    if (!DeviceInstanceCreateBuffer(*record, geometry->numMorphTargets == 1)) {
        // Freed at once, so that no record without its vertex buffer stays behind for a later run
        // to pick up.
        ResourcesFreeEntry(*slot);
        return nullptr;
    }
    return record;
}

// A geometry read in device form has only the record it came with: it draws that, or nothing once it is gone.
std::int32_t EmitDeviceOnly(PipelineNode* node, const PipelineNodeParameters* parameters, Atomic* atomic) {
    Geometry* geometry = atomic->geometry;
    MeshHeader* header = geometry->meshHeader;
    const InstanceOwner owner = InstanceOwnerOf(atomic);
    // Returning 1 lets the pipeline go on: a missing record is nothing to draw here, not an error.
    if (header == nullptr || header->numMeshes == 0 ||
        !InstanceKeptRecord(owner, InstanceKind::Device, header->serial)) {
        return 1;
    }
    // The result is dropped on purpose; the call is made only to take the changes.
    InstanceTakeChanges(atomic, geometry); // nothing to refresh the record from
    auto* record = static_cast<D3D7InstanceRecord*>(ResourceEntryData(*owner.slot));
    const DeviceInstanceObject object{header->flags, geometry->flags, InstanceAtomicMatrix(atomic), atomic};
    return DeviceInstanceEmit(node, parameters, *record, object);
}

} // namespace

NodeDefinition* NodeDefinitionGetAtomicInstance() {
    return &definition;
}

std::int32_t AtomicInstanceNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* atomic = static_cast<Atomic*>(parameters->data);
    if (atomic == nullptr) {
        return 0;
    }
    // Tested before anything that could lead to Build, which needs vertices in memory to fill
    // from.
    if (atomic->geometry != nullptr && InstanceOnlyOnDevice(atomic->geometry)) {
        return EmitDeviceOnly(node, parameters, atomic);
    }
    MeshHeader* header = InstanceAtomicHeader(atomic);
    if (header == nullptr) {
        return 1;
    }
    Geometry* geometry = atomic->geometry;
    const InstanceOwner owner = InstanceOwnerOf(atomic);
    D3D7InstanceRecord* record = nullptr;
    // The serial ties the record to one state of the mesh header. On a mismatch Build makes a
    // record for the new header instead of refreshing the old one.
    if (InstanceKeptRecord(owner, InstanceKind::Device, header->serial)) {
        record = static_cast<D3D7InstanceRecord*>(ResourceEntryData(*owner.slot));
        if (!Refresh(*record, atomic, geometry)) {
            // A failed refresh may leave the record half updated, so it is given up and a later
            // run builds it afresh.
            ResourcesFreeEntry(*owner.slot);
            return 0;
        }
    } else {
        record = Build(owner.slot, owner.object, atomic, geometry);
        if (record == nullptr) {
            return 0;
        }
    }
    // The flags and matrix are taken from the atomic on each run, not from the record, so a moved
    // atomic needs no new vertices.
    const DeviceInstanceObject object{header->flags, geometry->flags, InstanceAtomicMatrix(atomic), atomic};
    return DeviceInstanceEmit(node, parameters, *record, object);
}

} // namespace engine
