#pragma once

#include "engine/world/pipelines/InstanceRecords.h"

#include <cstdint>

namespace engine {

struct Atomic;
struct Geometry;
struct WorldSector;

// Positions and normals blended between the atomic's two morph targets; normals are zero without them.
void SoftwareInstanceMorphPositions(InstanceVertex* vertices, const Atomic* atomic, const Geometry* geometry,
                                    std::uint32_t stride);
// First texture coordinates and pre-lit colours (no material colour: the lighting stage applies it), then
// positions and normals.
void SoftwareInstanceAtomicVertices(InstanceVertex* vertices, const Atomic* atomic, const Geometry* geometry,
                                    std::uint32_t stride);
// A sector's vertices by the current world's flags.
void SoftwareInstanceWorldSectorVertices(InstanceVertex* vertices, const WorldSector* sector, std::uint32_t stride);

// The mesh records and their triangle lists: strips unrolled with their degenerate triangles dropped, lists
// copied in whole triangles, indices rebased to each mesh's first vertex.
void SoftwareInstanceAtomicMeshes(SoftwareInstanceMesh* records, MeshHeader* header, std::uint16_t* indexArea,
                                  InstanceVertex* vertexArea, std::uint32_t stride);
void SoftwareInstanceWorldSectorMeshes(SoftwareInstanceMesh* records, MeshHeader* header, std::uint16_t* indexArea,
                                       InstanceVertex* vertexArea, std::uint32_t stride);

} // namespace engine
