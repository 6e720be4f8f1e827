/*
 * Draws a skinned atomic from a cached device record whose vertices are posed again on the CPU at
 * each draw. SkinAtomicNode first decides whether there is anything to draw, then makes the record
 * or brings it up to date, has SkinAtomicInstance pose it, and emits it to the pipeline. The
 * record lives in the resource arena and is found through the owner's slot, so the steps pass it
 * on through that slot rather than by pointer.
 */
#include "engine/core/arena/ResourceArena.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/DeviceInstance.h"
#include "engine/world/pipelines/InstanceFill.h"
#include "engine/world/pipelines/InstanceOwner.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/SkinModule.h"

namespace engine {
namespace {

D3D7InstanceRecord* KeptRecord(Atomic* atomic) {
    ResourceEntry* entry = *InstanceOwnerOf(atomic).slot;
    return entry != nullptr ? static_cast<D3D7InstanceRecord*>(ResourceEntryData(entry)) : nullptr;
}

} // namespace

// The entry is allocated with InstanceReleaseVertexBuffer as its release callback, and it fills
// the slot before the vertex buffer exists. If the buffer then fails, the entry is freed again, so
// a half-built record is not left for the next draw to find.
void* SkinInstanceCreate(Atomic* atomic, void* owner, ResourceEntry** slot, MeshHeader* header) {
    const auto vertices = static_cast<std::uint32_t>(atomic->geometry->numVertices);
    const std::int32_t size = D3D7InstanceRecordSize(header->numMeshes, header->totalIndices, vertices);
    if (size == 0 || ResourcesAllocateEntry(owner, slot, size, InstanceReleaseVertexBuffer) == nullptr) {
        return nullptr;
    }
    D3D7InstanceRecord* record =
        D3D7InstanceRecordInit(*slot, header->serial, header->numMeshes, header->totalIndices, vertices);
    // SkinAtomicNode asks for a kept record by this kind and by the mesh header's serial; both
    // must be set here for the record to be found again.
    record->kind = InstanceKind::Skinned;
    InstanceBuildMeshRecords(header, record->Meshes(), record->Indices());
    if (SkinVertexBufferCreate(atomic, record) == 0) {
        ResourcesFreeEntry(*slot);
        return nullptr;
    }
    return record;
}

std::int32_t SkinVertexBufferCreate(Atomic* atomic, void* instance) {
    auto& record = *static_cast<D3D7InstanceRecord*>(instance);
    // This fills whole vertices in the unposed shape. The blend later overwrites just positions
    // and normals, so colours and texture coordinates come from here.
    InstanceFillVertices(record.vertices, atomic, atomic->geometry);
    // Posed again at every draw, so never optimised.
    return DeviceInstanceCreateBuffer(record, false) ? 1 : 0;
}

std::int32_t SkinAtomicInstance(Atomic* atomic) {
    // The record, the skin and a hierarchy that passes SkinCanBeDrawn must already be in place;
    // SkinAtomicNode sees to that before calling.
    D3D7InstanceRecord* record = KeptRecord(atomic);
    const Geometry* geometry = atomic->geometry;
    const Skin* skin = GeometryGetSkin(geometry);
    const Matrix* palette = SkinMatricesUpdate(atomic, skin, SkinAtomicGetHierarchy(atomic));
    const MorphTarget& shape = geometry->morphTargets[0];
    const bool normals = (geometry->flags & GeometryNormals) != 0 && shape.normals != nullptr;
    // The source is the geometry's first morph target, not the record's own vertices, so one
    // frame's pose never builds on the last.
    SkinVerticesBlend(geometry->numVertices, skin->vertexWeights, skin->vertexBoneIndices, palette,
                      &record->vertices[0].position, shape.positions, normals ? shape.normals : nullptr,
                      &record->vertices[0].normal, sizeof(InstanceVertex));
    // A buffer that cannot be locked keeps its last pose this frame.
    DeviceInstanceRefillBuffer(*record, kFillLockFlags);
    return 1;
}

std::int32_t SkinAtomicNode(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* atomic = static_cast<Atomic*>(parameters->data);
    if (atomic == nullptr) {
        return 0;
    }
    MeshHeader* header = InstanceAtomicHeader(atomic);
    // No mesh header means nothing to draw, which counts as success (1); a missing atomic above is
    // a failure (0).
    if (header == nullptr) {
        return 1;
    }
    Geometry* geometry = atomic->geometry;
    // Without a hierarchy that can pose it there is no shape to draw.
    if (!SkinCanBeDrawn(GeometryGetSkin(geometry), geometry->numVertices, SkinAtomicGetHierarchy(atomic))) {
        return 1;
    }
    const InstanceOwner owner = InstanceOwnerOf(atomic);
    if (!InstanceKeptRecord(owner, InstanceKind::Skinned, header->serial)) {
        if (SkinInstanceCreate(atomic, owner.object, owner.slot, header) == nullptr) {
            return 0;
        }
        // The new record was just filled from the whole geometry, so changes still marked as
        // pending are already in it.
        geometry->lockFlags = 0;
    } else if (const std::uint16_t changes = InstanceTakeChanges(atomic, geometry);
               changes != 0 && !InstanceChangesOnlyShape(changes)) {
        // Colours or texture coordinates changed: the blend below redoes only positions and normals.
        InstanceFillVertices(KeptRecord(atomic)->vertices, atomic, geometry);
    }
    // Posing runs even when the geometry is unchanged, because the hierarchy may have moved since
    // the last draw.
    SkinAtomicInstance(atomic);
    const DeviceInstanceObject object{header->flags, geometry->flags, InstanceAtomicMatrix(atomic), atomic};
    return DeviceInstanceEmit(node, parameters, *KeptRecord(atomic), object);
}

} // namespace engine
