#pragma once

#include "engine/core/base/EngineError.h"
#include "engine/world/toolkits/collision/Intersection.h"

namespace engine {

// What the geometry, atomic and world queries share: a primitive in the space of the triangles, tested triangle by
// triangle, each hit handed on with its distance.

// Hands one hit to the query's caller; false stops the query.
using TriangleHitReport = bool (*)(CollisionTriangle* triangle, float distance, void* context);

struct TriangleQuery {
    std::int32_t type; // line, sphere or box (an atomic is its sphere)
    Vector3 start;     // a line's
    Vector3 delta;
    LineSlopes slopes;
    Sphere sphere;
    float recipRadius;
    BBox box; // a box, or the sphere's bounds
    TriangleHitReport report;
    void* context;
    bool stopped;
};

TriangleQuery LineQuery(const Vector3& start, const Vector3& end);
TriangleQuery SphereQuery(const Sphere& sphere);
TriangleQuery BoxQuery(const BBox& box);

// Tests one triangle; false once the query has stopped.
bool TestTriangle(TriangleQuery& query, const Vector3* c0, const Vector3* c1, const Vector3* c2, std::int32_t index);

// Triangles as three 16-bit vertex indices every `stride` bytes from `vertices` (a geometry's or a sector's).
struct TriangleSource {
    const Vector3* positions;
    std::int32_t numVertices;
    const std::uint16_t* vertices;
    std::int32_t stride;
    std::int32_t numTriangles;
};

inline const std::uint16_t* TriangleVertices(const TriangleSource& source, std::int32_t index) {
    return reinterpret_cast<const std::uint16_t*>(reinterpret_cast<const std::byte*>(source.vertices) +
                                                  static_cast<std::ptrdiff_t>(index) * source.stride);
}

// One triangle of the source by its index; indices outside it are passed over.
bool TestSourceTriangle(TriangleQuery& query, const TriangleSource& source, std::int32_t index);
// Every triangle in index order.
bool TestAllTriangles(TriangleQuery& query, const TriangleSource& source);
// Through the tree: along the segment [a, b] of the line (the whole line for the tests) or inside the box.
bool TestTreeTriangles(TriangleQuery& query, const TriangleSource& source, const CollisionData& data, const Vector3& a,
                       const Vector3& b);

// The engine's error for a query: a type it does not take (code 0), or a missing atomic.
void RaiseCollisionError(std::int32_t code);

} // namespace engine
