#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/world/pipelines/InstanceRecords.h"

#include <cstdint>

namespace engine {

struct Atomic;
struct Geometry;
struct MeshHeader;
struct WorldSector;

// Where an object's instance record is kept, and the owner the arena clears it for.
struct InstanceOwner {
    ResourceEntry** slot;
    void* object;
};

// A geometry of one shape shares its record among its atomics; a morphing one gives each atomic its own, since
// their blends differ.
InstanceOwner InstanceOwnerOf(Atomic* atomic);
// True when the slot holds a record of this kind built from this serial, which is then marked used; any other
// record there is freed.
bool InstanceKeptRecord(const InstanceOwner& owner, InstanceKind kind, std::uint32_t serial);

// What changed since the record was filled: the geometry's lock flags, with the atomic's pending blend as changed
// positions and normals. Both are cleared.
std::uint16_t InstanceTakeChanges(Atomic* atomic, Geometry* geometry);
// Only positions and normals changed.
bool InstanceChangesOnlyShape(std::uint16_t changes);

// The mesh header an instance node draws from, or null when there is nothing to draw: no geometry, no vertices, no
// positions or no meshes.
MeshHeader* InstanceAtomicHeader(const Atomic* atomic);
// A sector of a native world read from a stream has no vertices to draw.
MeshHeader* InstanceSectorHeader(const WorldSector* sector);
// A native geometry read from a stream keeps its vertices only in its device record.
bool InstanceOnlyOnDevice(const Geometry* geometry);

// The atomic's frame's world matrix, or the identity for an atomic without a frame.
Matrix InstanceAtomicMatrix(Atomic* atomic);

} // namespace engine
