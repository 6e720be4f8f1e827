#pragma once

#include "engine/core/image/Image.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/pipelines/InstanceRecords.h"

#include <cstdint>

namespace engine {

struct Atomic;
struct Geometry;
struct Mesh;
struct WorldSector;

// Where vertices take their texture coordinates and colours from: a geometry's or a sector's arrays.
struct InstanceSurfaceSource {
    std::uint32_t flags;
    TexCoords* const* texCoords; // kMaxTexCoordSets sets, null where absent
    const Rgba* preLitColors;
};

// Vertex i's first texture coordinates when the flags have one of `firstSetFlags` (else 0), its second ones when
// `secondSet` is asked for (0 without GeometryTextured2), and its pre-lit colour as ARGB, else opaque black.
void InstanceFillSurface(InstanceVertex& vertex, const InstanceSurfaceSource& source, std::int32_t i,
                         std::uint32_t firstSetFlags, bool secondSet);

// Primitives drawn from `numIndices` indices of an engine primitive type (1 line list to 6 point list): 0 for a
// type that draws nothing and for too few indices to make one.
std::uint32_t InstancePrimitiveCount(std::uint32_t primitiveType, std::uint32_t numIndices);

// An atomic's vertices: texture coordinates, colours (modulated by the material colour when the geometry asks),
// then positions and normals.
void InstanceFillVertices(InstanceVertex* vertices, const Atomic* atomic, const Geometry* geometry);
// Positions and normals only, blended between the atomic's two morph targets (both the first when either is not
// the geometry's); normals are zero without them. `stride` bytes from one vertex to the next.
void InstanceInterpolateMorphTargets(InstanceVertex* vertices, const Atomic* atomic, const Geometry* geometry,
                                     std::uint32_t stride = sizeof(InstanceVertex));
// A sector's vertices by the current world's flags; without normals they are zero.
void InstanceFillWorldSectorVertices(InstanceVertex* vertices, std::uint32_t worldFlags, const WorldSector* sector);

// A sector's stored normal: signed bytes in 128ths.
Vector3 InstanceSectorNormal(const WorldSector* sector, std::int32_t index);
// The lowest and highest index of an indexed mesh with indices.
void InstanceIndexRange(const Mesh& mesh, std::uint16_t& lowest, std::uint16_t& highest);

// One mesh record per mesh of the header, with rebased index copies back to back in `indexArea`.
void InstanceBuildMeshRecords(MeshHeader* header, D3D7InstanceMesh* records, std::uint16_t* indexArea);

// The vertex colour of a pre-lit colour: packed ARGB, or each channel scaled by the material colour's.
std::uint32_t InstancePackColor(Rgba color);
std::uint32_t InstanceModulateColor(Rgba preLit, Rgba material);

} // namespace engine
