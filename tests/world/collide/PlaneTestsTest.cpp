/*
 * Checks the flat geometry helpers, which work on x and z and mostly ignore height, and the 4 x 4
 * row matrices. The first two tests cover crossings, containment, overlap and distances seen from
 * above, with edge cases such as shared ends, short edges and empty outlines. The last one checks
 * where each matrix builder puts its values and in which order a product applies its factors.
 */
#include "world/collide/PlaneTests.h"

#include "world/collide/RowMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace worldtest {
namespace {

using engine::Vector3;

TEST(PlaneTestsTest, SegmentsCrossInTheGroundPlaneIncludingTheirStartsOnly) {
    struct Case {
        const char* what;
        Vector3 a, b, p, q;
        bool cross;
        float x, y;
    };
    const Case cases[] = {
        {"an x through the middle", {0, 0, 0}, {10, 0, 10}, {0, 2, 10}, {10, 4, 0}, true, 5, 3},
        {"heights do not matter", {0, 100, 0}, {10, -100, 10}, {0, 0, 10}, {10, 0, 0}, true, 5, 0},
        {"crossing at the start of p-q", {0, 0, 5}, {10, 0, 5}, {4, 0, 5}, {4, 0, 9}, true, 4, 0},
        {"crossing at the end of p-q", {0, 0, 5}, {10, 0, 5}, {4, 0, 1}, {4, 0, 5}, false, 0, 0},
        {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, {10, 0, 1}, false, 0, 0},
        {"a segment without extent", {0, 0, 0}, {0, 5, 0}, {-1, 0, 0}, {1, 0, 0}, false, 0, 0},
        {"short of each other", {0, 0, 0}, {1, 0, 1}, {0, 0, 10}, {10, 0, 0}, false, 0, 0},
    };
    // The height of the crossing comes from p-q. In the first case that line climbs from 2 to 4
    // and is met halfway, at 3, while a-b stays at 0.
    for (const Case& c : cases) {
        Vector3 point{};
        EXPECT_EQ(SegmentsCrossXZ(c.a, c.b, c.p, c.q, point), c.cross) << c.what;
        if (c.cross) {
            EXPECT_FLOAT_EQ(point.x, c.x) << c.what;
            EXPECT_FLOAT_EQ(point.y, c.y) << c.what;
        }
    }
}

TEST(PlaneTestsTest, PointsInsideEdgesTrianglesQuadsAndPolygons) {
    // Counter-clockwise seen from above with x right and z down the page: the inner side is on the left.
    const Vector3 square[4] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    EXPECT_TRUE(PointInQuadXZ({5, 0, 5}, square, true));
    EXPECT_FALSE(PointInQuadXZ({15, 0, 5}, square, false));
    EXPECT_TRUE(PointInsideEdgeXZ({99, 0, 99}, {0, 0, 0}, {0.5f, 0, 0.5f})) << "edges too short let all pass";
    EXPECT_TRUE(PointInTriangleXZ({2, 0, 5}, square[0], square[1], square[2]));
    // The triangle is the half of the square where z is at least x, so (2, 5) is inside and (8, 2)
    // is outside.
    EXPECT_FALSE(PointInTriangleXZ({8, 0, 2}, square[0], square[1], square[2]));
    // Points on the border count as inside, and the height of 50 plays no part.
    EXPECT_TRUE(PointInBoxXZ({10, 50, 0}, {0, 0, 0}, {10, 0, 10}));

    EXPECT_TRUE(PointInPolygonXZ({5, 0, 5}, square, 4));
    EXPECT_FALSE(PointInPolygonXZ({-5, 0, 5}, square, 4));
    const Vector3 inner[3] = {{2, 0, 2}, {2, 0, 3}, {3, 0, 3}};
    const Vector3 away[3] = {{20, 0, 20}, {20, 0, 30}, {30, 0, 30}};
    // No edges cross here, so the overlap shows only by testing a corner of one against the other.
    EXPECT_TRUE(PolygonsOverlapXZ(square, 4, inner, 3)) << "one inside the other";
    EXPECT_FALSE(PolygonsOverlapXZ(square, 4, away, 3));
    const Vector3 crossing[3] = {{-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    const Vector3 triangle[3] = {square[0], square[1], square[2]};
    // No corner of either triangle lies strictly inside the other. The edge from (-5, 5) to (5, 5)
    // cuts the side at x = 0, so the edges must be tested too.
    EXPECT_TRUE(TrianglesOverlapXZ(triangle, crossing));

    EXPECT_FLOAT_EQ(DistanceToSegmentXZ({5, 7, 3}, {0, 0, 0}, {10, 0, 0}), 3.0f);
    // Past the end of the segment the nearest point is the end itself, (10, 0), at sqrt(16 + 9) =
    // 5.
    EXPECT_FLOAT_EQ(DistanceToSegmentXZ({14, 0, 3}, {0, 0, 0}, {10, 0, 0}), 5.0f);
    // The nearest side, at z = 0, runs from the last point back to the first, so the outline has
    // to be closed.
    EXPECT_FLOAT_EQ(DistanceToOutlineXZ({5, 0, 4}, square, 4), 4.0f);
    // With no points there is no side to measure, and the large starting distance comes back.
    EXPECT_FLOAT_EQ(DistanceToOutlineXZ({5, 0, 4}, square, 0), 100000000.0f);

    Vector3 met{};
    // The point (1, 1) lies outside the triangle, where x + z is at most 1, and still counts: only
    // the triangle's plane matters.
    ASSERT_TRUE(SegmentMeetsTrianglePlane({1, 5, 1}, {1, -5, 1}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, met));
    EXPECT_FLOAT_EQ(met.y, 0.0f);
}

TEST(PlaneTestsTest, RowMatricesTurnPointsAndMultiplyIntoEitherFactor) {
    RowMatrix turn;
    MakeRotationYMatrix(turn, 1.5707964f);
    EXPECT_NEAR(turn.m[0][2], 1.0f, 1e-6f);
    EXPECT_NEAR(turn.m[2][0], -1.0f, 1e-6f);
    RowMatrix pitch;
    MakeRotationXMatrix(pitch, 1.5707964f);
    EXPECT_NEAR(pitch.m[1][2], -1.0f, 1e-6f);
    EXPECT_NEAR(pitch.m[2][1], 1.0f, 1e-6f);

    RowMatrix m;
    MakeScaleMatrix(m, {2, 3, 4});
    RowMatrix move;
    MakeTranslationMatrix(move, {1, 2, 3});
    RowMatrix expected;
    Matrix4Multiply(expected, m, move);
    // The result is written over the left factor, so the product must not read entries it has
    // already replaced.
    Matrix4Multiply(m, m, move);
    EXPECT_EQ(m, expected);
    EXPECT_EQ(m.m[0][0], 2.0f);
    // The left factor applies first. The move of 3 stays unscaled; in the other order it would be
    // 3 x 4 = 12.
    EXPECT_EQ(m.m[3][2], 3.0f);

    RowMatrix copy;
    engine::Matrix source = engine::kMatrixIdentity;
    source.position = {7, 8, 9};
    CopyEngineMatrix(source, copy);
    // The position goes into the last row, and the last column is filled with 0, 0, 0, 1.
    EXPECT_EQ(copy.m[3][0], 7.0f);
    EXPECT_EQ(copy.m[3][3], 1.0f);
    EXPECT_EQ(copy.m[0][3], 0.0f);
    RowMatrix identity;
    MakeIdentityMatrix(identity);
    EXPECT_EQ(identity, IdentityMatrix);
}

} // namespace
} // namespace worldtest
