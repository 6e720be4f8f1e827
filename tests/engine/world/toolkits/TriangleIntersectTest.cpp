/*
 * Tests a triangle against a sphere, a box and a line segment, with shapes whose distances can be
 * worked out by hand. The cases on both sides of a limit are kept close, so that a wrong
 * comparison or a skipped step changes the result. The sphere cases share a fixture that runs the
 * engine and holds the outputs, preset to a marker so that an untouched output can be told from a
 * written one. The box and line cases need no engine and call the functions directly.
 */
#include "engine/world/toolkits/TriangleIntersect.h"

#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace enginetest {
namespace {

using namespace engine;

// The order of the corners sets the winding, and with it which way the normal points and which
// side is the front.
struct Triangle {
    Vector3 p0, p1, p2;
};

// The sphere test normalises through the engine's tables, so the engine runs.
class TriangleSphereTest : public StartedEngineTest {
protected:
    // A marker that no case computes as a normal or distance. It is exact as a float, so it can be
    // compared for equality.
    static constexpr float kUnset = 12345.0f;

    std::int32_t Test(const Sphere& sphere, const Triangle& t) {
        // The outputs are members and are not reset between calls: a check for the marker holds
        // only if no earlier call in the same test wrote them. Each test gets a fresh fixture.
        return TriangleIntersectSphere(&sphere, &t.p0, &t.p1, &t.p2, &normal, &distance);
    }

    Vector3 normal{kUnset, kUnset, kUnset};
    float distance = kUnset;
};

TEST_F(TriangleSphereTest, ASphereBesideTheTriangleOnOneAxisIsRejectedBeforeAnythingIsWritten) {
    // The sphere reaches x = 1 and the triangle begins at x = 2, so this one axis is enough to
    // reject it.
    EXPECT_EQ(Test({{0, 0, 0}, 1}, {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}), 0);
    EXPECT_EQ(normal.x, kUnset);
    EXPECT_EQ(distance, kUnset);
    // Below on y, with every coordinate plus the radius still negative.
    EXPECT_EQ(Test({{0, 5, 0}, 1}, {{-5, 0, 0}, {5, 0, 0}, {0, 3.5f, 0}}), 0);
    EXPECT_EQ(distance, kUnset);
}

TEST_F(TriangleSphereTest, ASphereOverTheMiddleOfTheFaceHitsWithTheNormalAndItsDistance) {
    // The edges from the first corner are (10, 0, 0) and (5, 10, 0). Their cross product is (0, 0,
    // 100), so the normal is +z and the centre lies 0.5 in front of the plane.
    EXPECT_EQ(Test({{0, 0, 0.5f}, 1}, {{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}}), 1);
    EXPECT_FLOAT_EQ(normal.x, 0.0f);
    EXPECT_FLOAT_EQ(normal.y, 0.0f);
    EXPECT_NEAR(normal.z, 1.0f, 1.3e-4f);
    EXPECT_NEAR(distance, 0.5f, 1e-4f);

    // The distance is signed along the normal: the other winding puts the centre behind the plane.
    EXPECT_EQ(Test({{0, 0, 0.5f}, 1}, {{-5, -5, 0}, {0, 5, 0}, {5, -5, 0}}), 1);
    EXPECT_NEAR(normal.z, -1.0f, 1.3e-4f);
    EXPECT_NEAR(distance, -0.5f, 1e-4f);
}

TEST_F(TriangleSphereTest, ASphereFartherFromThePlaneThanItsRadiusMissesAndWritesNothing) {
    // Tilted so that no slab rejects it: the plane x + y = 0 through the centre's neighbourhood.
    EXPECT_EQ(Test({{1, 1, 0}, 1}, {{-5, 5, -5}, {5, -5, -5}, {0, 0, 5}}), 0);
    // The centre (1, 1, 0) is 2 / √2 = 1.414 from the plane, more than the radius of 1. A miss at
    // this step leaves the outputs untouched.
    EXPECT_EQ(normal.x, kUnset);
    EXPECT_EQ(distance, kUnset);
}

TEST_F(TriangleSphereTest, AVertexInsideOrOnTheSphereIsAHit) {
    EXPECT_EQ(Test({{0, 0, 0}, 1}, {{0.5f, 0, 0}, {3, 0, 0}, {3, 1, 0}}), 1) << "a vertex inside";
    // The centre is halfway along the edge from (3, 0, 0) to (3, 1, 0), 0.5 from both ends, so a
    // radius of 0.25 reaches no vertex and the edge or face has to give the hit.
    EXPECT_EQ(Test({{3, 0.5f, 0}, 0.25f}, {{1, 0, 0}, {3, 0, 0}, {3, 1, 0}}), 1) << "on the edge, no vertex inside";
}

TEST_F(TriangleSphereTest, ASphereReachingOnlyAnEdgesLineBeyondAVertexMisses) {
    // The line of the edge (0, 0, 0)-(1, 0, 0) passes 0.8 from the centre, the nearest vertex 1.13 away.
    EXPECT_EQ(Test({{-0.8f, -0.8f, 0}, 1}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 0);
    EXPECT_EQ(Test({{-0.7f, -0.7f, 0}, 1}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 1) << "0.99 from the vertex";
}

TEST_F(TriangleSphereTest, ASphereOutsideAnEdgeHitsOnlyWhenItReachesTheEdge) {
    // The edge x + y = 4 lies 1.414 from (3, 3, 0).
    const Triangle t{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    EXPECT_EQ(Test({{3, 3, 0}, 1.2f}, t), 0);
    // The centre lies in the plane z = 0, hence a distance of zero. A written output therefore
    // does not mean a hit; callers must go by the return value.
    EXPECT_FLOAT_EQ(distance, 0.0f) << "the plane test passed, so the outputs are written";
    EXPECT_EQ(Test({{3, 3, 0}, 1.5f}, t), 1);
}

TEST_F(TriangleSphereTest, ADegenerateTriangleNeverHits) {
    // The corners are on one line, so their cross product is zero and there is no normal. That is
    // decided before the vertex test, which would otherwise report the vertex at the centre as a
    // hit.
    EXPECT_EQ(Test({{0, 0, 0}, 1}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), 0) << "a vertex at the very centre";
    EXPECT_EQ(Test({{1, 1, 1}, 5}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}), 0);
    EXPECT_EQ(normal.x, kUnset);
}

TEST(TriangleBoxTest, AVertexInsideOrOnTheBoxOverlaps) {
    // The box is given with its upper corner first, then the lower one: it spans 0 to 1 on each
    // axis.
    const BBox box{{1, 1, 1}, {0, 0, 0}};
    // Only the last corner touches the box, exactly at (1, 1, 1), so the limits count as inside.
    const Triangle corner{{5, 5, 5}, {6, 5, 5}, {1, 1, 1}};
    EXPECT_EQ(TriangleIntersectBox(&box, &corner.p0, &corner.p1, &corner.p2), 1);
    const Triangle inside{{0.5f, 0.5f, 0.5f}, {9, 9, 9}, {9, 8, 9}};
    EXPECT_EQ(TriangleIntersectBox(&box, &inside.p0, &inside.p1, &inside.p2), 1);
}

TEST(TriangleBoxTest, ATriangleBeyondOneFaceOrPassingACornerMisses) {
    const BBox box{{1, 1, 1}, {0, 0, 0}};
    // No vertex is inside the box. The first two triangles lie wholly beyond one face. The third
    // has x + y of at least 2.6 where the box reaches 2, and the fourth lies in the plane x + y +
    // z = -0.3 where the box starts at 0, so for these comparing one axis at a time is not enough.
    const Triangle cases[] = {
        {{1.5f, -5, -5}, {1.5f, 5, -5}, {2, 0, 5}},                         // beyond x = 1
        {{-5, -5, -0.1f}, {5, -5, -1}, {0, 5, -0.01f}},                     // below z = 0
        {{2.1f, 0.5f, 0.5f}, {0.5f, 2.1f, 0.5f}, {3, 3, 0.5f}},             // an edge passes the corner x = y = 1
        {{1.9f, -1.1f, -1.1f}, {-1.1f, 1.9f, -1.1f}, {-1.1f, -1.1f, 1.9f}}, // passes the corner at the origin
    };
    for (const Triangle& t : cases) {
        EXPECT_EQ(TriangleIntersectBox(&box, &t.p0, &t.p1, &t.p2), 0) << t.p0.x << ", " << t.p0.y;
    }
}

TEST(TriangleBoxTest, AnEdgeThroughAFaceOverlaps) {
    const BBox box{{1, 1, 1}, {0, 0, 0}};
    // All the vertices are outside the box and no face separates the shapes, so the overlap has to
    // be found from an edge that crosses it. The first triangle's edge, for example, runs along x
    // at y = z = 0.5.
    const Triangle cases[] = {
        {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, {2, 5, 5}}, // first edge through both x faces
        {{0.5f, -1, 0.5f}, {9, 9, 9}, {0.5f, 3, 0.5f}}, // second edge through both y faces
        {{9, 9, 9}, {0.5f, 0.5f, -2}, {0.3f, 0.6f, 2}}, // third edge through both z faces
    };
    for (const Triangle& t : cases) {
        EXPECT_EQ(TriangleIntersectBox(&box, &t.p0, &t.p1, &t.p2), 1) << t.p0.x << ", " << t.p0.y;
    }
}

// A triangle 300 across whose edges pass far from the box, in the plane through `point` with normal `n`.
Triangle WideTriangle(const Vector3& point, const Vector3& n, bool flip) {
    // Builds two unit vectors at right angles to `n`. The helper axis is x unless `n` leans
    // towards it, then y; a helper nearly parallel to `n` would give a cross product near zero and
    // a useless direction.
    Vector3 u = Vector3Cross(n, std::fabs(n.x) < 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
    u = Vector3Scale(u, 1.0f / std::sqrt(Vector3Dot(u, u)));
    Vector3 v = Vector3Cross(n, u);
    v = Vector3Scale(v, 1.0f / std::sqrt(Vector3Dot(v, v)));
    Vector3 corners[3];
    for (int i = 0; i < 3; ++i) {
        // The steps are 120 degrees in radians, starting at 90, which puts the corners at 90, 210
        // and 330 degrees, 300 from the point. The edges pass 150 from it.
        const float angle = 2.0944f * static_cast<float>(i) + 1.5708f;
        corners[i] = Vector3Add(
            point, Vector3Add(Vector3Scale(u, 300 * std::cos(angle)), Vector3Scale(v, 300 * std::sin(angle))));
    }
    // Swapping the last two corners turns the normal round and leaves the shape as it is.
    return flip ? Triangle{corners[0], corners[2], corners[1]} : Triangle{corners[0], corners[1], corners[2]};
}

TEST(TriangleBoxTest, AWideTriangleThroughTheMiddleOverlapsWhateverItsNormalAndWinding) {
    const BBox box{{1, 1, 1}, {0, 0, 0}};
    const Vector3 centre{0.5f, 0.5f, 0.5f};
    for (int signs = 0; signs < 8; ++signs) {
        // Each of the three bits picks the sign of one component: 5 gives (-1, 1, -0.5). The eight
        // values cover all sign combinations, so each diagonal of the box gets its turn as the one
        // nearest the normal.
        const Vector3 n{signs & 1 ? -1.0f : 1.0f, signs & 2 ? -1.0f : 1.0f, signs & 4 ? -0.5f : 0.5f};
        for (bool flip : {false, true}) {
            const Triangle through = WideTriangle(centre, n, flip);
            EXPECT_EQ(TriangleIntersectBox(&box, &through.p0, &through.p1, &through.p2), 1) << signs << flip;
            // Moved along its normal past the box's farthest corner.
            for (float shift : {-1.5f, 1.5f}) {
                // `n` has length 1.5, so a shift of 1.5 moves the plane by 2.25. The box reaches
                // 1.25 / 1.5 = 0.83 from its centre in that direction, so the plane clears it.
                const Triangle past = WideTriangle(Vector3Add(centre, Vector3Scale(n, shift)), n, flip);
                EXPECT_EQ(TriangleIntersectBox(&box, &past.p0, &past.p1, &past.p2), 0) << signs << flip << shift;
            }
        }
    }
    // In a plane of one axis the diagonal still decides.
    const Triangle flat{{-100, -100, 0.5f}, {300, -100, 0.5f}, {-100, 300, 0.5f}};
    // Its plane z = 0.5 cuts the box in half, while the vertices and edges stay far outside. Both
    // windings are tried, since the sign of the normal must not matter.
    EXPECT_EQ(TriangleIntersectBox(&box, &flat.p0, &flat.p1, &flat.p2), 1);
    EXPECT_EQ(TriangleIntersectBox(&box, &flat.p0, &flat.p2, &flat.p1), 1);
}

TEST(TriangleLineTest, ASegmentThroughTheFrontHitsAtItsFraction) {
    const Triangle t{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}; // facing +z
    const Vector3 start{0.25f, 0.25f, 1};
    // The line is a start and a displacement, not two end points: it runs from z = 1 to z = -1 and
    // meets z = 0 after half of it.
    const Vector3 delta{0, 0, -2};
    float fraction = -1;
    EXPECT_EQ(TriangleIntersectLine(&start, &delta, &t.p0, &t.p1, &t.p2, &fraction), 1);
    EXPECT_FLOAT_EQ(fraction, 0.5f);
}

TEST(TriangleLineTest, SegmentsFromBehindAlongsideOrPastTheTriangleMiss) {
    const Triangle t{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case {
        Vector3 start, delta;
        const char* why;
    };
    // The cases fail for different reasons: direction, position across the face, or length. The
    // short one stops 0.00002 above the plane, just outside the tolerance the next test relies on;
    // the last would meet the plane at -0.5, behind its start.
    const Case cases[] = {
        {{0.25f, 0.25f, -1}, {0, 0, 2}, "from the back"},
        {{0.25f, 0.25f, 0}, {1, 0, 0}, "in the plane"},
        {{0.75f, 0.75f, 1}, {0, 0, -2}, "beyond the long edge"},
        {{-0.1f, 0.25f, 1}, {0, 0, -2}, "beside the first vertex"},
        {{0.25f, 0.25f, 1}, {0, 0, -0.99998f}, "ends short of the triangle"},
        {{0.25f, 0.25f, -0.5f}, {0, 0, -1}, "starts past it"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so the check below shows that a miss leaves the caller's
        // fraction as it was.
        float fraction = -1;
        EXPECT_EQ(TriangleIntersectLine(&c.start, &c.delta, &t.p0, &t.p1, &t.p2, &fraction), 0) << c.why;
        EXPECT_EQ(fraction, -1) << c.why;
    }
}

TEST(TriangleLineTest, ASegmentEndingWithinTheToleranceShortStillHits) {
    const Triangle t{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector3 start{0.25f, 0.25f, 1};
    // The segment stops 0.000005 above the plane and still hits. The fraction is 1 / 0.999995 =
    // 1.000005 and is not cut back to 1, so a caller must accept values slightly above 1.
    const Vector3 delta{0, 0, -0.999995f};
    float fraction = -1;
    EXPECT_EQ(TriangleIntersectLine(&start, &delta, &t.p0, &t.p1, &t.p2, &fraction), 1);
    EXPECT_GT(fraction, 1.0f);
    EXPECT_NEAR(fraction, 1.000005f, 1e-6f);
}

} // namespace
} // namespace enginetest
