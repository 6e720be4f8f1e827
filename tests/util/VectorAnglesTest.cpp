/*
 * Checks headings and pitches taken from vectors, the turns that apply such angles, and the
 * orientation matrix built from a direction. Heading 0 looks along -Z and grows towards +X; pitch
 * is negative upwards, and the turning functions use the same signs. The tests run on a started
 * engine, and directions that pass through its square root tables are compared with a tolerance.
 */
#include "util/VectorAngles.h"

#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/VectorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace QN_Util {
namespace {

using engine::Vector3;
using enginetest::VectorEq;
using enginetest::VectorNear;

constexpr float kPi = 3.14159265f;
// The engine's table square roots leave their mark on every normalised direction.
constexpr float kTableTolerance = 2e-4f;

using VectorAnglesTest = enginetest::StartedEngineTest;

TEST_F(VectorAnglesTest, HeadingRunsFromMinusZTowardsPlusX) {
    struct Case {
        Vector3 v;
        float heading;
    };
    // Headings run from 0 up to a full turn and are never negative: (-1, 0, 1) gives 5π/4, not
    // -3π/4. Height plays no part, so (-2, 7, 0) is 3π/2, and a vector with no horizontal part
    // gives 0.
    for (const Case& c : {Case{{0.0f, 0.0f, -1.0f}, 0.0f},
                          {{1.0f, 0.0f, -1.0f}, kPi / 4.0f},
                          {{1.0f, 0.0f, 0.0f}, kPi / 2.0f},
                          {{1.0f, 0.0f, 1.0f}, 3.0f * kPi / 4.0f},
                          {{0.0f, 0.0f, 3.0f}, kPi},
                          {{-1.0f, 0.0f, 1.0f}, 5.0f * kPi / 4.0f},
                          {{-2.0f, 7.0f, 0.0f}, 3.0f * kPi / 2.0f},
                          {{-1.0f, 0.0f, -1.0f}, 7.0f * kPi / 4.0f},
                          {{0.0f, 5.0f, 0.0f}, 0.0f},
                          {{0.0f, 0.0f, 0.0f}, 0.0f}}) {
        EXPECT_NEAR(VectorYaw(c.v), c.heading, kTableTolerance) << c.v.x << " " << c.v.y << " " << c.v.z;
    }
    // Compared exactly: along an axis the answer is the float nearest to the true angle, without
    // the table's error.
    EXPECT_EQ(VectorYaw({1.0f, 0.0f, 0.0f}), 1.5707964f);
    EXPECT_EQ(VectorYaw({0.0f, 0.0f, 1.0f}), 3.1415927f);
    EXPECT_EQ(VectorYaw({-1.0f, 0.0f, 0.0f}), 4.712389f);
}

TEST_F(VectorAnglesTest, PitchIsMinusTheElevation) {
    struct Case {
        Vector3 v;
        float pitch;
    };
    // Pitch sets the height against the horizontal length: (0, 1, -1) rises 1 over 1, an elevation
    // of π/4, so the pitch is -π/4. The zero vector gives 0.
    for (const Case& c : {Case{{0.0f, 1.0f, 0.0f}, -kPi / 2.0f},
                          {{0.0f, -3.0f, 0.0f}, kPi / 2.0f},
                          {{1.0f, -1.0f, 0.0f}, kPi / 4.0f},
                          {{0.0f, 1.0f, -1.0f}, -kPi / 4.0f},
                          {{3.0f, 0.0f, 4.0f}, 0.0f},
                          {{0.0f, 0.0f, 0.0f}, 0.0f}}) {
        EXPECT_NEAR(VectorPitch(c.v), c.pitch, 1e-6f) << c.v.x << " " << c.v.y << " " << c.v.z;
    }
}

TEST_F(VectorAnglesTest, TurningKeepsHeightAndLengthAndMayWorkInPlace) {
    Vector3 v{0.0f, 2.0f, -1.0f};
    // A quarter turn takes -Z to +X and leaves the height of 2 alone. Input and output are one
    // vector, so x and z must both be read before either is written.
    RotateVectorY(&v, v, kPi / 2.0f);
    EXPECT_THAT(v, VectorNear(Vector3{1.0f, 2.0f, 0.0f}, kTableTolerance));

    Vector3 raised{};
    // A negative angle raises the vector: from -Z by π/4, height and forward part both become
    // 0.7071.
    RotateVectorPitch(&raised, {0.0f, 0.0f, -1.0f}, -kPi / 4.0f);
    EXPECT_THAT(raised, VectorNear(Vector3{0.0f, 0.70710678f, -0.70710678f}, kTableTolerance));
    RotateVectorPitch(&raised, {3.0f, 0.0f, 0.0f}, kPi / 2.0f);
    EXPECT_THAT(raised, VectorNear(Vector3{0.0f, -3.0f, 0.0f}, 1e-3f)) << "straight down, the length kept";
    // Past straight up the vector points over the top, back along the opposite heading.
    Vector3 over{0.0f, 0.0f, -1.0f};
    // Of the 135 degrees, 90 reach straight up and 45 lean over towards +Z, so y and z both end at
    // +0.7071.
    RotateVectorPitch(&over, over, -3.0f * kPi / 4.0f);
    EXPECT_THAT(over, VectorNear(Vector3{0.0f, 0.70710678f, 0.70710678f}, kTableTolerance));
}

TEST_F(VectorAnglesTest, AnOrientationFacesAlongItsDirectionWithUpKeptUp) {
    engine::Matrix m = engine::kMatrixIdentity;
    // Position and flags get recognisable values to show that only the three axes are written.
    m.position = {4.0f, 5.0f, 6.0f};
    m.flags = 0x1234;
    // The direction need not have unit length: 5 along -Z gives an at axis of length 1.
    OrientationFromDirection(&m, {0.0f, 0.0f, -5.0f});
    // Right is up cross at: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0).
    EXPECT_THAT(m.right, VectorNear(Vector3{-1.0f, 0.0f, 0.0f}, kTableTolerance));
    EXPECT_THAT(m.up, VectorNear(Vector3{0.0f, 1.0f, 0.0f}, kTableTolerance));
    EXPECT_THAT(m.at, VectorEq(Vector3{0.0f, 0.0f, -1.0f}));
    EXPECT_THAT(m.position, VectorEq(Vector3{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(m.flags, 0x1234u);

    OrientationFromDirection(&m, {2.0f, 0.0f, 0.0f});
    EXPECT_THAT(m.right, VectorNear(Vector3{0.0f, 0.0f, -1.0f}, kTableTolerance));
    EXPECT_THAT(m.up, VectorNear(Vector3{0.0f, 1.0f, 0.0f}, kTableTolerance));
    // A mirrored set of axes would give -1, and axes not of unit length would move the value away
    // from 1.
    EXPECT_NEAR(engine::MatrixDeterminant(&m), 1.0f, 1e-3f) << "right-handed";
}

TEST_F(VectorAnglesTest, EqualityIsExact) {
    EXPECT_TRUE(Vector3Equal({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}));
    // One float step above 3 is enough to differ, so there is no tolerance.
    EXPECT_FALSE(Vector3Equal({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, std::nextafter(3.0f, 4.0f)}));
    // Values are compared, not bits, so 0 and -0 are equal.
    EXPECT_TRUE(Vector3Equal({0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 0.0f}));
}

} // namespace
} // namespace QN_Util
