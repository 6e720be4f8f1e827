/*
 * Checks how a world's sector tree is walked to find the sectors, atomics and triangles that a
 * primitive meets, and how picking by line or by camera pixel builds on that. The fixture splits
 * space into three sectors; tests add atomics or triangle grids to them and run a query whose
 * callback appends each find to a vector passed as data. Results depend on the order in which
 * sectors are visited, so several tests compare whole sequences or the sector of the first hit.
 * Triangles are found only in sectors that have a collision tree, either built by the engine or
 * packed into bytes by hand.
 */
#include "engine/world/toolkits/collision/WorldIntersections.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/SectorTree.h"
#include "tests/engine/world/support/WorldWalks.h"
#include "tests/engine/world/toolkits/support/ModelToolkitsTest.h"
#include "tests/engine/world/toolkits/support/TestShapes.h"

namespace enginetest {
namespace {

using engine::Atomic;
using engine::Clump;
using engine::EngineWorld;
using engine::Intersection;
using engine::Vector3;
using engine::WorldSector;

Intersection LineFrom(const Vector3& start, const Vector3& end) {
    Intersection line{};
    line.type = engine::IntersectionLine;
    line.t.line = {start, end};
    return line;
}

// The sector is the one the walk was in when it reported the atomic, which matters for atomics
// that reach into several.
struct AtomicHit {
    Atomic* atomic;
    WorldSector* sector;
    float distance;
};

// Returns the atomic, never null, so the query is not cut short and the vector holds all that it
// reports.
Atomic* CollectAtomic(Intersection*, WorldSector* sector, Atomic* atomic, float distance, void* data) {
    static_cast<std::vector<AtomicHit>*>(data)->push_back({atomic, sector, distance});
    return atomic;
}

WorldSector* CollectSector(Intersection*, WorldSector* sector, void* data) {
    static_cast<std::vector<WorldSector*>*>(data)->push_back(sector);
    return sector;
}

struct TriangleHit {
    WorldSector* sector;
    std::int32_t index;
    float distance;
};

// The index is the triangle's number within its sector, so a hit is identified only by sector and
// index together.
engine::CollisionTriangle* CollectTriangle(Intersection*, WorldSector* sector, engine::CollisionTriangle* triangle,
                                           float distance, void* data) {
    static_cast<std::vector<TriangleHit>*>(data)->push_back({sector, triangle->index, distance});
    return triangle;
}

// Three sectors over all of space, split on x at 0 and 10 (left to right: first, second, third).
class WorldIntersectionsTest : public ModelToolkitsTest {
protected:
    void SetUp() override {
        ModelToolkitsTest::SetUp();
        world = engine::WorldCreate(&kEverywhere);
        // A new world's root is a single world sector, which is kept as the leftmost leaf before
        // the root is replaced below.
        first = static_cast<WorldSector*>(world->root);
        second = engine::WorldSectorCreate(&kEverywhere);
        third = engine::WorldSectorCreate(&kEverywhere);
        // Built from the bottom up, since a split takes its children as arguments. The last two
        // values are how far the left and right sides reach; equal to the split, they leave no
        // overlap.
        upper = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 10.0f, second, third, 10.0f, 10.0f);
        world->root = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 0.0f, first, upper, 0.0f, 0.0f);
    }

    void TearDown() override {
        // Clumps leave the world before they are destroyed, and the world goes last, as removal
        // still needs it.
        for (Clump* clump : clumps) {
            engine::WorldRemoveClump(world, clump);
            engine::ClumpDestroy(clump);
        }
        engine::WorldDestroy(world);
    }

    Atomic* AddAtomic(const Vector3& position, float radius = 1.0f) {
        Clump* clump = MakeClump(position, radius);
        clumps.push_back(clump);
        engine::WorldAddClump(world, clump);
        // Brings the new frame up to date, so that a query made straight afterwards finds the
        // atomic at its position.
        engine::FrameSyncDirty();
        return FirstAtomic(clump);
    }

    // The primitive is copied because the engine takes a pointer to a non-const one. The world
    // must be returned, so this helper suits only kinds of primitive that are accepted.
    std::vector<AtomicHit> Atomics(Intersection intersection) {
        std::vector<AtomicHit> hits;
        EXPECT_EQ(engine::WorldForAllAtomicIntersections(world, &intersection, CollectAtomic, &hits), world);
        return hits;
    }

    std::vector<WorldSector*> Sectors(Intersection intersection) {
        std::vector<WorldSector*> sectors;
        EXPECT_EQ(engine::WorldForAllWorldSectorIntersections(world, &intersection, CollectSector, &sectors), world);
        return sectors;
    }

    EngineWorld* world = nullptr;
    WorldSector* first = nullptr;
    WorldSector* second = nullptr;
    WorldSector* third = nullptr;
    engine::PlaneSector* upper = nullptr;
    std::vector<Clump*> clumps;
};

TEST_F(WorldIntersectionsTest, SectorsAreMetFrontToBackAlongALine) {
    // The walk goes by the line's direction, not by left and right: from x = -5 to 15 the splits
    // at 0 and 10 are crossed in that order, and the reversed line below gives the reversed list.
    EXPECT_EQ(Sectors(LineFrom({-5.0f, 0.0f, 0.0f}, {15.0f, 1.0f, 0.0f})),
              (std::vector<WorldSector*>{first, second, third}));
    EXPECT_EQ(Sectors(LineFrom({15.0f, 0.0f, 0.0f}, {-5.0f, 1.0f, 0.0f})),
              (std::vector<WorldSector*>{third, second, first}));
    EXPECT_EQ(Sectors(LineFrom({2.0f, 0.0f, 0.0f}, {3.0f, 9.0f, 0.0f})), (std::vector<WorldSector*>{second}));
}

TEST_F(WorldIntersectionsTest, APointReachesBothSidesOnlyWhereTheyOverlap) {
    // Let the lower split's sides overlap from -2 to 2.
    auto* root = static_cast<engine::PlaneSector*>(world->root);
    // The left side now reaches up to x = 2 and the right side starts at -2, so x = 1 lies in
    // both.
    root->leftExtent = 2.0f;
    root->rightExtent = -2.0f;
    Intersection point{};
    point.type = engine::IntersectionPoint;
    point.t.point = {1.0f, 0.0f, 0.0f};
    EXPECT_EQ(Sectors(point), (std::vector<WorldSector*>{first, second}));
    // A point exactly on the left side's extent no longer belongs to that side.
    point.t.point = {2.0f, 0.0f, 0.0f};
    EXPECT_EQ(Sectors(point), (std::vector<WorldSector*>{second}));
    point.t.point = {-3.0f, 0.0f, 0.0f};
    EXPECT_EQ(Sectors(point), (std::vector<WorldSector*>{first}));
    Intersection sphere{};
    sphere.type = engine::IntersectionSphere;
    // Spanning 10.5 to 12.5, the sphere stays right of the split at 10; with radius 2 it starts at
    // 9.5 and reaches the second sector too.
    sphere.t.sphere = {{11.5f, 0.0f, 0.0f}, 1.0f};
    EXPECT_EQ(Sectors(sphere), (std::vector<WorldSector*>{third}));
    sphere.t.sphere.radius = 2.0f;
    EXPECT_EQ(Sectors(sphere), (std::vector<WorldSector*>{second, third}));
    Intersection other{};
    other.type = 9;
    std::vector<WorldSector*> none;
    // An unknown type gives null without raising an error or calling back.
    EXPECT_EQ(engine::WorldForAllWorldSectorIntersections(world, &other, CollectSector, &none), nullptr);
    EXPECT_EQ(PendingError(), 0);
}

TEST_F(WorldIntersectionsTest, AnAtomicAcrossThreeSectorsIsReportedOnceWhereItIsFirstMet) {
    // Radius 8 around x = 5 reaches from about -3 to 13, so the atomic belongs to all three
    // sectors.
    Atomic* wide = AddAtomic({5.0f, 0.0f, 0.0f}, 8.0f);
    const std::vector<AtomicHit> hits = Atomics(LineFrom({-20.0f, 0.0f, 0.5f}, {20.0f, 0.0f, 0.5f}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].atomic, wide);
    EXPECT_EQ(hits[0].sector, first);
    // The distance is where the centre projects onto the line, not where the sphere is entered: x
    // = 5 is 25 units along a line of 40.
    EXPECT_NEAR(hits[0].distance, 25.0f / 40.0f, 1e-3f);
    // A second query tests it again.
    EXPECT_EQ(Atomics(LineFrom({20.0f, 0.0f, 0.5f}, {-20.0f, 0.0f, 0.5f})).size(), 1u);
    // Without this flag the atomic is passed over, although the line still runs through its
    // sphere.
    wide->object.flags &= static_cast<std::uint8_t>(~engine::AtomicCollisionTest);
    EXPECT_TRUE(Atomics(LineFrom({-20.0f, 0.0f, 0.5f}, {20.0f, 0.0f, 0.5f})).empty());
}

TEST_F(WorldIntersectionsTest, LinesMeetSpheresAsTheirEndsAndStartsSay) {
    AddAtomic({5.0f, 0.0f, 0.0f}, 1.0f); // its sphere's radius is 1.001
    // Starting inside, with the centre behind the start.
    std::vector<AtomicHit> hits = Atomics(LineFrom({5.5f, 0.0f, 0.0f}, {9.5f, 0.0f, 0.0f}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_LT(hits[0].distance, 0.0f);
    // Ending just before the sphere, and reaching into it past the centre's projection.
    EXPECT_TRUE(Atomics(LineFrom({1.0f, 0.0f, 0.0f}, {3.9f, 0.0f, 0.0f})).empty());
    hits = Atomics(LineFrom({1.0f, 0.0f, 0.0f}, {4.5f, 0.0f, 0.0f}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_GT(hits[0].distance, 1.0f);
    // Passing beside it, and pointing away from it.
    EXPECT_TRUE(Atomics(LineFrom({1.0f, 1.1f, 0.0f}, {9.0f, 1.1f, 0.0f})).empty());
    EXPECT_TRUE(Atomics(LineFrom({3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})).empty());
}

TEST_F(WorldIntersectionsTest, PointsSpheresBoxesAndAtomicsFindTheAtomicsTheyTouch) {
    Atomic* a = AddAtomic({5.0f, 0.0f, 0.0f}, 1.0f);
    Atomic* b = AddAtomic({6.8f, 0.0f, 0.0f}, 1.0f);
    Intersection point{};
    point.type = engine::IntersectionPoint;
    // The point is 0.5 from the first centre, which over the radius gives about 0.5, and 1.3 from
    // the second, which is outside.
    point.t.point = {5.5f, 0.0f, 0.0f};
    std::vector<AtomicHit> hits = Atomics(point);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].atomic, a);
    EXPECT_NEAR(hits[0].distance, 0.5f, 1e-2f);

    Intersection box{};
    box.type = engine::IntersectionBox;
    // The first sphere ends near 6.0 and the second begins near 5.8, so a box from 5.8 to 6.7
    // touches both.
    box.t.box = {{6.7f, 0.5f, 0.5f}, {5.8f, -0.5f, -0.5f}};
    hits = Atomics(box);
    ASSERT_EQ(hits.size(), 2u);

    // An atomic intersection finds its neighbour, never itself.
    Intersection own{};
    own.type = engine::IntersectionAtomic;
    own.t.atomic = a;
    // The centres are 1.8 apart, less than the two radii together, so the neighbour is found.
    hits = Atomics(own);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].atomic, b);
}

TEST_F(WorldIntersectionsTest, TrianglesComeFromTreesPackedTreesOrNowhere) {
    FillSectorWithGrid(first, -8.0f, 4, 2.0f);
    FillSectorWithGrid(second, 0.0f, 5, 2.0f);
    FillSectorWithGrid(third, 10.0f, 4, 2.0f);
    engine::WorldSectorBuildCollisionData(first, nullptr);
    // The second sector gets a packed tree as a world's stream gives one: node 1 splits on z at vertex 18 (z = 6)
    // keeping no polygons, its children hold the rows of polygons below and above.
    auto* packed = static_cast<std::uint8_t*>(engine::EngineCalloc(1, 384));
    const std::uint8_t nodes[] = {0, 0, 0, 0xC0, 18, 0, 30, 0, 0, 20, 0, 30};
    std::copy(std::begin(nodes), std::end(nodes), packed);
    // The sector holds the block from here on, and the test does not free it.
    second->collisionTree = packed;
    EXPECT_TRUE(engine::WorldSectorHasCollisionData(second));
    EXPECT_FALSE(engine::WorldSectorHasCollisionData(third));

    // The line is at height 0 halfway along, at x = 4. It is still above the grid while in the
    // first sector and already below it in the third, so only the second can give a hit.
    Intersection line = LineFrom({-7.0f, 5.0f, 1.0f}, {15.0f, -5.0f, 1.0f});
    std::vector<TriangleHit> hits;
    EXPECT_EQ(engine::WorldForAllIntersections(world, &line, CollectTriangle, &hits), world);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].sector, second);
    EXPECT_EQ(hits[0].index, 3); // the far half of the cell from x = 2 to 4, just short of x = 4
    EXPECT_NEAR(hits[0].distance, 0.5f, 0.01f);

    // A line down onto each sector finds one triangle in each that has a tree of either kind.
    for (const float x : {-5.0f, 3.0f, 7.5f, 13.0f}) {
        hits.clear();
        line = LineFrom({x, 5.0f, 1.5f}, {x, -5.0f, 1.5f});
        engine::WorldForAllIntersections(world, &line, CollectTriangle, &hits);
        // The line at x = 13 passes through the third sector's grid as well, but a sector without
        // a tree yields no triangles.
        EXPECT_EQ(hits.size(), x < 10.0f ? 1u : 0u) << x;
    }
    // Boxes and spheres through the packed tree.
    Intersection box{};
    box.type = engine::IntersectionBox;
    // Over x from 4.5 to 7.5 and z from 0.5 to 1.5 the box touches the cells 4 to 6 and 6 to 8 of
    // the first row, two triangles in each.
    box.t.box = {{7.5f, 1.0f, 1.5f}, {4.5f, -1.0f, 0.5f}};
    hits.clear();
    engine::WorldForAllIntersections(world, &box, CollectTriangle, &hits);
    EXPECT_EQ(hits.size(), 4u);
    Intersection point{};
    point.type = engine::IntersectionPoint;
    EXPECT_EQ(engine::WorldForAllIntersections(world, &point, CollectTriangle, &hits), nullptr);
    EXPECT_EQ(PendingError(), 0);
}

// A packed tree is read a node at a time: walks stop at nodes beyond the largest tree a world's stream holds and at
// splits on vertices the sector does not have.
TEST_F(WorldIntersectionsTest, APackedTreeNeverLeadsAWalkOutsideItsBytesOrTheSector) {
    FillSectorWithGrid(second, 0.0f, 5, 2.0f);
    auto* packed = static_cast<std::uint8_t*>(engine::EngineCalloc(1, 384));
    // Nodes take three bytes, so 384 bytes hold numbers 0 to 127. Each one from 1 up is a branch,
    // so no leaf ever ends a walk and only the limit on node numbers can.
    for (std::int32_t node = 1; node < 128; ++node) {
        packed[3 * node] = 0x80 | 1;                                     // a branch on x keeping polygon 0
        packed[3 * node + 1] = 35 - static_cast<std::uint8_t>(node % 2); // x = 10 or 8
    }
    second->collisionTree = packed;
    for (const Intersection& intersection :
         {LineFrom({1.0f, 5.0f, 1.0f}, {9.0f, -5.0f, 1.0f}), LineFrom({9.0f, 5.0f, 1.0f}, {1.0f, -5.0f, 1.0f})}) {
        Intersection query = intersection;
        std::vector<TriangleHit> hits;
        EXPECT_EQ(engine::WorldForAllIntersections(world, &query, CollectTriangle, &hits), world);
        EXPECT_LE(hits.size(), 16u);
    }
    Intersection box{};
    box.type = engine::IntersectionBox;
    box.t.box = {{9.5f, 1.0f, 1.5f}, {0.5f, -1.0f, 0.0f}};
    std::vector<TriangleHit> hits;
    EXPECT_EQ(engine::WorldForAllIntersections(world, &box, CollectTriangle, &hits), world);
    // With one polygon kept by each of the nodes 1 to 127, more hits would mean a node was read
    // twice or beyond the block.
    EXPECT_LE(hits.size(), 127u);
    // A split on a vertex beyond the sector's ends the walk there.
    packed[4] = 200;
    hits.clear();
    Intersection line = LineFrom({1.0f, 5.0f, 1.0f}, {9.0f, -5.0f, 1.0f});
    engine::WorldForAllIntersections(world, &line, CollectTriangle, &hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(WorldIntersectionsTest, ThePickTakesTheNearestCentreOfTheFirstSectorWithAHit) {
    // In the second sector a large sphere, entered first, whose centre projects farther than a small one's.
    Atomic* large = AddAtomic({7.0f, 0.0f, 3.0f}, 4.2f);
    Atomic* small = AddAtomic({4.8f, 0.0f, 0.0f}, 0.5f);
    Atomic* far = AddAtomic({12.0f, 0.0f, 0.0f}, 1.0f);
    engine::Line line{{1.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}};
    EXPECT_EQ(engine::WorldPickAtomicOnLine(world, &line), small);
    // Run the other way from 9.5, the large centre is 2.5 along and the small one 4.7, so the
    // choice turns round.
    line = {{9.5f, 0.0f, 0.0f}, {-20.0f, 0.0f, 0.0f}};
    EXPECT_EQ(engine::WorldPickAtomicOnLine(world, &line), large);
    // From the third sector, whose atomics are hit first, nothing of the second is taken.
    line = {{30.0f, 0.0f, 0.0f}, {-20.0f, 0.0f, 0.0f}};
    EXPECT_EQ(engine::WorldPickAtomicOnLine(world, &line), far);
    line = {{0.0f, 50.0f, 0.0f}, {1.0f, 50.0f, 0.0f}};
    EXPECT_EQ(engine::WorldPickAtomicOnLine(world, &line), nullptr);
}

TEST_F(WorldIntersectionsTest, APixelBecomesALineBetweenTheFrustumsPlanes) {
    engine::Camera* camera = MakeCamera({0.0f, 0.0f, -50.0f}, 0.5f);
    engine::Raster raster{};
    raster.width = 640;
    raster.height = 480;
    camera->frameBuffer = &raster;
    // The frame has to be brought up to date before the frustum's corners are read.
    engine::FrameSyncDirty();
    const Vector3* corners = camera->frustumCorners;
    engine::Line line{};
    const engine::Vector2 origin{0.0f, 0.0f};
    engine::CameraCalcPixelRay(camera, &line, &origin);
    // Pixel (0, 0) maps to corners 0 and 4 and pixel (640, 480) to corners 2 and 6, the start and
    // end of the line in each case.
    EXPECT_EQ(line.start.x, corners[0].x);
    EXPECT_EQ(line.end.y, corners[4].y);
    const engine::Vector2 corner{640.0f, 480.0f};
    engine::CameraCalcPixelRay(camera, &line, &corner);
    EXPECT_FLOAT_EQ(line.start.x, corners[2].x);
    EXPECT_FLOAT_EQ(line.end.z, corners[6].z);
    const engine::Vector2 centre{320.0f, 240.0f};
    engine::CameraCalcPixelRay(camera, &line, &centre);
    EXPECT_NEAR(line.start.x, 0.0f, 1e-4f);
    EXPECT_NEAR(line.end.y, 0.0f, 1e-3f);
    const engine::Vector2 beyond{1280.0f, 0.0f};
    engine::CameraCalcPixelRay(camera, &line, &beyond);
    // Pixels outside the raster are not clamped: 1280 is twice the width, so the start lies one
    // more width of the frustum beyond corner 1.
    EXPECT_FLOAT_EQ(line.start.x, corners[1].x + (corners[1].x - corners[0].x));

    // A camera outside any world picks nothing; in this one it picks what lies under the centre.
    EXPECT_EQ(engine::CameraPickAtomicOnPixel(camera, &centre), nullptr);
    Atomic* target = AddAtomic({0.0f, 0.0f, 5.0f}, 1.0f);
    engine::WorldAddCamera(world, camera);
    EXPECT_EQ(engine::CameraPickAtomicOnPixel(camera, &centre), target);
    // The same atomic lies on the camera's axis, so the line through the raster's corner misses
    // it.
    EXPECT_EQ(engine::CameraPickAtomicOnPixel(camera, &origin), nullptr);
    engine::WorldRemoveCamera(world, camera);
    // The raster is a local of this test, so the camera lets go of it before being destroyed.
    camera->frameBuffer = nullptr;
    DestroyCamera(camera);
}

} // namespace
} // namespace enginetest
