/*
 * Checks the height field through small grids whose answers can be worked out by hand. SmallField
 * is the common starting point, and DigestOf stands in for comparing whole fields. The tests cover
 * height lookup inside and outside the grid, normals, clamping, the stored form with its refusals,
 * and the digest as heights change.
 */
#include "world/terrain/HeightField.h"

#include "tests/world/support/MemoryWorldStream.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace worldtest {
namespace {

// Three by three vertices, 20 units each way, row by row (z = 0, 10, 20):
//   z = 0:   0, 10, 20
//   z = 10:  5, 15, 25
//   z = 20:  7,  8,  9
std::uint64_t DigestOf(const HeightField& field) {
    // A fresh hasher each time makes the value depend on this field alone.
    QN_Util::StateHasher hasher;
    field.AddToStateHash(hasher);
    return hasher.Value();
}

HeightField SmallField() {
    HeightField field;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(field.Assign(3, 3, {0, 10, 20, 5, 15, 25, 7, 8, 9}));
    return field;
}

struct HeightCase {
    const char* what;
    float x, z;
    float height;
    bool inside;
};

TEST(HeightFieldTest, HeightsFollowTheCellTrianglesAndExtendTheEdgeCells) {
    const HeightField field = SmallField();
    // The first cell has corners 0, 10, 5 and 15, so (2, 6) gives 0.2 * 10 + 0.6 * 5 = 5. On the
    // line z = 10 the point (5, 10) is expected to take the corner's 5, not the 10 halfway along.
    // At (-5, 10) the triangle of 5, 7 and 8 in the second row extends: it rises 1 in 10 along x,
    // so 5 - 0.5 = 4.5. Before both origins the first vertex's 0 is expected, where the extended
    // plane would give -15.
    const HeightCase cases[] = {
        {"a vertex", 10, 10, 15, true},
        {"the first vertex", 0, 0, 0, true},
        {"z on a grid line takes the corner to the lower x", 5, 10, 5, true},
        {"x on a grid line interpolates along z", 10, 5, 12.5f, true},
        {"the upper triangle", 2, 6, 5, true},
        {"the lower triangle", 6, 2, 7, true},
        {"the diagonal", 5, 5, 7.5f, true},
        {"on the far x edge the last cell answers, outside", 20, 5, 22.5f, false},
        {"beyond the far x edge the last cell's plane extends", 25, 5, 27.5f, false},
        {"on the far z edge", 5, 20, 7.5f, false},
        {"before x = 0 the first cell's plane extends", -5, 5, -2.5f, false},
        {"before x = 0 on a grid line: finite, not a division by zero", -5, 10, 4.5f, false},
        {"before both origins", -10, -10, 0, false},
        {"far beyond both edges", 1e30f, 1e30f, 9, false},
    };
    for (const HeightCase& c : cases) {
        // No case expects -1000, so a lookup that leaves the height unwritten fails the
        // comparison.
        float height = -1000.0f;
        EXPECT_EQ(field.GetHeight(c.x, c.z, height), c.inside) << c.what;
        if (std::isfinite(c.x) && std::fabs(c.x) < 1e6f) {
            EXPECT_NEAR(height, c.height, 1e-5f) << c.what;
        } else {
            // At 1e30 rounding swamps the plane, so the listed 9 is not compared; the height may
            // be finite or infinite but not NaN.
            EXPECT_TRUE(std::isfinite(height) || std::isinf(height)) << c.what;
        }
    }
}

TEST(HeightFieldTest, AnswersAtVerticesAreExactAndNotANumberIsOutside) {
    const HeightField field = SmallField();
    float height = 0.0f;
    ASSERT_TRUE(field.GetHeight(10, 10, height));
    // Exact equality, unlike the tolerance above: a vertex must give back its stored height
    // without rounding.
    EXPECT_EQ(height, 15.0f);
    EXPECT_FALSE(field.GetHeight(std::numeric_limits<float>::quiet_NaN(), 5, height));
    EXPECT_FALSE(field.GetHeight(-std::numeric_limits<float>::infinity(), 5, height));
}

TEST(HeightFieldTest, AnEmptyFieldAnswersFlatOutsideAndHasNoVertices) {
    const HeightField field;
    // Starts away from 0 to prove that the call writes the flat height even while it answers
    // false.
    float height = 7.0f;
    EXPECT_FALSE(field.GetHeight(5, 5, height));
    EXPECT_EQ(height, 0.0f);
    EXPECT_EQ(field.GetVertex(0, 0), nullptr);
    // Compares addresses: the empty field hands out the shared zero vector, so callers may
    // dereference the result.
    EXPECT_EQ(field.GetVertexNormal(0, 0), &HeightField::ZeroVector());
}

TEST(HeightFieldTest, VerticesAndNormalsAreClampedIntoTheGrid) {
    const HeightField field = SmallField();
    // Each index is clamped on its own: (-4, 1) becomes (0, 1), height 5, and (9, 9) becomes (2,
    // 2), height 9.
    EXPECT_EQ(*field.GetVertex(-4, 1), 5.0f);
    EXPECT_EQ(*field.GetVertex(9, 9), 9.0f);
    EXPECT_EQ(field.GetVertexNormal(9, 9), field.GetVertexNormal(2, 2));
}

TEST(HeightFieldTest, FlatGroundHasUpwardNormalsAndSlopesLeanLessThanTheirFaces) {
    HeightField flat;
    ASSERT_TRUE(flat.Assign(2, 2, {3, 3, 3, 3}));
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const engine::Vector3 n = *flat.GetVertexNormal(i, j);
            EXPECT_FLOAT_EQ(n.y, 1.0f);
        }
    }
    // A slope of 45 degrees along x: the face normal (-1, 1, 0) with y raised by half again.
    HeightField slope;
    ASSERT_TRUE(slope.Assign(2, 2, {0, 10, 0, 10}));
    const engine::Vector3 n = *slope.GetVertexNormal(0, 0);
    // Raising y gives (-1, 1.5, 0), whose length is the root of 1 + 2.25 = 3.25, so the unit
    // normal is about (-0.555, 0.832, 0).
    EXPECT_NEAR(n.x, -1.0f / std::sqrt(3.25f), 1e-6f);
    EXPECT_NEAR(n.y, 1.5f / std::sqrt(3.25f), 1e-6f);
    EXPECT_NEAR(n.z, 0.0f, 1e-6f);
    // The ground is one plane, so the normal in the middle of the cell must lean along x as the
    // corner's does.
    const engine::Vector3 between = slope.GetNormal(5, 5);
    EXPECT_NEAR(between.x, n.x, 1e-6f);
}

TEST(HeightFieldTest, ThePayloadRoundTripsAndFieldsUnderTwoByTwoOrShortAreRefused) {
    const HeightField field = SmallField();
    MemoryWorldStream written;
    field.Write(written);
    EXPECT_EQ(static_cast<std::int32_t>(written.Bytes().size()), field.FileSize());

    MemoryWorldStream reading(written.Bytes());
    HeightField read;
    ASSERT_TRUE(read.Read(reading));
    EXPECT_EQ(DigestOf(read), DigestOf(field));
    EXPECT_EQ(reading.BytesLeft(), 0);

    struct Refused {
        const char* what;
        std::int32_t columns, rows, heightsGiven;
    };
    // Two cases look harmless once multiplied: -3 * -3 is 9, matching the nine heights given, and
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits. The signs and the wide product both
    // matter.
    const Refused refused[] = {
        {"one column", 1, 5, 5},
        {"no rows", 3, 0, 0},
        {"negative columns", -3, -3, 9},
        {"fewer heights than promised", 3, 3, 8},
        {"a count past any file", 65536, 65536, 4},
    };
    for (const Refused& r : refused) {
        MemoryWorldStream stream;
        stream.Int(r.columns).Int(r.rows);
        for (int k = 0; k < r.heightsGiven; ++k) {
            stream.Float(1.0f);
        }
        stream.Rewind();
        // The target starts out filled, so the test shows that a refused read empties it and does
        // not keep the old heights.
        HeightField target = SmallField();
        EXPECT_FALSE(target.Read(stream)) << r.what;
        EXPECT_TRUE(target.Empty()) << r.what;
    }
}

// The heights' digest is kept between changes: each is taken before the bump, and again after it.
TEST(HeightFieldTest, TheDigestSeesEveryHeightChangedAfterItWasTaken) {
    const HeightField a = SmallField();
    EXPECT_EQ(DigestOf(a), DigestOf(SmallField()));
    for (std::size_t vertex = 0; vertex < 9; ++vertex) {
        HeightField b = SmallField();
        // Taking the digest here makes the field hold a kept value, which the following change has
        // to invalidate.
        ASSERT_EQ(DigestOf(b), DigestOf(a));
        std::array<float, 9> bump{};
        bump[vertex] = 0.5f;
        b.AddHeights(bump.data(), 3, 3);
        EXPECT_NE(DigestOf(a), DigestOf(b)) << vertex;
        // Assigning the first heights again must bring the first digest back, so Assign has to
        // refresh the kept value as well.
        ASSERT_TRUE(b.Assign(3, 3, {0, 10, 20, 5, 15, 25, 7, 8, 9}));
        EXPECT_EQ(DigestOf(b), DigestOf(a)) << vertex;
    }
    HeightField b = SmallField();
    const float bump[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f};
    b.AddHeights(bump, 3, 3);
    EXPECT_EQ(*b.GetVertex(2, 2), 9.5f);
}

TEST(HeightFieldTest, AddedBlocksAreClippedToTheGrid) {
    HeightField field = SmallField();
    // The block is 4 wide and 5 deep, larger than the 3 x 3 grid on both axes. The last vertex
    // still gets its 1, going from 9 to 10, and the surplus must be dropped.
    const std::vector<float> block(4 * 5, 1.0f);
    field.AddHeights(block.data(), 4, 5);
    EXPECT_EQ(*field.GetVertex(0, 0), 1.0f);
    EXPECT_EQ(*field.GetVertex(2, 2), 10.0f);
}

} // namespace
} // namespace worldtest
