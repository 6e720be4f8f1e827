#pragma once

#include "engine/world/geometry/Geometry.h"

#include <cstdint>

namespace engine {

// Per-material vertex utilities, for tools that prepare geometries whose materials must own disjoint vertex ranges.

// True in `disjoint` when the vertex ranges the materials' triangles use, added up, fit in the vertex count (always
// for a native geometry; triangles without a material are not counted). Null, with `disjoint` untouched, when the
// temporary array cannot be had.
Geometry* GeometryMaterialVertexRangesDisjoint(Geometry* geometry, bool* disjoint);

// Told of a split: which old vertex each of the copy's `count` vertices came from.
using GeometrySplitCallback = void (*)(const Geometry* source, Geometry* copy, const std::int32_t* remap,
                                       std::int32_t count);

// A copy of the geometry in which no vertex is used by triangles of two materials: each (material, vertex) pair the
// triangles use becomes a vertex of its own. Null when memory runs out, the copy would need more vertices than
// 16-bit indices reach, or the geometry is native (its vertices are not at hand).
Geometry* GeometrySplitVerticesByMaterial(const Geometry* geometry, GeometrySplitCallback callback);

} // namespace engine
