/*
 * Checks the arithmetic on standard keyframes: interpolating by time, blending by a weight,
 * turning a keyframe into a matrix, and making one relative to another and back. The tests call
 * the functions directly on local keyframes, so no engine is started. Interpolation may change its
 * second input, which is why the tests work on copies or locals.
 */
#include "engine/world/toolkits/animation/StdKeyFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace enginetest {
namespace {

using namespace engine;

StdKeyFrame Key(float time, Quaternion rotation, Vector3 translation = {0.0f, 0.0f, 0.0f}) {
    return {nullptr, time, rotation, translation};
}

// Compares component by component, so a quaternion and its negation count as different although
// they describe the same rotation.
void ExpectRotation(const Quaternion& actual, const Quaternion& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

struct InterpolationCase {
    const char* what;
    StdKeyFrame previous;
    StdKeyFrame next;
    float time;
    Quaternion rotation;
    Vector3 translation;
};

TEST(StdKeyFrameTest, InterpolationBlendsRotationAndTranslationByTime) {
    // Quaternions hold half the turned angle: an eighth turn, 45 degrees, needs the sine and
    // cosine of 22.5 degrees, 0.3927 in radians.
    const float s45 = std::sin(0.39269908f);
    const float c45 = std::cos(0.39269908f);
    // The quarter turn: time 1 between 0 and 2 gives the weight 0.5. The dot product 0.7071 is an
    // angle of 45 degrees, so both sides weigh sin(22.5) / sin(45) = 0.5412; z becomes 0.5412 *
    // 0.7071 = 0.3827 and w 0.5412 * 1.7071 = 0.9239. The translation is halfway, (2, 1, -1). With
    // two keyframes at one time the weight would be 0 / 0, so the next pose is expected instead.
    const InterpolationCase cases[] = {
        {"identity and its negation: the linear branch after negating",
         Key(0.0f, {0, 0, 0, 1}),
         Key(1.0f, {0, 0, 0, -1}),
         0.5f,
         {0, 0, 0, 1},
         {0, 0, 0}},
        {"a quarter turn about z halfway: the sine-weighted branch gives an eighth turn",
         Key(0.0f, {0, 0, 0, 1}, {0, 0, 0}),
         Key(2.0f, {0, 0, 0.70710678f, 0.70710678f}, {4, 2, -2}),
         1.0f,
         {0, 0, s45, c45},
         {2, 1, -1}},
        {"at the previous keyframe's time: its pose",
         Key(1.0f, {0, 0, 0, 1}, {1, 2, 3}),
         Key(3.0f, {0, 0, 0, 1}, {5, 6, 7}),
         1.0f,
         {0, 0, 0, 1},
         {1, 2, 3}},
        {"two keyframes at one time: the next one's pose, never NaN",
         Key(1.0f, {0, 0, 0, 1}, {1, 1, 1}),
         Key(1.0f, {0, 0.6f, 0, 0.8f}, {3, 3, 3}),
         1.0f,
         {0, 0.6f, 0, 0.8f},
         {3, 3, 3}},
    };
    for (const InterpolationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases are const, and interpolation may negate the next keyframe's rotation, so it
        // gets copies.
        StdKeyFrame previous = c.previous;
        StdKeyFrame next = c.next;
        StdKeyFrame out{};
        StdKeyFrameInterpolate(&out, &previous, &next, c.time);
        EXPECT_EQ(out.time, c.time);
        ExpectRotation(out.rotation, c.rotation, 1e-6f);
        EXPECT_NEAR(out.translation.x, c.translation.x, 1e-6f);
        EXPECT_NEAR(out.translation.y, c.translation.y, 1e-6f);
        EXPECT_NEAR(out.translation.z, c.translation.z, 1e-6f);
    }
}

TEST(StdKeyFrameTest, TheOppositeHemisphereNegatesTheNextKeyFrameInPlace) {
    StdKeyFrame previous = Key(0.0f, {0, 0, 0, 1});
    StdKeyFrame next = Key(1.0f, {0, 0, 0, -1});
    StdKeyFrame out{};
    StdKeyFrameInterpolate(&out, &previous, &next, 0.5f);
    // The negated rotation is the same rotation. The change is left in the keyframe itself, so
    // callers must not expect their input back unchanged.
    EXPECT_EQ(next.rotation.w, 1.0f);
}

TEST(StdKeyFrameTest, ADotProductOfExactlyTheThresholdBlendsLinearly) {
    // Rotations whose dot product is 0.999 (linear weights) and 0.99899 (sine weights) apart from the identity.
    for (const float dot : {0.999f, 0.99899f}) {
        SCOPED_TRACE(dot);
        // Completes a unit quaternion: for 0.999 the side is about 0.0447.
        const float side = std::sqrt(1.0f - dot * dot);
        StdKeyFrame a = Key(0.0f, {0, 0, 0, 1});
        StdKeyFrame b = Key(1.0f, {side, 0, 0, dot});
        StdKeyFrame out{};
        StdKeyFrameBlend(&out, &a, &b, 0.25f);
        const float angle = std::acos(dot);
        const bool linear = dot >= 0.999f;
        const float weightA = linear ? 0.75f : std::sin(0.75f * angle) / std::sin(angle);
        const float weightB = linear ? 0.25f : std::sin(0.25f * angle) / std::sin(angle);
        // The tolerance has to tell the two branches apart. Near the threshold the sine weight for
        // 0.25 is about 0.25008, which moves x by some 3.5e-6 and w by 1.9e-4, both well above
        // 1e-7.
        EXPECT_NEAR(out.rotation.w, weightA + weightB * dot, 1e-7f);
        EXPECT_NEAR(out.rotation.x, weightB * side, 1e-7f);
    }
}

TEST(StdKeyFrameTest, BlendLeavesTheTimeAlone) {
    StdKeyFrame a = Key(0.0f, {0, 0, 0, 1}, {0, 0, 0});
    StdKeyFrame b = Key(1.0f, {0, 0, 0, 1}, {2, 0, 0});
    // The 7 is a marker: interpolation writes the time, blending must not touch it.
    StdKeyFrame out = Key(7.0f, {0, 0, 0, 1});
    StdKeyFrameBlend(&out, &a, &b, 0.5f);
    EXPECT_EQ(out.time, 7.0f);
    EXPECT_EQ(out.translation.x, 1.0f);
}

TEST(StdKeyFrameTest, TheMatrixIsTheRotationWithTheTranslationButNotMarkedIdentity) {
    StdKeyFrame key = Key(0.0f, {0, 0, 0, 1}, {1, 2, 3});
    Matrix matrix{};
    StdKeyFrameToMatrix(&matrix, &key);
    // The rotation is the identity, but the matrix also moves by (1, 2, 3), so an identity flag
    // would be false.
    EXPECT_EQ(matrix.flags, MatrixTypeNormal | MatrixTypeOrthogonal);
    EXPECT_EQ(matrix.right.x, 1.0f);
    EXPECT_EQ(matrix.up.y, 1.0f);
    EXPECT_EQ(matrix.at.z, 1.0f);
    EXPECT_EQ(matrix.right.y, 0.0f);
    EXPECT_EQ(matrix.position.x, 1.0f);
    EXPECT_EQ(matrix.position.z, 3.0f);

    // A quarter turn about z takes right onto up.
    key.rotation = {0, 0, 0.70710678f, 0.70710678f};
    StdKeyFrameToMatrix(&matrix, &key);
    // 2 * z * w = 2 * 0.7071 * 0.7071 = 1 goes to right.y, and with the opposite sign to up.x.
    EXPECT_NEAR(matrix.right.y, 1.0f, 1e-6f);
    EXPECT_NEAR(matrix.up.x, -1.0f, 1e-6f);
    EXPECT_NEAR(matrix.at.z, 1.0f, 1e-6f);
}

TEST(StdKeyFrameTest, MulRecipMakesAKeyFrameRelativeAndAddPutsItBack) {
    const StdKeyFrame original = Key(0.5f, {0.1f, 0.7f, -0.1f, 0.7f}, {1, -2, 3});
    StdKeyFrame reference = Key(0.25f, {0.0f, 0.0f, 0.6f, 0.8f}, {0.5f, 0.5f, 0.5f});
    StdKeyFrame key = original;
    StdKeyFrameMulRecip(&key, &reference);
    EXPECT_EQ(key.time, 0.5f);
    // Translations are subtracted, 1 - 0.5 = 0.5, and the key keeps its own time.
    EXPECT_EQ(key.translation.x, 0.5f);
    StdKeyFrame restored{};
    // The reference goes first, as the order of a quaternion product matters. For y, -2 - 0.5 =
    // -2.5 and adding 0.5 gives -2 again.
    StdKeyFrameAdd(&restored, &reference, &key);
    ExpectRotation(restored.rotation, original.rotation, 1e-6f);
    EXPECT_NEAR(restored.translation.y, -2.0f, 1e-6f);

    // A zero quaternion has no reciprocal. The result must be exactly zero; a NaN from dividing by
    // its length would fail the comparison.
    StdKeyFrame zero = Key(0.0f, {0, 0, 0, 0});
    key = original;
    StdKeyFrameMulRecip(&key, &zero);
    ExpectRotation(key.rotation, {0, 0, 0, 0}, 0.0f);
}

} // namespace
} // namespace enginetest
