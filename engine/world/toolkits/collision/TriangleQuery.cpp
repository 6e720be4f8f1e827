/*
 * Tests one line, sphere or box against triangles and hands each hit to the query's report
 * function. A query is built for its primitive, then given `report` and `context` by the caller,
 * and only then run over a triangle source, either in index order or through a collision tree. All
 * paths end in TestTriangle, which records a stop in the query itself; the false it returns
 * unwinds the loops and tree walks above it.
 */
#include "engine/world/toolkits/collision/TriangleQuery.h"

#include "engine/core/base/EngineError.h"
#include "engine/world/toolkits/TriangleIntersect.h"

namespace engine {
namespace {

// A triangle without area has a zero cross product, which is returned as it is, so no reciprocal
// root of 0 is taken.
Vector3 UnitNormal(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
    const Vector3 n = Vector3Cross(Vector3Sub(c1, c0), Vector3Sub(c2, c0));
    const float lengthSquared = Vector3Dot(n, n);
    return lengthSquared > 0.0f ? Vector3Scale(n, InvSqrtFromTable(lengthSquared)) : n;
}

struct TreeVisit {
    TriangleQuery* query;
    const TriangleSource* source;
    const CollisionData* data;
};

bool TestLeaf(std::int32_t count, std::int32_t first, void* context) {
    auto& visit = *static_cast<TreeVisit*>(context);
    // Leaves count entries of triangleMap, not triangles; the map turns each entry into the index
    // that is tested and reported.
    for (std::int32_t i = first; i < first + count && i < visit.data->numTriangles; ++i) {
        if (!TestSourceTriangle(*visit.query, *visit.source, visit.data->triangleMap[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

TriangleQuery LineQuery(const Vector3& start, const Vector3& end) {
    TriangleQuery query{};
    query.type = IntersectionLine;
    query.start = start;
    query.delta = Vector3Sub(end, start);
    query.slopes = LineSlopesOf(query.delta);
    return query;
}

TriangleQuery SphereQuery(const Sphere& sphere) {
    TriangleQuery query{};
    query.type = IntersectionSphere;
    query.sphere = sphere;
    // A sphere without a radius gets 0 here, so its hits report distance 0 instead of dividing by
    // zero.
    query.recipRadius = sphere.radius > 0.0f ? 1.0f / sphere.radius : 0.0f;
    const Vector3 reach{sphere.radius, sphere.radius, sphere.radius};
    // The upper corner comes first in a BBox, then the lower one.
    query.box = {Vector3Add(sphere.centre, reach), Vector3Sub(sphere.centre, reach)};
    return query;
}

TriangleQuery BoxQuery(const BBox& box) {
    TriangleQuery query{};
    query.type = IntersectionBox;
    query.box = box;
    return query;
}

bool TestTriangle(TriangleQuery& query, const Vector3* c0, const Vector3* c1, const Vector3* c2, std::int32_t index) {
    if (query.stopped) {
        return false;
    }
    CollisionTriangle triangle{{}, *c0, index, {c0, c1, c2}};
    float distance = 0.0f;
    bool hit = false;
    switch (query.type) {
        case IntersectionLine:
            hit = TriangleIntersectLine(&query.start, &query.delta, c0, c1, c2, &distance) != 0;
            if (hit) {
                triangle.normal = UnitNormal(*c0, *c1, *c2);
            }
            break;
        case IntersectionSphere:
            hit = TriangleIntersectSphere(&query.sphere, c0, c1, c2, &triangle.normal, &distance) != 0;
            // Scales the signed plane distance by the radius: -0.5 with a radius of 2 becomes
            // -0.25.
            distance *= query.recipRadius;
            break;
        default:
            hit = TriangleIntersectBox(&query.box, c0, c1, c2) != 0;
            if (hit) {
                triangle.normal = UnitNormal(*c0, *c1, *c2);
            }
            break;
    }
    if (hit && !query.report(&triangle, distance, query.context)) {
        query.stopped = true;
    }
    return !query.stopped;
}

bool TestSourceTriangle(TriangleQuery& query, const TriangleSource& source, std::int32_t index) {
    // An index or vertex out of range skips that triangle only; the result still tells whether the
    // query goes on.
    if (index < 0 || index >= source.numTriangles) {
        return !query.stopped;
    }
    const std::uint16_t* v = TriangleVertices(source, index);
    if (v[0] >= source.numVertices || v[1] >= source.numVertices || v[2] >= source.numVertices) {
        return !query.stopped;
    }
    return TestTriangle(query, &source.positions[v[0]], &source.positions[v[1]], &source.positions[v[2]], index);
}

bool TestAllTriangles(TriangleQuery& query, const TriangleSource& source) {
    for (std::int32_t i = 0; i < source.numTriangles; ++i) {
        if (!TestSourceTriangle(query, source, i)) {
            return false;
        }
    }
    return true;
}

bool TestTreeTriangles(TriangleQuery& query, const TriangleSource& source, const CollisionData& data, const Vector3& a,
                       const Vector3& b) {
    TreeVisit visit{&query, &source, &data};
    if (query.type == IntersectionLine) {
        // The piece from a to b only selects leaves. Triangles are tested against the query's
        // whole line, so distances stay fractions of the full length whichever sector they come
        // from.
        return CollisionTreeForAllLineLeaves(data.tree, a, b, query.slopes, TestLeaf, &visit);
    }
    return CollisionTreeForAllBoxLeaves(data.tree, query.box, TestLeaf, &visit);
}

void RaiseCollisionError(std::int32_t code) {
    ErrorSet({static_cast<std::int32_t>(kCollisionPluginId), code});
}

} // namespace engine
