/*
 * Supplies the small vector, colour and matrix operations for row vectors, where a point stands to
 * the left of its matrix. Results are new values or go to a caller's array.
 */
#include "platform/d3d/Math.h"

#include <cmath>

namespace platform::d3d {

Color Color::FromArgb(uint32_t argb) {
    const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    // Alpha is the top byte of the packed value but the last member of Color.
    return {channel(16), channel(8), channel(0), channel(24)};
}

Matrix Matrix::Identity() {
    Matrix identity;
    for (int i = 0; i < 4; ++i) {
        identity.m[i][i] = 1.0f;
    }
    return identity;
}

// With row vectors the product applies `a` first and `b` second.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row][k] * b.m[k][column];
            }
            product.m[row][column] = sum;
        }
    }
    return product;
}

// out[3] is w, and the other components are not divided by it.
void TransformPoint(const Vector& point, const Matrix& m, float out[4]) {
    for (int column = 0; column < 4; ++column) {
        out[column] = point.x * m.m[0][column] + point.y * m.m[1][column] + point.z * m.m[2][column] + m.m[3][column];
    }
}

// Leaves out the translation row and does not restore unit length after scaling.
Vector TransformDirection(const Vector& direction, const Matrix& m) {
    return {direction.x * m.m[0][0] + direction.y * m.m[1][0] + direction.z * m.m[2][0],
            direction.x * m.m[0][1] + direction.y * m.m[1][1] + direction.z * m.m[2][1],
            direction.x * m.m[0][2] + direction.y * m.m[1][2] + direction.z * m.m[2][2]};
}

Vector Normalize(const Vector& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Avoids dividing by zero: a zero vector comes back unchanged, while (3, 0, 4) becomes (0.6,
    // 0, 0.8).
    if (length == 0.0f) {
        return v;
    }
    return {v.x / length, v.y / length, v.z / length};
}

} // namespace platform::d3d
