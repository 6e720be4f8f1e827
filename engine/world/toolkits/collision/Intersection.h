#pragma once

#include "engine/core/math/BBox.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/collision/Collision.h"

#include <cstdint>

namespace engine {

enum IntersectionType : std::int32_t {
    IntersectionLine = 1,
    IntersectionPoint = 2,
    IntersectionSphere = 3,
    IntersectionBox = 4,
    IntersectionAtomic = 5,
};

struct Line {
    Vector3 start;
    Vector3 end;
};

// The test primitive of a query, as the caller gives it.
struct Intersection {
    union {
        Line line;
        Vector3 point;
        Sphere sphere;
        BBox box;
        Atomic* atomic;
    } t;
    std::int32_t type;
};

// One triangle a query hit, valid during its callback only.
struct CollisionTriangle {
    Vector3 normal; // unit normal of (c1 - c0) x (c2 - c0)
    Vector3 point;  // c0
    std::int32_t index;
    const Vector3* vertices[3];
};

// The hit's distance: a line's fraction from start (0) to end (1); a sphere's (or an atomic's bounding sphere's)
// signed centre distance from the triangle's plane over its radius; 0 for a box. Null stops the query.
using CollisionTriangleCallback = CollisionTriangle* (*)(Intersection* intersection, CollisionTriangle* triangle,
                                                         float distance, void* data);

// Every triangle of the geometry's first morph target the primitive touches, in the geometry's space: line,
// sphere, box or atomic (its world bounding sphere). The geometry, also when a callback stopped the query; null for
// another type (error 0) or an atomic intersection without an atomic.
Geometry* GeometryForAllIntersections(Geometry* geometry, Intersection* intersection,
                                      CollisionTriangleCallback callback, void* data);
// The same for the atomic's geometry with the primitive in world space (line, sphere or atomic); the triangles are
// reported in the atomic's space, a morphing atomic's at its current blend.
Atomic* AtomicForAllIntersections(Atomic* atomic, Intersection* intersection, CollisionTriangleCallback callback,
                                  void* data);

// For each axis, the other two components of a line's direction over its own (0 and 0 where it is 0): a line cut at
// a plane of that axis.
struct LineSlopes {
    float perAxis[3][2];
};
LineSlopes LineSlopesOf(const Vector3& delta);
// The point where the line through `from` meets the plane of `axis` (a byte offset) at `value`.
Vector3 LineClip(const Vector3& from, const LineSlopes& slopes, std::int32_t axis, float value);

// A tree's leaves: (triangle count, first map entry, context); false ends the walk.
using CollisionLeafCallback = bool (*)(std::int32_t count, std::int32_t first, void* context);
// Leaves along the segment, from its start; false when a callback ended the walk.
bool CollisionTreeForAllLineLeaves(const CollisionTree* tree, const Vector3& start, const Vector3& end,
                                   const LineSlopes& slopes, CollisionLeafCallback callback, void* context);
// Leaves whose range meets the box, depth first, left before right.
bool CollisionTreeForAllBoxLeaves(const CollisionTree* tree, const BBox& box, CollisionLeafCallback callback,
                                  void* context);

} // namespace engine
