/*
 * Checks the collision queries: lines against registered objects, segments against triangles, and
 * spheres against spheres and sphere trees. A small fake collideable logs its name each time a
 * line query asks it and reports a chosen number of hits, so the tests can see both who was asked
 * and what was found. Constructing a collideable registers it and destroying it removes it, so the
 * objects alive in a test are the ones its queries reach. Hits go through one global list that the
 * tests share.
 */
#include "world/collide/Collideable.h"

#include "world/collide/LineHitList.h"
#include "world/collide/SegmentTests.h"
#include "world/collide/SphereTests.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace worldtest {
namespace {

using engine::Vector3;

// A collideable that records where it was asked and finds `hits` points on every line.
class Probe : public Collideable {
public:
    // Keeps a reference to `asked`, so the vector must be declared before the probes and outlive
    // them. With `hits` at 0 the probe is asked but finds nothing.
    Probe(std::int32_t category, std::string name, std::vector<std::string>& asked, std::int32_t hits = 1)
        : Collideable(category), name_(std::move(name)), asked_(asked), hits_(hits) {}
    bool FindAgainstLine(const Vector3& start, const Vector3&) override {
        asked_.push_back(name_);
        for (std::int32_t k = 0; k < hits_; ++k) {
            // Each hit lies one unit further along x than the last, and carries this probe as its
            // object so that a test can tell whose hit it is.
            TheLineHitList.Add(this, {start.x + static_cast<float>(k), 0, 0});
        }
        return hits_ > 0;
    }
    bool HitsLine(const Vector3&, const Vector3&) override { return hits_ > 0; }
    void UpdateBounds() override {}

private:
    std::string name_;
    std::vector<std::string>& asked_;
    std::int32_t hits_;
};

// Sets the stored square together with the radius, because the two are separate fields and a stale
// square would make tests that compare squared distances disagree with the radius.
void SetSphere(BoundingSphere& sphere, const Vector3& centre, float radius) {
    sphere.centre = centre;
    sphere.radius = radius;
    sphere.radiusSquared = radius * radius;
}

TEST(CollideableTest, LineQueriesAskEveryObjectOfTheMaskNewestFirst) {
    std::vector<std::string> asked;
    Probe terrain(Collideable::CategoryTerrain, "terrain", asked);
    Probe model(Collideable::CategoryPlacedModel, "model", asked);
    Probe missing(Collideable::CategoryPlacedModel, "missing", asked, 0);
    Probe scenery(Collideable::CategoryNone, "scenery", asked);

    EXPECT_TRUE(Collideable::AnyHitOnLine({0, 0, 0}, {1, 0, 0}, Collideable::CategoryTerrain | 8));
    // The probe without hits is still asked, and the one in no category is passed over. The order
    // is the reverse of construction.
    EXPECT_EQ(asked, (std::vector<std::string>{"missing", "model", "terrain"}));
    ASSERT_EQ(TheLineHitList.Count(), 2);
    EXPECT_EQ(TheLineHitList[0].object, &model);
    EXPECT_EQ(TheLineHitList[1].object, &terrain);

    asked.clear();
    // A zero mask matches no category, yet the query still empties the two hits left by the one
    // before.
    EXPECT_FALSE(Collideable::AnyHitOnLine({0, 0, 0}, {1, 0, 0}, 0));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(TheLineHitList.Count(), 0);
    EXPECT_FALSE(Collideable::HitsAnyOnLine({0, 0, 0}, {1, 0, 0}, Collideable::CategoryBuilding));
    EXPECT_TRUE(Collideable::HitsAnyOnLine({0, 0, 0}, {1, 0, 0}, Collideable::CategoryPlacedModel));
}

TEST(CollideableTest, HitsPastTheListsRoomAreDroppedAndObjectsLeaveTheRegistryThroughTheirBase) {
    std::vector<std::string> asked;
    auto array = std::make_unique<CollideableArray>();
    array->Add(std::make_unique<Probe>(Collideable::CategoryTerrain, "a", asked, 300));
    array->Add(std::make_unique<Probe>(Collideable::CategoryTerrain, "b", asked, 300));
    EXPECT_TRUE(Collideable::AnyHitOnLine({0, 0, 0}, {1, 0, 0}, Collideable::CategoryTerrain));
    // The two probes offer 300 hits each, 600 in all, and the list stops at its capacity. Both are
    // still asked, so a full list does not end the query.
    EXPECT_EQ(TheLineHitList.Count(), LineHitList::kCapacity);
    EXPECT_EQ(asked.size(), 2u);

    // Destroys the probes through pointers to their base class. The registry must be empty
    // afterwards, or the next query would call into freed objects.
    array->Free();
    EXPECT_EQ(array->Count(), 0);
    EXPECT_EQ(Collideable::First(), nullptr);
    asked.clear();
    EXPECT_FALSE(Collideable::AnyHitOnLine({0, 0, 0}, {1, 0, 0}, Collideable::CategoryTerrain));
    EXPECT_TRUE(asked.empty());
}

TEST(CollideableTest, SegmentsHitTrianglesFromEitherSideWithBothEndsIncluded) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{0, 0, 10};
    const Vector3 c{10, 0, 0};
    struct Case {
        const char* what;
        Vector3 start, end;
        bool hit;
    };
    // The triangle is the half of a 10 x 10 square at y = 0 where x + z is at most 10. The point
    // (2, 2) lies inside with a sum of 4, and (8, 8) lies outside with 16.
    const Case cases[] = {
        {"down through it", {2, 5, 2}, {2, -5, 2}, true},   {"up through it", {2, -5, 2}, {2, 5, 2}, true},
        {"ending on it", {2, 5, 2}, {2, 0, 2}, true},       {"starting on it", {2, 0, 2}, {2, 5, 2}, true},
        {"stopping short", {2, 5, 2}, {2, 0.5f, 2}, false}, {"beside it", {8, 5, 8}, {8, -5, 8}, false},
        {"in its plane", {-1, 0, 2}, {12, 0, 2}, false},
    };
    for (const Case& k : cases) {
        Vector3 point{};
        EXPECT_EQ(SegmentHitsTriangle(k.start, k.end, a, b, c, &point), k.hit) << k.what;
        if (k.hit) {
            EXPECT_FLOAT_EQ(point.y, 0.0f) << k.what;
        }
    }
    // A degenerate triangle is never hit.
    EXPECT_FALSE(SegmentHitsTriangle({1, 5, 0}, {1, -5, 0}, a, c, {5, 0, 0}, nullptr));
}

TEST(CollideableTest, TouchingSpheresNeitherOverlapNorPushAndCoincidentOnesPushUp) {
    BoundingSphere a;
    BoundingSphere b;
    SetSphere(a, {0, 0, 0}, 1);
    SetSphere(b, {2, 0, 0}, 1);
    EXPECT_FALSE(SpheresOverlap(a, b));
    // Starts with values that are not zero, to show that a refused push still clears the vector.
    // The centres are 2 apart and the radii add up to 2, which counts as touching only.
    Vector3 push{9, 9, 9};
    float depth = 0;
    EXPECT_FALSE(SpherePush(a, b, push, depth));
    EXPECT_EQ(push.x, 0.0f);

    SetSphere(b, {1.5f, 0, 0}, 1);
    EXPECT_TRUE(SpheresOverlap(a, b));
    ASSERT_TRUE(SpherePush(a, b, push, depth));
    // The depth is the distance less both radii, 1.5 - 2 = -0.5. Multiplied by the direction from
    // a to b, it moves a away from b.
    EXPECT_FLOAT_EQ(depth, -0.5f);
    EXPECT_FLOAT_EQ(push.x, -0.5f);

    SetSphere(b, {0, 0, 0}, 1);
    ASSERT_TRUE(SpherePush(a, b, push, depth));
    // With no distance between the centres there is no direction to push along, so the y axis
    // takes its place, at the full depth of 0 - 2.
    EXPECT_FLOAT_EQ(depth, -2.0f);
    EXPECT_EQ(push.x, 0.0f);
    EXPECT_FLOAT_EQ(push.y, -2.0f);
    EXPECT_EQ(push.z, 0.0f);
}

TEST(CollideableTest, SphereTreesDescendIntoChildrenAndPushesKeepTheDeepest) {
    std::vector<std::string> asked;
    Probe mover(Collideable::CategoryPlacedModel, "mover", asked);
    Probe wall(Collideable::CategoryBuilding, "wall", asked);
    // The wall: a big root over two children, of which only the second reaches the mover.
    wall.bounds.Resize(3);
    SetSphere(wall.bounds.Root(), {0, 0, 0}, 10);
    SetSphere(*wall.bounds.GetNode(1), {-5, 0, 0}, 2);
    SetSphere(*wall.bounds.GetNode(2), {5, 0, 0}, 2);
    // Children form a linked list: the parent points to the first, and each one points to its
    // sibling through `next`.
    wall.bounds.Root().firstChild = wall.bounds.GetNode(1);
    wall.bounds.GetNode(1)->next = wall.bounds.GetNode(2);
    EXPECT_EQ(wall.bounds.GetNode(3), nullptr);
    SetSphere(mover.bounds.Root(), {8, 0, 0}, 2);

    EXPECT_TRUE(Collideable::OverlapsAny(mover, Collideable::CategoryBuilding));
    EXPECT_FALSE(Collideable::OverlapsAny(mover, Collideable::CategoryTerrain));
    Vector3 push{};
    ASSERT_TRUE(Collideable::DeepestPushOut(mover, push, Collideable::CategoryBuilding));
    // The mover at x = 8 is 3 from the second child, whose radii add up to 4, so the push is 1.
    // Measured against the root it would be 12 - 8 = 4, so the push has to come from the child.
    EXPECT_FLOAT_EQ(push.x, 1.0f);

    // Moved away and back: the spheres stand exactly where they stood.
    EXPECT_FALSE(Collideable::OverlapsAnyAt(mover, {0.1f, 0, 100}, Collideable::CategoryBuilding));
    // Compared exactly, since moving the spheres by an offset and subtracting it again could leave
    // a rounding error.
    EXPECT_EQ(mover.bounds.Root().centre.x, 8.0f);
    EXPECT_EQ(mover.bounds.Root().centre.z, 0.0f);
}

TEST(CollideableTest, TrianglesAreBoundedAndLinesTestedAgainstSpheresStrictly) {
    std::vector<std::string> asked;
    Probe probe(Collideable::CategoryTerrain, "probe", asked);
    const Vector3 vertices[] = {{0, 0, 0}, {4, 0, 0}, {0, 6, 0}, {4, 6, 12}};
    const std::uint16_t indices[] = {0, 1, 2, 1, 2, 3};
    BoundTriangles(probe, vertices, sizeof(Vector3), indices, 2);
    EXPECT_FLOAT_EQ(probe.bounds.Root().centre.z, 6.0f);
    // The box around the vertices measures 4 x 6 x 12, and half its diagonal is sqrt(4 + 9 + 36) =
    // 7.
    EXPECT_FLOAT_EQ(probe.bounds.Root().radius, 7.0f);
    EXPECT_FLOAT_EQ(probe.bounds.Root().radiusSquared, 49.0f);

    // The sphere lies far beyond the end of the segment, so the line counts as endless. A distance
    // of exactly the radius is a miss, and a line without length is tested as a point.
    EXPECT_TRUE(LineNearSphereRadius({-10, 0, 0}, {-9, 0, 0}, {5, 0.5f, 0}, 1));
    EXPECT_FALSE(LineNearSphereRadius({-10, 0, 0}, {-9, 0, 0}, {5, 1, 0}, 1));
    EXPECT_TRUE(LineNearSphereRadius({5, 0, 0}, {5, 0, 0}, {5, 0.5f, 0}, 1));

    // The list is global and may hold hits of an earlier test, which would spoil the count below.
    TheLineHitList.Clear();
    EXPECT_TRUE(SegmentFindTrianglesVec({1, 1, -5}, {1, 1, 5}, vertices, indices, 2, &probe));
    // At (1, 1) the segment passes through the first triangle, as 1/4 + 1/6 is below 1, and misses
    // the second, which covers the other half of the rectangle.
    EXPECT_EQ(TheLineHitList.Count(), 1);
    // Without indices the vertices are taken in order, three to a triangle.
    EXPECT_TRUE(SegmentHitsTriangles({1, 1, -5}, {1, 1, 5}, vertices, sizeof(Vector3), nullptr, 1));
}

} // namespace
} // namespace worldtest
