/*
 * Vector and quaternion arithmetic for building and blending rotations. Rotate() and Inverse()
 * rely on unit quaternions, which AxisAngle() yields for a non-zero axis and Between() and Slerp()
 * restore by normalising.
 */
#include "tools/datakit/units/BoneMath.h"

#include <cmath>
#include <numbers>

namespace datakit {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
// At or above this the two rotations are blended linearly, as the engine does.
constexpr float kLinearBlendDot = 0.999f;

float QuatDot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quat NormalizedQuat(const Quat& q) {
    const float length = std::sqrt(QuatDot(q, q));
    // A zero quaternion becomes the identity, which avoids a division by zero.
    return length > 0.0f ? Quat{q.x / length, q.y / length, q.z / length, q.w / length} : Quat{};
}

} // namespace

Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 operator*(const Vec3& a, float scale) {
    return {a.x * scale, a.y * scale, a.z * scale};
}

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vec3& a) {
    return std::sqrt(Dot(a, a));
}

Vec3 Normalized(const Vec3& a) {
    const float length = Length(a);
    return length > 0.0f ? a * (1.0f / length) : a;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y), a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
            a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x), a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Inverse(const Quat& q) {
    // Negating the vector part inverts a unit quaternion only; at any other length Rotate() would
    // also scale the vector.
    return {-q.x, -q.y, -q.z, q.w};
}

Vec3 Rotate(const Quat& q, const Vec3& v) {
    const Quat turned = q * Quat{v.x, v.y, v.z, 0.0f} * Inverse(q);
    return {turned.x, turned.y, turned.z};
}

Quat AxisAngle(const Vec3& axis, float degrees) {
    const Vec3 unit = Normalized(axis);
    // Quaternions hold half the angle: 90 degrees about y gives y = w = 0.707.
    const float half = degrees * kRadiansPerDegree * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quat Turn(float pitch, float yaw, float roll) {
    // The rightmost factor acts first, so reordering these changes the pose.
    return AxisAngle({0, 1, 0}, yaw) * AxisAngle({1, 0, 0}, pitch) * AxisAngle({0, 0, 1}, roll);
}

Quat Between(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalized(from);
    const Vec3 b = Normalized(to);
    const float cosine = Dot(a, b);
    // Near half a turn both the cross product and 1 + cosine approach zero, leaving no usable
    // axis.
    if (cosine < -0.9999f) {
        // Opposite directions: half a turn about any axis across them.
        Vec3 across = Cross(a, {1, 0, 0});
        // `a` lies along x here, so y serves instead.
        if (Length(across) < 0.01f) {
            across = Cross(a, {0, 1, 0});
        }
        return AxisAngle(across, 180.0f);
    }
    const Vec3 axis = Cross(a, b);
    // This sum points at the half angle without trigonometry: x onto y gives (0, 0, 1, 1),
    // normalised to 90 degrees about z. A zero direction gives the identity.
    return NormalizedQuat({axis.x, axis.y, axis.z, 1.0f + cosine});
}

Quat Slerp(const Quat& a, Quat b, float t) {
    float dot = QuatDot(a, b);
    // q and -q are the same rotation, so flipping b picks the shorter path.
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float weightA = 1.0f - t;
    float weightB = t;
    // Close rotations keep the linear weights, because sin(angle) nears zero and the division
    // would blow up. At dot 0 and t 0.5 both weights are 0.707.
    if (dot < kLinearBlendDot) {
        const float angle = std::acos(dot);
        const float scale = 1.0f / std::sin(angle);
        weightA = std::sin((1.0f - t) * angle) * scale;
        weightB = std::sin(t * angle) * scale;
    }
    // Linear weights shorten the result slightly, so it is normalised.
    return NormalizedQuat({weightA * a.x + weightB * b.x, weightA * a.y + weightB * b.y, weightA * a.z + weightB * b.z,
                           weightA * a.w + weightB * b.w});
}

} // namespace datakit
