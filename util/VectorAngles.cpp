/*
 * Converts between directions and angles and turns vectors by way of them. VectorYaw is the base:
 * RotateVectorY adds to the heading and rebuilds x and z from it, RotateVectorPitch tilts the
 * vector at heading 0 and lets RotateVectorY turn it back, and OrientationFromDirection gets its
 * right axis from the same turn.
 */
#include "util/VectorAngles.h"

#include "util/SimMath.h"

#include <cmath>

namespace QN_Util {

using engine::Vector3;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kThreeHalvesPi = 4.712389f;
constexpr float kTwoPi = 6.2831855f;

Vector3 Normalized(const Vector3& v) {
    Vector3 unit;
    engine::Vector3Normalize(&unit, &v);
    return unit;
}

} // namespace

bool Vector3Equal(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

float VectorYaw(const Vector3& v) {
    const Vector3 n = Normalized(v);
    // The axes are settled first, so neither division below can have a zero divisor.
    if (n.x == 0.0f) {
        return n.z > 0.0f ? kPi : 0.0f;
    }
    if (n.z == 0.0f) {
        return n.x > 0.0f ? kHalfPi : kThreeHalvesPi;
    }
    // Each quadrant takes a positive ratio and adds the angle where the quadrant begins: (1, 0, 1)
    // gives atan(1) + pi/2 = 3 pi/4, and (-1, 0, 1) gives 5 pi/4.
    if (n.x > 0.0f) {
        return n.z > 0.0f ? SimAtan(n.z / n.x) + kHalfPi : SimAtan(-n.x / n.z);
    }
    return n.z > 0.0f ? SimAtan(-n.x / n.z) + kPi : SimAtan(n.z / n.x) + kThreeHalvesPi;
}

void RotateVectorY(Vector3* out, const Vector3& v, float angle) {
    // Without y, the length is the horizontal one, which the turn must keep.
    const Vector3 flat{v.x, 0.0f, v.z};
    const float length = engine::Vector3Length(flat);
    const float heading = VectorYaw(flat) + angle;
    *out = {SimSin(heading) * length, v.y, -SimCos(heading) * length};
}

float VectorPitch(const Vector3& v) {
    const float across = std::sqrt(v.x * v.x + v.z * v.z);
    if (across == 0.0f) {
        return v.y > 0.0f ? -kHalfPi : (v.y < 0.0f ? kHalfPi : 0.0f);
    }
    return v.y == 0.0f ? 0.0f : -SimAtan(v.y / across);
}

void RotateVectorPitch(Vector3* out, const Vector3& v, float angle) {
    // Heading, length and pitch are read before `out` is written, because `out` may be `v`.
    const float heading = VectorYaw(v);
    const float length = engine::Vector3Length(v);
    float pitch = VectorPitch(v) + angle;
    while (pitch > kPi) {
        pitch -= kTwoPi;
    }
    while (pitch < -kPi) {
        pitch += kTwoPi;
    }
    *out = {0.0f, -SimSin(pitch) * length, -SimCos(pitch) * length};
    RotateVectorY(out, *out, heading);
}

void OrientationFromDirection(engine::Matrix* matrix, const Vector3& direction) {
    const Vector3 at = Normalized(direction);
    Vector3 left;
    // For direction (0, 0, -1) the heading is 0, so right is (-1, 0, 0) and the cross product
    // gives up as (0, 1, 0).
    RotateVectorY(&left, {-1.0f, 0.0f, 0.0f}, VectorYaw(at));
    const Vector3 right = Normalized(left);
    matrix->right = right;
    matrix->up = Normalized(engine::Vector3Cross(at, right));
    matrix->at = at;
}

} // namespace QN_Util
