/*
 * Decides for the instance nodes whether an object can be drawn, where its instance record is
 * kept, and whether that record can be used again. A non-null header from InstanceAtomicHeader
 * shows that the geometry exists, which the owner lookup takes for granted. The pending changes
 * then tell a refresh of positions and normals from a wider change, and reading them clears them.
 */
#include "engine/world/pipelines/InstanceOwner.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/InstancePackets.h"
#include "engine/world/sectors/World.h"

namespace engine {
namespace {

constexpr std::uint16_t kShapeChanges = GeometryLockPositions | GeometryLockNormals;

// Mirrors the first two fields of both record types, so neither may move its kind or serial.
struct RecordHead {
    InstanceKind kind;
    std::uint32_t serial;
};

} // namespace

InstanceOwner InstanceOwnerOf(Atomic* atomic) {
    Geometry* geometry = atomic->geometry;
    if (geometry->numMorphTargets == 1) {
        return {&geometry->instanceData, geometry};
    }
    return {&atomic->instanceData, atomic};
}

bool InstanceKeptRecord(const InstanceOwner& owner, InstanceKind kind, std::uint32_t serial) {
    ResourceEntry* entry = *owner.slot;
    if (entry == nullptr) {
        return false;
    }
    // Both kinds of record begin with their kind and serial.
    const auto* head = static_cast<const RecordHead*>(ResourceEntryData(entry));
    if (head->kind == kind && head->serial == serial) {
        ResourcesUseEntry(entry);
        return true;
    }
    // A record of the other kind or of an older serial is given up here, so the caller has to
    // build a new one after false.
    ResourcesFreeEntry(entry);
    return false;
}

std::uint16_t InstanceTakeChanges(Atomic* atomic, Geometry* geometry) {
    std::uint16_t changes = geometry->lockFlags;
    if ((atomic->interpolation.flags & AtomicInterpolateVertices) != 0) {
        atomic->interpolation.flags &= ~AtomicInterpolateVertices;
        // A new blend moves vertices without touching the geometry's own flags, so it is reported
        // as a change of shape.
        changes |= kShapeChanges;
    }
    geometry->lockFlags = 0;
    return changes;
}

bool InstanceChangesOnlyShape(std::uint16_t changes) {
    // No change at all gives false, as does any further bit beside the two shape flags.
    return changes != 0 && (changes & ~kShapeChanges) == 0;
}

MeshHeader* InstanceAtomicHeader(const Atomic* atomic) {
    const Geometry* geometry = atomic->geometry;
    // A geometry without positions (device-form data) has nothing the instance nodes can read.
    if (geometry == nullptr || geometry->numVertices == 0 || geometry->numMorphTargets < 1 ||
        geometry->morphTargets[0].positions == nullptr) {
        return nullptr;
    }
    MeshHeader* header = geometry->meshHeader;
    return header != nullptr && header->numMeshes != 0 ? header : nullptr;
}

MeshHeader* InstanceSectorHeader(const WorldSector* sector) {
    MeshHeader* header = sector->meshHeader;
    return sector->numVertices != 0 && sector->positions != nullptr && header != nullptr && header->numMeshes != 0
               ? header
               : nullptr;
}

// Reads the first morph target once the vertex count is above zero, so such a geometry must have
// one.
bool InstanceOnlyOnDevice(const Geometry* geometry) {
    return (geometry->flags & GeometryNative) != 0 && geometry->numVertices > 0 &&
           geometry->morphTargets[0].positions == nullptr;
}

Matrix InstanceAtomicMatrix(Atomic* atomic) {
    EngineFrame* frame = AtomicGetFrame(atomic);
    return frame != nullptr ? *FrameGetWorldMatrix(frame) : InstanceIdentityMatrix();
}

} // namespace engine
