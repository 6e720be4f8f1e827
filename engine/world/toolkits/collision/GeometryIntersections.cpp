/*
 * Reports the triangles of a geometry or an atomic that an intersection shape touches. Each entry
 * point turns the shape into a TriangleQuery, attaches the caller's callback through Report, and
 * runs it over the triangles. The geometry version uses the shape as given, while the atomic
 * version first brings it into the geometry's space. TestGeometry handles unblended triangles,
 * with the collision tree if there is one, and TestBlend handles an atomic between morph targets.
 * Both entry points return their object even when nothing is hit, and null only for a bad
 * argument.
 */
#include "engine/world/toolkits/collision/TriangleQuery.h"

namespace engine {
namespace {

// The step from one triangle's vertex indices to the next, as these sit inside larger records.
constexpr std::int32_t kTriangleStride = sizeof(GeometryTriangle);

// Lives on the entry point's stack, so the query's context is valid only during that call.
struct GeometryReport {
    Intersection* intersection;
    CollisionTriangleCallback callback;
    void* data;
};

// Adapts the caller's callback to the query: a null return becomes false, the signal to stop.
bool Report(CollisionTriangle* triangle, float distance, void* context) {
    auto& report = *static_cast<GeometryReport*>(context);
    return report.callback(report.intersection, triangle, distance, report.data) != nullptr;
}

// A geometry without a triangle array becomes a source of 0 triangles, so the null pointer is not
// followed.
TriangleSource SourceOf(const Geometry& geometry, const Vector3* positions) {
    return {positions, geometry.numVertices, geometry.triangles != nullptr ? geometry.triangles[0].vertex : nullptr,
            kTriangleStride, geometry.triangles != nullptr ? geometry.numTriangles : 0};
}

// The first morph target's triangles, through the tree when the geometry has one.
void TestGeometry(TriangleQuery& query, const Geometry& geometry) {
    if (geometry.numMorphTargets < 1 || geometry.morphTargets[0].positions == nullptr) {
        return;
    }
    const TriangleSource source = SourceOf(geometry, geometry.morphTargets[0].positions);
    // The tree test takes the line's two ends, so the end is rebuilt from start and delta.
    if (const CollisionData* data = GeometryGetCollisionData(&geometry)) {
        TestTreeTriangles(query, source, *data, query.start, Vector3Add(query.start, query.delta));
    } else {
        TestAllTriangles(query, source);
    }
}

// A morphing atomic's triangles at its blend, in index order, each interpolated into three positions of its own.
void TestBlend(TriangleQuery& query, const Geometry& geometry, const Vector3* from, const Vector3* to, float blend) {
    // The tree is not used here: its split bounds are fixed, while blended corners move away from
    // them.
    const TriangleSource source = SourceOf(geometry, from);
    for (std::int32_t i = 0; i < source.numTriangles; ++i) {
        const std::uint16_t* v = TriangleVertices(source, i);
        Vector3 corners[3];
        bool inside = true;
        for (std::int32_t k = 0; k < 3; ++k) {
            // Once a corner is out of range `inside` stays false, so neither position array is
            // read for it or for later corners, and the triangle is skipped.
            inside = inside && v[k] < source.numVertices;
            if (inside) {
                corners[k] = Vector3Add(from[v[k]], Vector3Scale(Vector3Sub(to[v[k]], from[v[k]]), blend));
            }
        }
        // The corners last for one pass of the loop, so pointers to them must not be kept beyond
        // it.
        if (inside && !TestTriangle(query, &corners[0], &corners[1], &corners[2], i)) {
            return;
        }
    }
}

} // namespace

// The shape is compared with the vertex positions directly, with no frame applied.
Geometry* GeometryForAllIntersections(Geometry* geometry, Intersection* intersection,
                                      CollisionTriangleCallback callback, void* data) {
    TriangleQuery query{};
    switch (intersection->type) {
        case IntersectionLine:
            query = LineQuery(intersection->t.line.start, intersection->t.line.end);
            break;
        case IntersectionSphere:
            query = SphereQuery(intersection->t.sphere);
            break;
        case IntersectionBox:
            query = BoxQuery(intersection->t.box);
            break;
        case IntersectionAtomic:
            if (intersection->t.atomic == nullptr) {
                RaiseCollisionError(ErrorMissingArgument);
                return nullptr;
            }
            // The atomic stands in as its world bounding sphere; its own triangles are not tested.
            query = SphereQuery(*AtomicGetWorldBoundingSphere(intersection->t.atomic));
            break;
        default:
            RaiseCollisionError(0);
            return nullptr;
    }
    if (geometry == nullptr) {
        RaiseCollisionError(ErrorMissingArgument);
        return nullptr;
    }
    GeometryReport report{intersection, callback, data};
    query.report = Report;
    query.context = &report;
    TestGeometry(query, *geometry);
    return geometry;
}

Atomic* AtomicForAllIntersections(Atomic* atomic, Intersection* intersection, CollisionTriangleCallback callback,
                                  void* data) {
    // Boxes are refused here: turned into the space of a rotated geometry, a box would no longer
    // line up with the axes.
    if (intersection->type != IntersectionLine && intersection->type != IntersectionSphere &&
        intersection->type != IntersectionAtomic) {
        RaiseCollisionError(0);
        return nullptr;
    }
    if (intersection->type == IntersectionAtomic && intersection->t.atomic == nullptr) {
        RaiseCollisionError(ErrorMissingArgument);
        return nullptr;
    }
    // An atomic without a geometry (a level of detail may leave it so) has no triangles to hit.
    const Geometry* geometry = atomic->geometry;
    if (geometry == nullptr || geometry->numMorphTargets < 1) {
        return atomic;
    }
    Matrix inverse = kMatrixIdentity;
    // An atomic without a frame keeps the identity, so its geometry's space is taken as the
    // world's.
    if (EngineFrame* frame = AtomicGetFrame(atomic)) {
        MatrixInvert(&inverse, FrameGetWorldMatrix(frame));
    }
    TriangleQuery query{};
    if (intersection->type == IntersectionLine) {
        // The ends are transformed in a copy, which leaves the caller's intersection as it was for
        // the callback.
        Vector3 ends[2] = {intersection->t.line.start, intersection->t.line.end};
        Vector3TransformPoints(ends, ends, 2, &inverse);
        query = LineQuery(ends[0], ends[1]);
    } else {
        Sphere sphere = intersection->type == IntersectionSphere
                            ? intersection->t.sphere
                            : *AtomicGetWorldBoundingSphere(intersection->t.atomic);
        Vector3TransformPoints(&sphere.centre, &sphere.centre, 1, &inverse);
        // The radius scales by the length of one matrix axis, which is exact when the frame scales
        // all axes alike. A frame that doubles sizes has an inverse axis of length 0.5, so a
        // radius of 4 becomes 2.
        sphere.radius *= Vector3Length(inverse.at);
        query = SphereQuery(sphere);
    }
    GeometryReport report{intersection, callback, data};
    query.report = Report;
    query.context = &report;
    if (geometry->numMorphTargets == 1) {
        TestGeometry(query, *geometry);
        return atomic;
    }
    const AtomicInterpolation& blend = atomic->interpolation;
    const std::int32_t start = blend.startMorphTarget;
    const std::int32_t end = blend.endMorphTarget;
    const std::int32_t count = geometry->numMorphTargets;
    // If either target index is out of range, the first target is used unblended.
    const bool outside = start < 0 || end < 0 || start >= count || end >= count;
    const Vector3* from = geometry->morphTargets[outside ? 0 : start].positions;
    const Vector3* to = outside || start == end ? from : geometry->morphTargets[end].positions;
    if (from != nullptr && to != nullptr) {
        // Position times the reciprocal of the duration is the blend fraction: 0.5 with a
        // reciprocal of 1 is halfway. With a single target it is fixed at 0, so the
        // interpolation's timing values play no part.
        TestBlend(query, *geometry, from, to, to == from ? 0.0f : blend.position * blend.recipTime);
    }
    return atomic;
}

} // namespace engine
