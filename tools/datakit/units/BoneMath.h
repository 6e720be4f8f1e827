#pragma once

namespace datakit {

// The little vector and rotation arithmetic the soldier's poses are built and measured with: the model's axes are x
// to his left, y up and z forward.

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& a, float scale);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
float Length(const Vec3& a);
// The zero vector stays zero.
Vec3 Normalized(const Vec3& a);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);

// A unit rotation quaternion.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// `a` after `b`: turning by the product turns by b, then by a.
Quat operator*(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Vec3 Rotate(const Quat& q, const Vec3& v);
Quat AxisAngle(const Vec3& axis, float degrees);
// Turns of a limb or the body by degrees: about x (positive swings a hanging limb back, tips the body forward), y
// (positive turns toward his left) and z (positive raises a hanging limb toward his left), applied z, then x, then y.
Quat Turn(float pitch, float yaw = 0.0f, float roll = 0.0f);
// The shortest turn that takes direction `from` onto direction `to`.
Quat Between(const Vec3& from, const Vec3& to);
// The turn between two rotations by `t`, the short way round, as the engine plays keys.
Quat Slerp(const Quat& a, Quat b, float t);

} // namespace datakit
