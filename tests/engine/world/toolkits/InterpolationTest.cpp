/*
 * Checks two ways of interpolating rotations: quaternion helpers that prepare a spherical blend or
 * a logarithmic difference, and an interpolator that blends two whole matrices. The quaternion
 * tests compare the prepared values with ones worked out from known angles. The matrix tests first
 * set the two ends, at which point the interpolator settles on an axis and angle or on a linear
 * blend, and then ask for results at chosen times. Expected matrices are built by turning about y,
 * so a correct halfway result is simply the turn by the middle angle.
 */
#include "engine/core/base/EngineError.h"
#include "engine/world/toolkits/MatrixInterpolator.h"
#include "engine/world/toolkits/QuatInterpolation.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/VectorMatchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace enginetest {
namespace {

using namespace engine;

constexpr Quaternion kNoRotation{0.0f, 0.0f, 0.0f, 1.0f};

// A rotation about z by `degrees`.
Quaternion AboutZ(float degrees) {
    // A rotation quaternion holds the sine and cosine of half its angle, hence 360 rather than
    // 180: 90 degrees gives pi / 4.
    const float half = degrees * std::numbers::pi_v<float> / 360.0f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

// Components are compared one by one, so a quaternion and its negative count as different although
// they describe the same rotation.
void ExpectQuaternion(const Quaternion& actual, const Quaternion& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

bool SameBytes(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}

using InterpolationTest = StartedEngineTest;

TEST_F(InterpolationTest, KeysThatCoincideAreBlendedLinearlyAndLeftUnscaled) {
    struct Case {
        const char* name;
        Quaternion q0;
        Quaternion q1;
        Quaternion cachedQ1;
    };
    // Four times 0.5 squared is exactly 1, so this key has unit length without rounding and the
    // checks below can ask for exact results.
    const Quaternion half{0.5f, 0.5f, 0.5f, 0.5f};
    const Case cases[] = {
        {"identical keys", half, half, half},
        {"the second key negated is taken back", half, {-0.5f, -0.5f, -0.5f, -0.5f}, half},
        {"a cosine above 1 counts as 1", kNoRotation, {0.0f, 0.0f, 0.0f, 1.5f}, {0.0f, 0.0f, 0.0f, 1.5f}},
        {"a cosine below -1 counts as 1", kNoRotation, {0.0f, 0.0f, 0.0f, -1.5f}, {0.0f, 0.0f, 0.0f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuatSlerpCache cache{};
        QuatSlerpCacheInit(&c.q0, &c.q1, &cache);
        EXPECT_TRUE(SameBytes(cache.q0, c.q0));
        // Compared by value with no tolerance instead of by bytes, because negating a zero
        // component gives -0, which equals 0 but has different bytes.
        ExpectQuaternion(cache.q1, c.cachedQ1, 0.0f);
        EXPECT_EQ(cache.angle, 0.0f);
        EXPECT_EQ(cache.linear, 1);
    }
}

TEST_F(InterpolationTest, KeysApartAreScaledForTheSineWeights) {
    struct Case {
        const char* name;
        Quaternion q1;
        float angle;
    };
    // A rotation by d degrees lies d / 2 degrees from no rotation on the sphere of quaternions.
    const Case cases[] = {
        {"ninety degrees apart", {1.0f, 0.0f, 0.0f, 0.0f}, std::numbers::pi_v<float> / 2.0f},
        {"sixty degrees apart", AboutZ(120.0f), std::numbers::pi_v<float> / 3.0f},
        {"a little too far for a blend", AboutZ(1.0f), std::numbers::pi_v<float> / 360.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuatSlerpCache cache{};
        QuatSlerpCacheInit(&kNoRotation, &c.q1, &cache);
        EXPECT_NEAR(cache.angle, c.angle, 2e-6f);
        EXPECT_EQ(cache.linear, 0);
        // The keys are stored already divided by the sine of the angle, so a blend needs only the
        // sine weights. Half a degree apart the factor is about 115, which magnifies rounding
        // errors too, so the tolerance is multiplied by it.
        const float scale = 1.0f / std::sin(cache.angle);
        ExpectQuaternion(cache.q0, {0.0f, 0.0f, 0.0f, scale}, 2e-6f * scale);
        ExpectQuaternion(cache.q1, {c.q1.x * scale, c.q1.y * scale, c.q1.z * scale, c.q1.w * scale}, 2e-6f * scale);
        // Halfway along the arc is the half rotation, of unit length.
        const float weight = std::sin(0.5f * cache.angle);
        // At the halfway point both keys have the same weight, so their sum can be scaled as a
        // whole. For keys 90 degrees apart the weight is sin 45 = 0.7071, giving two components of
        // 0.7071 and a length of 1.
        const Quaternion middle{weight * (cache.q0.x + cache.q1.x), weight * (cache.q0.y + cache.q1.y),
                                weight * (cache.q0.z + cache.q1.z), weight * (cache.q0.w + cache.q1.w)};
        const float length =
            std::sqrt(middle.x * middle.x + middle.y * middle.y + middle.z * middle.z + middle.w * middle.w);
        EXPECT_NEAR(length, 1.0f, 1e-5f);
    }
}

TEST_F(InterpolationTest, NinetyDegreesApartAreScaledByOne) {
    const Quaternion q1{0.0f, 1.0f, 0.0f, 0.0f};
    QuatSlerpCache cache{};
    QuatSlerpCacheInit(&kNoRotation, &q1, &cache);
    // The cosine is exactly 0 here, so the angle must be the very float that acos returns for it.
    EXPECT_EQ(cache.angle, std::acos(0.0f));
    ExpectQuaternion(cache.q0, kNoRotation, 2.5e-7f);
    ExpectQuaternion(cache.q1, q1, 2.5e-7f);
}

TEST_F(InterpolationTest, TheLogDifferenceTakesTheShorterArc) {
    // Ninety degrees about z: its log is a quarter of pi along z.
    const Quaternion quarter = AboutZ(90.0f);
    const float expected = std::numbers::pi_v<float> / 4.0f;
    // Both signs describe the same rotation. Taken as it stands, the negated key would lie 135
    // degrees away on the sphere instead of 45, so the same result for both shows that the sign is
    // corrected first.
    for (const float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        const Quaternion q1{sign * quarter.x, sign * quarter.y, sign * quarter.z, sign * quarter.w};
        Quaternion result[2]{};
        QuatLogDifference(&kNoRotation, &q1, result);
        ExpectQuaternion(result[0], {0.0f, 0.0f, expected, 0.0f}, 2e-4f);
        ExpectQuaternion(result[1], {0.0f, 0.0f, expected, 0.0f}, 2e-4f);
    }
    // From a rotation to itself the difference is nothing.
    Quaternion result[2]{};
    QuatLogDifference(&quarter, &quarter, result);
    ExpectQuaternion(result[1], {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
    QuatLogDifference(&kNoRotation, &kNoRotation, result);
    ExpectQuaternion(result[0], {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
}

// A turn about y by `degrees`, then a move.
Matrix Turned(float degrees, Vector3 position) {
    Matrix matrix = kMatrixIdentity;
    const Vector3 y{0.0f, 1.0f, 0.0f};
    MatrixRotate(&matrix, &y, degrees, MatrixCombineReplace);
    // The position is set after the rotation, which replaces the matrix's contents, and it is
    // written directly, so the matrix is marked as modified afterwards.
    matrix.position = position;
    MatrixMarkModified(&matrix);
    return matrix;
}

void ExpectRows(const Matrix& actual, const Matrix& expected, float tolerance) {
    EXPECT_THAT(actual.right, VectorNear(expected.right, tolerance));
    EXPECT_THAT(actual.up, VectorNear(expected.up, tolerance));
    EXPECT_THAT(actual.at, VectorNear(expected.at, tolerance));
    EXPECT_THAT(actual.position, VectorNear(expected.position, tolerance));
}

class MatrixInterpolatorTest : public StartedEngineTest {
protected:
    void TearDown() override {
        if (interpolator != nullptr) {
            MatrixInterpolatorDestroy(interpolator);
        }
    }
    // The interpolator is kept in the fixture so that TearDown can destroy it. Call this once per
    // test, since a second call would overwrite the pointer and leak the first interpolator. A
    // function that returns a value cannot use ASSERT_NE, so the null check only records a
    // failure.
    MatrixInterpolator* Between(std::uint32_t flags, Matrix* start, Matrix* end) {
        interpolator = MatrixInterpolatorCreate(flags);
        EXPECT_NE(interpolator, nullptr);
        return MatrixInterpolatorSetMatrices(interpolator, start, end);
    }

    MatrixInterpolator* interpolator = nullptr;
};

TEST_F(MatrixInterpolatorTest, OutsideTheRangeTheEndsAreCopiedWhole) {
    Matrix start = Turned(0.0f, {1.0f, 2.0f, 3.0f});
    // The comparison below covers the bytes of the whole matrix, so the flags must be copied from
    // the end as well as the rows.
    start.flags = MatrixTypeNormal | MatrixTypeOrthogonal;
    Matrix end = Turned(30.0f, {4.0f, 5.0f, 6.0f});
    Between(0, &start, &end);
    for (const float t : {-0.5f, 0.0f}) {
        // The output starts as a different turn, so a call that left it untouched would fail the
        // comparison.
        Matrix out = Turned(90.0f, {});
        MatrixInterpolatorInterpolate(interpolator, &out, t);
        EXPECT_EQ(std::memcmp(&out, &start, sizeof(Matrix)), 0) << t;
    }
    for (const float t : {1.0f, 7.0f}) {
        Matrix out{};
        EXPECT_EQ(MatrixInterpolatorInterpolate(interpolator, &out, t), &out);
        EXPECT_EQ(std::memcmp(&out, &end, sizeof(Matrix)), 0) << t;
    }
}

TEST_F(MatrixInterpolatorTest, EndsAFewDegreesApartTurnAboutTheirAxis) {
    Matrix start = Turned(20.0f, {0.0f, 0.0f, 0.0f});
    Matrix end = Turned(30.0f, {10.0f, 0.0f, -4.0f});
    Between(0, &start, &end);
    EXPECT_NEAR(interpolator->angle, 10.0f, 0.02f);
    EXPECT_THAT(interpolator->axis, VectorNear(Vector3{0.0f, 1.0f, 0.0f}, 1e-3f));
    EXPECT_EQ(interpolator->linear, 0);
    Matrix out{};
    MatrixInterpolatorInterpolate(interpolator, &out, 0.5f);
    // Halfway from 20 to 30 degrees is 25, and halfway from (0, 0, 0) to (10, 0, -4) is (5, 0,
    // -2).
    ExpectRows(out, Turned(25.0f, {5.0f, 0.0f, -2.0f}), 2e-3f);
}

TEST_F(MatrixInterpolatorTest, EndsUnderTwoDegreesApartBlendTheirRows) {
    Matrix start = Turned(20.0f, {0.0f, 2.0f, 0.0f});
    Matrix end = Turned(21.0f, {0.0f, 4.0f, 0.0f});
    Between(0, &start, &end);
    EXPECT_EQ(interpolator->linear, 1);
    Matrix out = kMatrixIdentity;
    MatrixInterpolatorInterpolate(interpolator, &out, 0.25f);
    Matrix expected{};
    for (auto row : {&Matrix::right, &Matrix::up, &Matrix::at}) {
        // A quarter of the way weighs the ends 0.75 and 0.25. Blended rows come out slightly
        // short, so each is brought back to unit length, while the position is blended without
        // that: 2 + 0.25 * 2 = 2.5.
        const Vector3 blend = Vector3Add(Vector3Scale(start.*row, 0.75f), Vector3Scale(end.*row, 0.25f));
        expected.*row = Vector3Scale(blend, 1.0f / std::sqrt(Vector3Dot(blend, blend)));
    }
    expected.position = {0.0f, 2.5f, 0.0f};
    ExpectRows(out, expected, 2e-4f);
    // The blend is no identity, whatever the output said before.
    EXPECT_EQ(out.flags & MatrixTypeIdentity, 0u);
    // Asked for, the blend serves ends far apart too.
    Matrix far = Turned(120.0f, {});
    // Setting new ends decides the method afresh: these are 100 degrees apart, so the linear
    // choice of the previous pair is dropped. The blend therefore has to be asked for after the
    // matrices are set.
    MatrixInterpolatorSetMatrices(interpolator, &start, &far);
    EXPECT_EQ(interpolator->linear, 0);
    MatrixInterpolatorSetLinear(interpolator, 1);
    MatrixInterpolatorInterpolate(interpolator, &out, 0.5f);
    // The weights of one half are left out because scaling to unit length cancels them.
    const Vector3 right = Vector3Add(start.right, far.right);
    EXPECT_THAT(out.right, VectorNear(Vector3Scale(right, 1.0f / std::sqrt(Vector3Dot(right, right))), 2e-4f));
}

TEST_F(MatrixInterpolatorTest, CallersMatricesAreKeptAndOthersCopied) {
    Matrix start = Turned(0.0f, {});
    Matrix end = Turned(40.0f, {8.0f, 0.0f, 0.0f});
    Between(MatrixInterpolatorCallerEnd, &start, &end);
    EXPECT_NE(interpolator->start, &start);
    EXPECT_EQ(interpolator->end, &end);
    // The copy holds what the start was; the output may be the caller's own end matrix.
    start = Turned(90.0f, {});
    // Halfway from the copied 0 degrees to 40 is 20; had the changed start been used, the turn
    // would begin at 90. The output is also the end matrix the interpolator points to, so the end
    // must be read before it is overwritten, and afterwards it holds the result.
    MatrixInterpolatorInterpolate(interpolator, &end, 0.5f);
    ExpectRows(end, Turned(20.0f, {4.0f, 0.0f, 0.0f}), 2e-3f);
}

} // namespace
} // namespace enginetest
