/*
 * Checks which triangles of a geometry, or of an atomic placed by its frame, a line, sphere or box
 * meets, and what distance is reported for each. A test builds a small mesh, wraps a primitive and
 * passes it to an intersection call, which hands triangles to Collect; that appends them to the
 * Hits given as callback data. Geometry tests mostly go through Query, which starts with a fresh
 * Hits, while atomic tests make the call themselves and have to clear a Hits they reuse. Kinds of
 * primitive that a call refuses are expected to give null.
 */
#include "engine/world/toolkits/collision/Intersection.h"
#include "tests/engine/world/toolkits/support/ModelToolkitsTest.h"
#include "tests/engine/world/toolkits/support/TestShapes.h"

#include <random>
#include <set>

namespace enginetest {
namespace {

using engine::Geometry;
using engine::Intersection;
using engine::Vector3;

struct Hit {
    std::int32_t index;
    float distance;
    Vector3 normal;
};

struct Hits {
    std::vector<Hit> all;
    // Compared with the list's size after a push, which is at least 1, so the default of -1 never
    // matches and the query runs to its end.
    std::int32_t stopAfter = -1;
};

// Copies what the tests need out of the triangle, then returns null to stop the query once
// stopAfter hits are stored, or the triangle to carry on.
engine::CollisionTriangle* Collect(Intersection*, engine::CollisionTriangle* triangle, float distance, void* data) {
    auto& hits = *static_cast<Hits*>(data);
    hits.all.push_back({triangle->index, distance, triangle->normal});
    return static_cast<std::int32_t>(hits.all.size()) == hits.stopAfter ? nullptr : triangle;
}

Intersection LineFrom(const Vector3& start, const Vector3& end) {
    Intersection line{};
    line.type = engine::IntersectionLine;
    line.t.line = {start, end};
    return line;
}

Intersection SphereAt(const Vector3& centre, float radius) {
    Intersection sphere{};
    sphere.type = engine::IntersectionSphere;
    sphere.t.sphere = {centre, radius};
    return sphere;
}

class GeometryIntersectionsTest : public ModelToolkitsTest {
protected:
    // One triangle facing +y at height 0 over x and z from 0 to 4.
    static Geometry* MakeFloor() {
        Geometry* floor = engine::GeometryCreate(3, 1, engine::GeometryPositions);
        floor->morphTargets[0].positions[0] = {0.0f, 0.0f, 0.0f};
        floor->morphTargets[0].positions[1] = {0.0f, 0.0f, 4.0f};
        floor->morphTargets[0].positions[2] = {4.0f, 0.0f, 0.0f};
        // The winding decides the facing: (v1 - v0) x (v2 - v0) = (0, 0, 4) x (4, 0, 0) = (0, 16,
        // 0), which is +y. The floor is half a square, so a point is over it only while x + z is
        // at most 4, as (1, 1) is.
        engine::TriangleSetVertexIndices(floor, &floor->triangles[0], 0, 1, 2);
        // The sphere is derived from the positions, so this has to come after they are written.
        engine::MorphTargetCalcBoundingSphere(&floor->morphTargets[0], &floor->morphTargets[0].sphere);
        return floor;
    }

    // Takes the primitive by value, so a caller can run the same one twice and each call starts
    // from an unchanged copy. The geometry must come back even when Collect stops the query early;
    // a refused primitive returns null and so cannot be tested through here.
    static Hits Query(Geometry* geometry, Intersection intersection, std::int32_t stopAfter = -1) {
        Hits hits;
        hits.stopAfter = stopAfter;
        EXPECT_EQ(engine::GeometryForAllIntersections(geometry, &intersection, Collect, &hits), geometry);
        return hits;
    }
};

TEST_F(GeometryIntersectionsTest, ALineHitsOnlyTheFrontAndMeasuresAlongItself) {
    Geometry* floor = MakeFloor();
    // The line drops 4 units, from 3 to -1, and meets the floor after 3 of them: the distance is
    // the fraction 3 / 4 of the line, not a length.
    const Hits down = Query(floor, LineFrom({1.0f, 3.0f, 1.0f}, {1.0f, -1.0f, 1.0f}));
    ASSERT_EQ(down.all.size(), 1u);
    EXPECT_FLOAT_EQ(down.all[0].distance, 0.75f);
    EXPECT_NEAR(down.all[0].normal.y, 1.0f, 1e-3f);
    // The same segment run upwards meets the back of the triangle, which gives no hit.
    EXPECT_TRUE(Query(floor, LineFrom({1.0f, -1.0f, 1.0f}, {1.0f, 3.0f, 1.0f})).all.empty());
    // Flipping the triangle turns the reversed line into a hit at 1 - t.
    engine::TriangleSetVertexIndices(floor, &floor->triangles[0], 0, 2, 1);
    const Hits up = Query(floor, LineFrom({1.0f, -1.0f, 1.0f}, {1.0f, 3.0f, 1.0f}));
    ASSERT_EQ(up.all.size(), 1u);
    EXPECT_FLOAT_EQ(up.all[0].distance, 0.25f);
    engine::GeometryDestroy(floor);
}

TEST_F(GeometryIntersectionsTest, ALineEndingOnOrJustShortOfTheTriangleStillHitsIt) {
    Geometry* floor = MakeFloor();
    const Hits on = Query(floor, LineFrom({1.0f, 2.0f, 1.0f}, {1.0f, 0.0f, 1.0f}));
    ASSERT_EQ(on.all.size(), 1u);
    EXPECT_FLOAT_EQ(on.all[0].distance, 1.0f);
    // The line stops 0.000015 above the floor, so the crossing lies at 2 / (2 - 0.000015), about
    // 1.0000075: past the end, but within the small tolerance.
    const Hits shy = Query(floor, LineFrom({1.0f, 2.0f, 1.0f}, {1.0f, 0.000015f, 1.0f}));
    ASSERT_EQ(shy.all.size(), 1u);
    EXPECT_GT(shy.all[0].distance, 1.0f);
    EXPECT_LE(shy.all[0].distance, 1.00001f);
    // Here the crossing would be at 2 / 1.99, about 1.005, well beyond the tolerance.
    EXPECT_TRUE(Query(floor, LineFrom({1.0f, 2.0f, 1.0f}, {1.0f, 0.01f, 1.0f})).all.empty());
    engine::GeometryDestroy(floor);
}

TEST_F(GeometryIntersectionsTest, SpheresReportTheirCentresDistanceOverTheRadius) {
    Geometry* floor = MakeFloor();
    const Hits touching = Query(floor, SphereAt({1.0f, 0.0f, 1.0f}, 0.5f));
    ASSERT_EQ(touching.all.size(), 1u);
    EXPECT_FLOAT_EQ(touching.all[0].distance, 0.0f);
    // Height 0.5 over radius 0.5 gives 1, where the sphere just touches and still counts. At
    // height 0.6 the ratio is 1.2 and there is no hit.
    const Hits above = Query(floor, SphereAt({1.0f, 0.5f, 1.0f}, 0.5f));
    ASSERT_EQ(above.all.size(), 1u);
    EXPECT_NEAR(above.all[0].distance, 1.0f, 1e-3f);
    EXPECT_TRUE(Query(floor, SphereAt({1.0f, 0.6f, 1.0f}, 0.5f)).all.empty());
    engine::GeometryDestroy(floor);
}

TEST_F(GeometryIntersectionsTest, AStoppedQueryCallsOnceAndPointsAreRefused) {
    Geometry* grid = MakeGridGeometry(4, 1.0f);
    Intersection box{};
    box.type = engine::IntersectionBox;
    // The corner with the larger coordinates comes first. The box takes in the whole grid: 4 x 4
    // cells of two triangles are the 32 hits.
    box.t.box = {{10.0f, 1.0f, 10.0f}, {-1.0f, -1.0f, -1.0f}};
    EXPECT_EQ(Query(grid, box).all.size(), 32u);
    EXPECT_EQ(Query(grid, box, 1).all.size(), 1u);

    Intersection point{};
    point.type = engine::IntersectionPoint;
    Hits hits;
    EXPECT_EQ(engine::GeometryForAllIntersections(grid, &point, Collect, &hits), nullptr);
    // The struct starts zeroed and the expected code is 0, so it is the plugin id that shows the
    // refusal was recorded.
    engine::EngineError error{};
    engine::ErrorGet(error);
    EXPECT_EQ(error.pluginId, static_cast<std::int32_t>(engine::kCollisionPluginId));
    EXPECT_EQ(error.code, 0);
    Intersection noAtomic{};
    noAtomic.type = engine::IntersectionAtomic;
    EXPECT_EQ(engine::GeometryForAllIntersections(grid, &noAtomic, Collect, &hits), nullptr);
    EXPECT_EQ(PendingError(), engine::ErrorMissingArgument);
    engine::GeometryDestroy(grid);
}

// The tree must find exactly what testing every triangle finds, for every kind of primitive.
TEST_F(GeometryIntersectionsTest, TheTreeFindsWhatEveryTriangleWouldFind) {
    Geometry* plain = MakeGridGeometry(20, 1.0f);
    Geometry* treed = MakeGridGeometry(20, 1.0f);
    ASSERT_EQ(engine::GeometryBuildCollisionData(treed), treed);
    // A fixed seed makes the generator give the same numbers on each run, so a failing query
    // number can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-2.0f, 22.0f);
    std::uniform_real_distribution<float> height(-3.0f, 3.0f);
    std::uniform_real_distribution<float> size(0.1f, 3.0f);
    const auto indices = [](const Hits& hits) {
        // A tree may report triangles in another order, so the order is dropped, but a multiset
        // still shows a triangle reported twice.
        std::multiset<std::int32_t> set;
        for (const Hit& hit : hits.all) {
            set.insert(hit.index);
        }
        return set;
    };
    std::size_t found = 0;
    for (std::int32_t i = 0; i < 300; ++i) {
        Intersection intersection{};
        // Braced initialisers are evaluated left to right, so the three draws have a fixed order,
        // which function arguments would not have.
        const Vector3 a{across(random), height(random), across(random)};
        switch (i % 3) {
            case 0:
                intersection = LineFrom(a, {across(random), height(random), across(random)});
                break;
            case 1:
                intersection = SphereAt(a, size(random));
                break;
            default: {
                intersection.type = engine::IntersectionBox;
                const float s = size(random);
                intersection.t.box = {{a.x + s, a.y + s, a.z + s}, {a.x - s, a.y - s, a.z - s}};
                break;
            }
        }
        const Hits every = Query(plain, intersection);
        EXPECT_EQ(indices(Query(treed, intersection)), indices(every)) << "query " << i;
        found += every.all.size();
    }
    // Guards against an empty comparison: two queries that both find nothing agree as well, so the
    // 300 queries must average more than one hit.
    EXPECT_GT(found, 300u);
    engine::GeometryDestroy(treed);
    engine::GeometryDestroy(plain);
}

class AtomicIntersectionsTest : public GeometryIntersectionsTest {};

TEST_F(AtomicIntersectionsTest, AScaledAtomicTestsTheSphereInItsOwnSpace) {
    engine::Clump* clump = MakeClump({0.0f, 0.0f, 0.0f});
    engine::Atomic* atomic = FirstAtomic(clump);
    Geometry* floor = MakeFloor();
    engine::AtomicSetGeometry(atomic, floor, 0);
    // The atomic goes on using the geometry after this, so only the test's own hold on it is given
    // up here.
    engine::GeometryDestroy(floor);
    const Vector3 twice{2.0f, 2.0f, 2.0f};
    engine::FrameScale(AtomicGetFrame(atomic), &twice, engine::MatrixCombineReplace);
    // World radius 4 at height 2 is local radius 2 at height 1: half a radius above the plane.
    Intersection sphere = SphereAt({2.0f, 2.0f, 2.0f}, 4.0f);
    Hits hits;
    EXPECT_EQ(engine::AtomicForAllIntersections(atomic, &sphere, Collect, &hits), atomic);
    ASSERT_EQ(hits.all.size(), 1u);
    EXPECT_NEAR(hits.all[0].distance, 0.5f, 1e-3f);
    // Line distances do not change with the transformation.
    Intersection line = LineFrom({2.0f, 6.0f, 2.0f}, {2.0f, -2.0f, 2.0f});
    // Collect only appends, so the sphere's hit has to go before the next count. At half scale the
    // line runs from height 3 to -1, which again gives 3 / 4.
    hits.all.clear();
    engine::AtomicForAllIntersections(atomic, &line, Collect, &hits);
    ASSERT_EQ(hits.all.size(), 1u);
    EXPECT_FLOAT_EQ(hits.all[0].distance, 0.75f);

    Intersection box{};
    box.type = engine::IntersectionBox;
    // Boxes are refused for atomics with a null result, but unlike a point on a geometry this
    // leaves no error pending.
    EXPECT_EQ(engine::AtomicForAllIntersections(atomic, &box, Collect, &hits), nullptr);
    EXPECT_EQ(PendingError(), 0);
    // An atomic without a geometry has nothing to hit.
    engine::AtomicSetGeometry(atomic, nullptr, 0);
    hits.all.clear();
    EXPECT_EQ(engine::AtomicForAllIntersections(atomic, &line, Collect, &hits), atomic);
    EXPECT_TRUE(hits.all.empty());
    engine::ClumpDestroy(clump);
}

TEST_F(AtomicIntersectionsTest, AMorphingAtomicIsHitWhereItsBlendIs) {
    engine::Clump* clump = MakeClump({0.0f, 0.0f, 0.0f});
    engine::Atomic* atomic = FirstAtomic(clump);
    Geometry* floor = MakeFloor();
    engine::GeometryAddMorphTarget(floor);
    for (std::int32_t v = 0; v < 3; ++v) {
        floor->morphTargets[1].positions[v] = floor->morphTargets[0].positions[v];
        // Only the height differs between the two targets, so any blend of them is a level floor
        // somewhere from 0 to 2.
        floor->morphTargets[1].positions[v].y = 2.0f;
    }
    engine::AtomicSetGeometry(atomic, floor, 0);
    engine::GeometryDestroy(floor);
    atomic->interpolation.startMorphTarget = 0;
    atomic->interpolation.endMorphTarget = 1;
    // With a recipTime of 1 the position is itself the blend: 0 + 0.5 * (2 - 0) puts the floor at
    // height 1.
    atomic->interpolation.position = 0.5f;
    atomic->interpolation.recipTime = 1.0f;
    // Halfway the floor lies at height 1: a short line through 1 hits, lines through 0 or 2 alone do not.
    const struct {
        float from;
        float to;
        bool hit;
    } cases[] = {{1.5f, 0.5f, true}, {0.5f, -0.5f, false}, {2.5f, 1.5f, false}};
    for (const auto& c : cases) {
        Intersection line = LineFrom({1.0f, c.from, 1.0f}, {1.0f, c.to, 1.0f});
        Hits hits;
        engine::AtomicForAllIntersections(atomic, &line, Collect, &hits);
        EXPECT_EQ(!hits.all.empty(), c.hit) << c.from;
    }
    engine::ClumpDestroy(clump);
}

} // namespace
} // namespace enginetest
