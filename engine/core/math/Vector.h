#pragma once

#include <cstdint>

namespace engine {

struct Matrix;

// Three 32-bit floats, y up.
struct Vector3 {
    float x;
    float y;
    float z;
};

struct Vector2 {
    float x;
    float y;
};

// Transforms `count` elements of `source` by `matrix` into `destination`, which may be the source.
using VectorTransformFunction = Vector3* (*)(Vector3* destination, const Vector3* source, std::int32_t count,
                                             const Matrix* matrix);

// Square roots and reciprocal square roots from the vector module's tables: no division and no floating-point
// square root, a relative error below 1.3 in 10,000, exact where a table step hits the value (1, 4, 9, 100,
// 0.25). The sign is ignored; 0 gives 0 for both. Only while the engine is started.
float SqrtFromTable(float x);
float InvSqrtFromTable(float x);

float Vector3Length(const Vector3& v);
float Vector2Length(const Vector2& v);
// The destination (which may be the source) receives the unit vector; the result is the source's length. A zero
// vector records ErrorZeroLengthVector and gives a zero vector.
float Vector3Normalize(Vector3* destination, const Vector3* source);
float Vector2Normalize(Vector2* destination, const Vector2* source);
// The result is the reciprocal length used: 0 for a zero vector, which records nothing.
float Vector3NormalizeFast(Vector3* destination, const Vector3* source);

// Points take the matrix's position, vectors do not. The device may install faster versions whose last bit
// differs; a null argument puts the default back.
Vector3* Vector3TransformPoints(Vector3* destination, const Vector3* source, std::int32_t count, const Matrix* matrix);
Vector3* Vector3TransformVectors(Vector3* destination, const Vector3* source, std::int32_t count, const Matrix* matrix);
std::int32_t VectorSetTransformFunctions(VectorTransformFunction points, VectorTransformFunction vectors);

// The squared length as the table lookups take it: formed at a higher precision, then rounded to a float.
float Vector3LengthSquared(const Vector3& v);

inline Vector3 Vector3Add(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vector3 Vector3Sub(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vector3 Vector3Scale(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

inline Vector3 Vector3Negate(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}

inline Vector3 Vector3Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Vector3Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The vector module: its tables live from engine start to engine stop.
bool VectorModuleAttach();

} // namespace engine
