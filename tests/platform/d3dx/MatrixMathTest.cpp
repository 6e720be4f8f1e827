#include "platform/d3dx/MatrixMath.h"

#include <gtest/gtest.h>

namespace platform::d3dx {
namespace {

constexpr float kQuarterTurn = 1.57079633f;

d3d::Vector Apply(const d3d::Vector& v, const Matrix& m) {
    float out[4];
    d3d::TransformPoint(v, m, out);
    return {out[0], out[1], out[2]};
}

void ExpectNear(const d3d::Vector& actual, const d3d::Vector& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(MatrixMathTest, RotationsTurnTheAxesTheSdkWay) {
    ExpectNear(Apply({0, 1, 0}, MatrixRotationX(kQuarterTurn)), {0, 0, 1});
    ExpectNear(Apply({1, 0, 0}, MatrixRotationY(kQuarterTurn)), {0, 0, -1});
    ExpectNear(Apply({0, 0, 1}, MatrixRotationY(kQuarterTurn)), {1, 0, 0});
    ExpectNear(Apply({1, 0, 0}, MatrixRotationZ(kQuarterTurn)), {0, 1, 0});
}

TEST(MatrixMathTest, YawPitchRollRollsThenPitchesThenYaws) {
    // Pitching the up axis a quarter turn gives +z, which a quarter turn of yaw takes to +x; the other order would
    // leave it at +z.
    ExpectNear(Apply({0, 1, 0}, MatrixRotationYawPitchRoll(kQuarterTurn, kQuarterTurn, 0)), {1, 0, 0});
    // Rolling x to y first, then pitching y to z.
    ExpectNear(Apply({1, 0, 0}, MatrixRotationYawPitchRoll(0, kQuarterTurn, kQuarterTurn)), {0, 0, 1});
    EXPECT_EQ(MatrixRotationYawPitchRoll(0, 0, 0), Matrix::Identity());
}

TEST(MatrixMathTest, ScaleRotateTranslateComposeInOrder) {
    const Matrix world = MatrixMultiply(MatrixMultiply(MatrixScaling(2, 2, 2), MatrixRotationY(kQuarterTurn)),
                                        MatrixTranslation(10, 20, 30));
    ExpectNear(Apply({1, 0, 0}, world), {10, 20, 28});
    ExpectNear(Apply({0, 0, 0}, MatrixScaling(3, 4, 5)), {0, 0, 0});
    ExpectNear(Apply({1, 1, 1}, MatrixScaling(3, 4, 5)), {3, 4, 5});
}

} // namespace
} // namespace platform::d3dx
