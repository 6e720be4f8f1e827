/*
 * Checks table-based square roots, normalising, transforms of points and vectors, and bounding
 * boxes. The roots are approximations that come out exact at certain values, so some tests compare
 * exactly and others within a relative error. Normalising builds on a length and its reciprocal,
 * and only the checked form records an error for a zero vector. The transform functions can be
 * replaced for the whole engine, so the test that does so puts the defaults back before its last
 * check.
 */
#include "engine/core/math/Vector.h"

#include "engine/core/math/BBox.h"
#include "engine/core/math/Matrix.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/VectorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace enginetest {
namespace {

using namespace engine;

using VectorTest = StartedEngineTest;

TEST_F(VectorTest, TableRootsAreExactWhereATableStepHitsTheValue) {
    struct Case {
        float x;
        float root;
    };
    // For -4 the expected root is 2: the sign of the argument is ignored instead of giving a NaN.
    for (const Case c : {Case{1.0f, 1.0f}, {4.0f, 2.0f}, {9.0f, 3.0f}, {100.0f, 10.0f}, {0.25f, 0.5f}, {-4.0f, 2.0f}}) {
        EXPECT_EQ(SqrtFromTable(c.x), c.root) << c.x;
    }
    for (const Case c : {Case{1.0f, 1.0f}, {4.0f, 0.5f}, {0.25f, 2.0f}, {16.0f, 0.25f}}) {
        EXPECT_EQ(InvSqrtFromTable(c.x), c.root) << c.x;
    }
    // Zero has no reciprocal root, and the result is 0 instead of infinity. Negative zero is tried
    // as well because its sign bit makes its bit pattern nonzero.
    EXPECT_EQ(SqrtFromTable(0.0f), 0.0f);
    EXPECT_EQ(InvSqrtFromTable(0.0f), 0.0f);
    EXPECT_EQ(SqrtFromTable(-0.0f), 0.0f);
    EXPECT_EQ(InvSqrtFromTable(-0.0f), 0.0f);
}

TEST_F(VectorTest, TableRootsStayWithinTheirPrecisionOverTheWholeRange) {
    // Every table step between 1 and 4 and its midpoint, and a sweep over many exponents.
    for (float x = 1.0f; x < 4.0f; x += 1.0f / 2048.0f) {
        // The midpoint between two steps lies farthest from either table value. The range from 1
        // to 4 spans an even and an odd binary exponent, after which the mantissas of the roots
        // repeat.
        for (float value : {x, x + 1.0f / 4096.0f}) {
            const double root = std::sqrt(static_cast<double>(value));
            // The error is relative, so one bound serves large and small values. For the
            // reciprocal the product with the true root should be 1.
            EXPECT_LT(std::fabs(SqrtFromTable(value) / root - 1.0), 1.3e-4) << value;
            EXPECT_LT(std::fabs(InvSqrtFromTable(value) * root - 1.0), 1.3e-4) << value;
        }
    }
    // The factor 1.37 is no power of two, so the mantissa changes along with the exponent from
    // step to step.
    for (float x = 1e-30f; x < 1e30f; x *= 1.37f) {
        const double root = std::sqrt(static_cast<double>(x));
        EXPECT_LT(std::fabs(SqrtFromTable(x) / root - 1.0), 1.3e-4) << x;
        EXPECT_LT(std::fabs(InvSqrtFromTable(x) * root - 1.0), 1.3e-4) << x;
    }
}

TEST_F(VectorTest, NormalisingAZeroVectorGivesZeroAndOnlyTheCheckedFormRecordsIt) {
    const Vector3 zero{0.0f, 0.0f, 0.0f};
    // Starting from ones shows that zero is really written to the output and not just left there.
    Vector3 out{1.0f, 1.0f, 1.0f};
    EXPECT_EQ(Vector3Normalize(&out, &zero), 0.0f);
    EXPECT_THAT(out, VectorEq(zero));
    // Fetching the error also clears it, so ErrorNone further down means that the fast form
    // recorded nothing.
    EXPECT_EQ(PendingError(), ErrorZeroLengthVector);

    out = {1.0f, 1.0f, 1.0f};
    EXPECT_EQ(Vector3NormalizeFast(&out, &zero), 0.0f);
    EXPECT_THAT(out, VectorEq(zero));
    EXPECT_EQ(PendingError(), ErrorNone);

    const Vector2 flat{0.0f, 0.0f};
    Vector2 flatOut{};
    EXPECT_EQ(Vector2Normalize(&flatOut, &flat), 0.0f);
    EXPECT_EQ(PendingError(), ErrorZeroLengthVector);
}

TEST_F(VectorTest, NormalisingInPlaceReturnsTheOldLength) {
    Vector3 v{3.0f, 4.0f, 0.0f};
    // Source and destination are the same object, so the length has to be taken before the
    // components are overwritten.
    EXPECT_EQ(Vector3Normalize(&v, &v), 5.0f);
    // The scale factor comes from the reciprocal root of 25, which the table only approximates,
    // hence the tolerance.
    EXPECT_THAT(v, VectorNear(Vector3{0.6f, 0.8f, 0.0f}, 1e-4f));
    EXPECT_EQ(Vector3Length({0.0f, 0.0f, -9.0f}), 9.0f);
    EXPECT_EQ(Vector2Length({6.0f, 8.0f}), 10.0f);
    Vector2 flat{0.0f, -4.0f};
    EXPECT_EQ(Vector2Normalize(&flat, &flat), 4.0f);
    // This one is exact, since the reciprocal root of 16 is 0.25 and -4 * 0.25 = -1.
    EXPECT_EQ(flat.y, -1.0f);
    EXPECT_EQ(PendingError(), ErrorNone);
}

TEST_F(VectorTest, PointsTakeThePositionAndVectorsDoNotEvenInPlace) {
    Matrix m = kMatrixIdentity;
    m.right = {0.0f, 1.0f, 0.0f};
    m.up = {-1.0f, 0.0f, 0.0f};
    m.position = {10.0f, 20.0f, 30.0f};
    Vector3 points[2] = {{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}};
    // (1, 2, 3) becomes 1 * right + 2 * up + 3 * at = (-2, 1, 3), and the position makes it (8,
    // 21, 33). In place, x must not be overwritten before y and z have been computed from it.
    Vector3TransformPoints(points, points, 2, &m);
    EXPECT_THAT(points[0], VectorEq(Vector3{8.0f, 21.0f, 33.0f}));
    EXPECT_THAT(points[1], VectorEq(Vector3{10.0f, 20.0f, 30.0f}));
    Vector3 direction{1.0f, 2.0f, 3.0f};
    Vector3TransformVectors(&direction, &direction, 1, &m);
    EXPECT_THAT(direction, VectorEq(Vector3{-2.0f, 1.0f, 3.0f}));
}

// Ignores the matrix and zeroes y, so even an identity transform shows whether this function was
// called.
Vector3* Flatten(Vector3* destination, const Vector3* source, std::int32_t count, const Matrix*) {
    for (std::int32_t i = 0; i < count; ++i) {
        destination[i] = {source[i].x, 0.0f, source[i].z};
    }
    return destination;
}

TEST_F(VectorTest, TheDeviceCanReplaceTheTransformsUntilTheDefaultIsPutBack) {
    // Null in either slot selects the default for that slot, so here points are replaced and
    // vectors are not.
    ASSERT_EQ(VectorSetTransformFunctions(Flatten, nullptr), 1);
    Vector3 v{1.0f, 2.0f, 3.0f};
    Vector3TransformPoints(&v, &v, 1, &kMatrixIdentity);
    EXPECT_THAT(v, VectorEq(Vector3{1.0f, 0.0f, 3.0f}));
    Vector3TransformVectors(&v, &v, 1, &kMatrixIdentity);
    EXPECT_THAT(v, VectorEq(Vector3{1.0f, 0.0f, 3.0f})) << "the vectors function stayed the default";

    // Nulls in both slots restore the defaults; the functions are shared, so later transforms
    // would otherwise still go through Flatten.
    VectorSetTransformFunctions(nullptr, nullptr);
    v = {1.0f, 2.0f, 3.0f};
    Vector3TransformPoints(&v, &v, 1, &kMatrixIdentity);
    EXPECT_THAT(v, VectorEq(Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(VectorTest, BoxesGrowAroundTheirPointsAndHoldTheirBoundary) {
    const Vector3 points[2] = {{1.0f, 2.0f, 3.0f}, {-1.0f, 5.0f, 0.0f}};
    BBox box{};
    BBoxCalculate(&box, points, 2);
    // Each component is taken on its own, so the corner (1, 5, 3) need not be one of the points.
    EXPECT_THAT(box.sup, VectorEq(Vector3{1.0f, 5.0f, 3.0f}));
    EXPECT_THAT(box.inf, VectorEq(Vector3{-1.0f, 2.0f, 0.0f}));

    // Its x equals sup.x, so containment has to include the faces.
    const Vector3 onFace{1.0f, 3.0f, 1.0f};
    const Vector3 outside{1.5f, 3.0f, 1.0f};
    EXPECT_EQ(BBoxContainsPoint(&box, &onFace), 1);
    EXPECT_EQ(BBoxContainsPoint(&box, &outside), 0);
    // Adding a point moves only the sides it lies beyond; here sup.x goes from 1 to 1.5.
    BBoxAddPoint(&box, &outside);
    EXPECT_EQ(BBoxContainsPoint(&box, &outside), 1);
    EXPECT_EQ(box.sup.x, 1.5f);

    // Initialising discards the old extent and shrinks the box to the single point, where adding
    // would have kept it.
    BBoxInitialize(&box, &onFace);
    EXPECT_THAT(box.sup, VectorEq(onFace));
    EXPECT_THAT(box.inf, VectorEq(onFace));
}

} // namespace
} // namespace enginetest
