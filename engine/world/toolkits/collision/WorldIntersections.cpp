/*
 * Answers queries against a whole world at three levels: the sectors a primitive reaches, the
 * triangles in them, and the atomics tied to them. Each query checks the primitive's type, fills a
 * report structure on its own stack and passes that as the context through the sector walk down to
 * the caller's callback. The sector being visited is kept in the report, since the inner tests do
 * not receive it. A null from the callback becomes false on the way up and ends the walk, yet the
 * query still returns the world; null is returned only when an error was raised.
 */
#include "engine/world/toolkits/collision/WorldIntersections.h"

#include "engine/world/plugin/WorldTies.h"
#include "engine/world/toolkits/collision/SectorWalks.h"
#include "engine/world/toolkits/collision/TriangleQuery.h"

#include <algorithm>

namespace engine {
namespace {

// Sector polygons are whole SectorTriangle records, so the step from one set of vertex indices to
// the next is the record's size.
constexpr std::int32_t kSectorTriangleStride = sizeof(SectorTriangle);

// A point reaches the sectors a box of no size would.
BBox PointBox(const Vector3& point) {
    return {point, point};
}

// Walks the sectors the primitive reaches, by type; false for a type without a walk.
bool WalkSectors(EngineWorld* world, const Intersection& intersection, SectorVisit visit, void* context) {
    switch (intersection.type) {
        case IntersectionPoint:
            // The walk's own result is dropped: true here means that the type has a walk, not that
            // the walk ran to its end.
            WalkSectorsInBox(world->root, PointBox(intersection.t.point), visit, context);
            return true;
        case IntersectionSphere:
            WalkSectorsInSphere(world->root, world->box, intersection.t.sphere, visit, context);
            return true;
        case IntersectionBox:
            WalkSectorsInBox(world->root, intersection.t.box, visit, context);
            return true;
        case IntersectionAtomic:
            WalkAtomicSectors(intersection.t.atomic, visit, context);
            return true;
        // A line ends up here, as its walk needs slopes and a different callback; the queries
        // handle it before calling this.
        default:
            return false;
    }
}

// Raises the error itself, so callers only return null. The range check relies on the types being
// numbered without gaps from line to atomic.
bool ValidType(const Intersection& intersection) {
    if (intersection.type == IntersectionAtomic && intersection.t.atomic == nullptr) {
        RaiseCollisionError(ErrorMissingArgument);
        return false;
    }
    if (intersection.type < IntersectionLine || intersection.type > IntersectionAtomic) {
        RaiseCollisionError(0);
        return false;
    }
    return true;
}

// ---- sectors

struct SectorReport {
    Intersection* intersection;
    WorldSectorIntersectionCallback callback;
    void* data;
};

bool ReportSector(WorldSector* sector, void* context) {
    auto& report = *static_cast<SectorReport*>(context);
    // Turns the caller's convention, null to stop, into the walks' convention, false to stop.
    return report.callback(report.intersection, sector, report.data) != nullptr;
}

// ---- triangles

struct TriangleReport {
    Intersection* intersection;
    WorldTriangleIntersectionCallback callback;
    void* data;
    // Set by EnterSector together with `source`; both change with each sector, while `query`
    // serves the whole walk.
    WorldSector* sector;
    // Its context points back at the enclosing report, so the report must stay in place once that
    // pointer is set.
    TriangleQuery query;
    TriangleSource source;
};

bool ReportTriangle(CollisionTriangle* triangle, float distance, void* context) {
    auto& report = *static_cast<TriangleReport*>(context);
    return report.callback(report.intersection, report.sector, triangle, distance, report.data) != nullptr;
}

// A packed tree's run names polygons directly, without a map: count 3 and first 10 test polygons
// 10, 11 and 12.
bool TestRun(std::int32_t count, std::int32_t first, void* context) {
    auto& report = *static_cast<TriangleReport*>(context);
    for (std::int32_t i = first; i < first + count; ++i) {
        if (!TestSourceTriangle(report.query, report.source, i)) {
            return false;
        }
    }
    return true;
}

// Points `report` at the sector's polygons; false when it has none to test.
bool EnterSector(TriangleReport& report, WorldSector* sector) {
    report.sector = sector;
    // Without triangles or positions the count becomes 0, so the null pointers stored beside it
    // are never read.
    report.source = {sector->positions, sector->numVertices,
                     sector->triangles != nullptr ? sector->triangles[0].vertex : nullptr, kSectorTriangleStride,
                     sector->triangles != nullptr && sector->positions != nullptr ? sector->numTriangles : 0};
    return report.source.numTriangles > 0;
}

bool TrianglesOnLine(WorldSector* sector, const Vector3& start, const Vector3& end, void* context) {
    auto& report = *static_cast<TriangleReport*>(context);
    if (!EnterSector(report, sector)) {
        return true;
    }
    // The sector's collision data is preferred and the packed tree used only without it; a sector
    // with neither is passed over and the walk goes on.
    if (const CollisionData* data = WorldSectorGetCollisionData(sector)) {
        return TestTreeTriangles(report.query, report.source, *data, start, end);
    }
    if (sector->collisionTree != nullptr) {
        return PackedTreeForAllOnLine(sector, start, end, report.query.slopes, TestRun, &report);
    }
    return true;
}

bool TrianglesInBox(WorldSector* sector, void* context) {
    auto& report = *static_cast<TriangleReport*>(context);
    if (!EnterSector(report, sector)) {
        return true;
    }
    if (const CollisionData* data = WorldSectorGetCollisionData(sector)) {
        // The two points matter for a line only; here the query's box selects the leaves, so they
        // merely fill the parameters.
        return TestTreeTriangles(report.query, report.source, *data, report.query.start, report.query.start);
    }
    if (sector->collisionTree != nullptr) {
        return PackedTreeForAllInBox(sector, report.query.box, TestRun, &report);
    }
    return true;
}

// ---- atomics

struct AtomicReport {
    Intersection* intersection;
    WorldAtomicIntersectionCallback callback;
    void* data;
    // This query's number, compared with the one kept for each atomic.
    std::uint32_t stamp;
    Sphere sphere; // a point's, a sphere's or the intersection atomic's
    Vector3 start; // a line's
    Vector3 delta;
    // Stays 0, like `unit`, for a line whose ends coincide.
    float length;
    Vector3 unit;
    WorldSector* sector;
    // Carries a callback's stop out of the atomic loop to the sector walk.
    bool stopped;
};

// Whether the atomic's bounding sphere meets the primitive, and the distance to report.
bool AtomicHit(const AtomicReport& report, const Sphere& bounds, float& distance) {
    const float r2 = bounds.radius * bounds.radius;
    switch (report.intersection->type) {
        case IntersectionLine: {
            const Vector3 v = Vector3Sub(bounds.centre, report.start);
            const float d2 = Vector3Dot(v, v);
            const float p = Vector3Dot(v, report.unit);
            // Where the centre projects onto the line, as a fraction of its length. It is not
            // clamped: a sphere around the start can give a negative value, one just past the end
            // a value above 1.
            distance = report.length > 0.0f ? p / report.length : 0.0f;
            // A start inside the sphere is a hit whatever the direction, and the only way a line
            // of no length can hit.
            if (r2 > d2) {
                return true;
            }
            // The square of half the chord the sphere cuts from the endless line, negative when
            // the line misses. For a line from 0 to 10 on x and a sphere of radius 2 at (12, 1,
            // 0), p is 12, h is 4 - 1 = 3 and beyond is 2; as 4 >= 3 the sphere begins past the
            // end and is missed. Centred at x = 11 it is hit, with distance 1.1.
            const float h = r2 - (d2 - p * p);
            const float beyond = p - report.length;
            return !(p <= 0.0f || h < 0.0f || (beyond >= 0.0f && beyond * beyond >= h));
        }
        case IntersectionBox: {
            distance = 0.0f;
            const BBox& box = report.intersection->t.box;
            // Clamping the centre to the box gives the box's nearest point. The comparison is
            // strict, so a sphere that just touches does not count.
            const Vector3 nearest{std::max(box.inf.x, std::min(bounds.centre.x, box.sup.x)),
                                  std::max(box.inf.y, std::min(bounds.centre.y, box.sup.y)),
                                  std::max(box.inf.z, std::min(bounds.centre.z, box.sup.z))};
            const Vector3 gap = Vector3Sub(bounds.centre, nearest);
            return Vector3Dot(gap, gap) < r2;
        }
        default: {
            const Vector3 gap = Vector3Sub(bounds.centre, report.sphere.centre);
            const float reach = bounds.radius + report.sphere.radius;
            const float gap2 = Vector3Dot(gap, gap);
            // Passing this strict test also means that reach is not 0, so the division below is
            // sound.
            if (!(gap2 < reach * reach)) {
                return false;
            }
            // Runs from 0 for shared centres towards 1 for spheres about to part: radii 2 and 3
            // with centres 4 apart give about 4 / 5 = 0.8.
            distance = gap2 > 0.0f ? SqrtFromTable(gap2) / reach : 0.0f;
            return true;
        }
    }
}

Atomic* TestTiedAtomic(Atomic* atomic, void* context) {
    auto& report = *static_cast<AtomicReport*>(context);
    // An atomic tied to several sectors is met once in each. The stamp is written before the hit
    // test, so even a miss is not tested again; that loses nothing, as the test does not depend on
    // the sector.
    std::uint32_t* last = AtomicCollisionStamp(atomic);
    if (*last == report.stamp || (atomic->object.flags & AtomicCollisionTest) == 0 ||
        (report.intersection->type == IntersectionAtomic && atomic == report.intersection->t.atomic)) {
        return atomic;
    }
    *last = report.stamp;
    float distance = 0.0f;
    if (!AtomicHit(report, *AtomicGetWorldBoundingSphere(atomic), distance)) {
        return atomic;
    }
    if (report.callback(report.intersection, report.sector, atomic, distance, report.data) == nullptr) {
        report.stopped = true;
        return nullptr;
    }
    return atomic;
}

bool AtomicsOfSector(WorldSector* sector, void* context) {
    auto& report = *static_cast<AtomicReport*>(context);
    // Has to be set before the loop, as the callback is given this sector with each atomic hit.
    report.sector = sector;
    WorldSectorForAllAtomics(sector, TestTiedAtomic, &report);
    return !report.stopped;
}

// The piece of the line inside the sector is ignored, because AtomicHit measures against the whole
// line.
bool AtomicsOnLine(WorldSector* sector, const Vector3&, const Vector3&, void* context) {
    return AtomicsOfSector(sector, context);
}

} // namespace

EngineWorld* WorldForAllWorldSectorIntersections(EngineWorld* world, Intersection* intersection,
                                                 WorldSectorIntersectionCallback callback, void* data) {
    if (!ValidType(*intersection)) {
        return nullptr;
    }
    SectorReport report{intersection, callback, data};
    if (intersection->type == IntersectionLine) {
        const Line& line = intersection->t.line;
        WorldForAllSectorsOnLine(
            world, line.start, line.end, LineSlopesOf(Vector3Sub(line.end, line.start)),
            [](WorldSector* sector, const Vector3&, const Vector3&, void* context) {
                return ReportSector(sector, context);
            },
            &report);
        return world;
    }
    WalkSectors(world, *intersection, ReportSector, &report);
    return world;
}

EngineWorld* WorldForAllIntersections(EngineWorld* world, Intersection* intersection,
                                      WorldTriangleIntersectionCallback callback, void* data) {
    // A point is a valid type for the other two queries, so ValidType would let it through; it has
    // to be refused here first.
    if (intersection->type == IntersectionPoint) {
        RaiseCollisionError(0);
        return nullptr;
    }
    if (!ValidType(*intersection)) {
        return nullptr;
    }
    TriangleReport report{intersection, callback, data, nullptr, {}, {}};
    switch (intersection->type) {
        case IntersectionLine: {
            const Line& line = intersection->t.line;
            report.query = LineQuery(line.start, line.end);
            report.query.report = ReportTriangle;
            report.query.context = &report;
            WorldForAllSectorsOnLine(world, line.start, line.end, report.query.slopes, TrianglesOnLine, &report);
            return world;
        }
        case IntersectionBox:
            report.query = BoxQuery(intersection->t.box);
            break;
        case IntersectionSphere:
            report.query = SphereQuery(intersection->t.sphere);
            break;
        default:
            // An atomic is tested as its world bounding sphere, not by its own triangles.
            report.query = SphereQuery(*AtomicGetWorldBoundingSphere(intersection->t.atomic));
            break;
    }
    // Each builder returns a whole new query with these two fields cleared, so they can only be
    // set after the switch.
    report.query.report = ReportTriangle;
    report.query.context = &report;
    if (intersection->type == IntersectionAtomic) {
        WalkAtomicSectors(intersection->t.atomic, TrianglesInBox, &report);
    } else {
        // A sphere also selects its sectors by its bounding box here; the exact sphere test is
        // left to the single triangles.
        WalkSectorsInBox(world->root, report.query.box, TrianglesInBox, &report);
    }
    return world;
}

EngineWorld* WorldForAllAtomicIntersections(EngineWorld* world, Intersection* intersection,
                                            WorldAtomicIntersectionCallback callback, void* data) {
    if (!ValidType(*intersection)) {
        return nullptr;
    }
    std::uint32_t* stamp = CollisionQueryStamp();
    if (stamp == nullptr) {
        RaiseCollisionError(ErrorNotInitialised);
        return nullptr;
    }
    AtomicReport report{};
    report.intersection = intersection;
    report.callback = callback;
    report.data = data;
    // Raised before the walk, so the marks left on atomics by the previous query no longer match.
    report.stamp = ++*stamp;
    switch (intersection->type) {
        case IntersectionLine: {
            const Line& line = intersection->t.line;
            report.start = line.start;
            report.delta = Vector3Sub(line.end, line.start);
            const float lengthSquared = Vector3Dot(report.delta, report.delta);
            // For a line of no length the zeroed fields stay, and no reciprocal root of 0 is
            // taken.
            if (lengthSquared > 0.0f) {
                report.length = SqrtFromTable(lengthSquared);
                report.unit = Vector3Scale(report.delta, InvSqrtFromTable(lengthSquared));
            }
            WorldForAllSectorsOnLine(world, line.start, line.end, LineSlopesOf(report.delta), AtomicsOnLine, &report);
            return world;
        }
        case IntersectionPoint:
            // With a radius of 0, the sphere test becomes a check for the point lying inside the
            // atomic's bounding sphere.
            report.sphere = {intersection->t.point, 0.0f};
            break;
        case IntersectionSphere:
            report.sphere = intersection->t.sphere;
            break;
        case IntersectionAtomic:
            report.sphere = *AtomicGetWorldBoundingSphere(intersection->t.atomic);
            break;
        // A box needs no preparation, as AtomicHit reads it from the intersection itself.
        default:
            break;
    }
    WalkSectors(world, *intersection, AtomicsOfSector, &report);
    return world;
}

} // namespace engine
