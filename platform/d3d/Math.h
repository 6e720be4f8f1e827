#pragma once

#include <cstdint>

namespace platform::d3d {

struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vector&) const = default;
};

// A colour with float channels; 1 is full intensity, values beyond are kept.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const Color&) const = default;
    // A packed A8R8G8B8 colour.
    static Color FromArgb(uint32_t argb);
};

// A 4x4 matrix that multiplies row vectors: a point p becomes p * M, so the translation is the fourth row.
// m[row][column].
struct Matrix {
    float m[4][4] = {};

    bool operator==(const Matrix&) const = default;
    static Matrix Identity();
};

Matrix Multiply(const Matrix& a, const Matrix& b);
// The point (x, y, z, 1) times `m`, as four components.
void TransformPoint(const Vector& point, const Matrix& m, float out[4]);
// The direction (x, y, z, 0) times the upper 3x3 of `m`.
Vector TransformDirection(const Vector& direction, const Matrix& m);
Vector Normalize(const Vector& v);

} // namespace platform::d3d
