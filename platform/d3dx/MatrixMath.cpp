/*
 * Builds each matrix by starting from the identity and overwriting the few cells that differ.
 */
#include "platform/d3dx/MatrixMath.h"

#include <cmath>

namespace platform::d3dx {
namespace {

// The identity with the 2x2 block of rows and columns `a` and `b` turned by `angle`.
Matrix PlaneRotation(int a, int b, float angle) {
    Matrix m = Matrix::Identity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m.m[a][a] = c;
    // Row `a` gets the positive sine, so a quarter turn carries axis `a` onto axis `b`:
    // PlaneRotation(0, 1, pi/2) takes (1, 0, 0) to (0, 1, 0).
    m.m[a][b] = s;
    m.m[b][a] = -s;
    m.m[b][b] = c;
    return m;
}

} // namespace

Matrix MatrixScaling(float x, float y, float z) {
    Matrix m = Matrix::Identity();
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

Matrix MatrixTranslation(float x, float y, float z) {
    Matrix m = Matrix::Identity();
    // Points are row vectors, so the offsets go in the last row.
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Matrix MatrixRotationX(float angle) {
    return PlaneRotation(1, 2, angle);
}

Matrix MatrixRotationY(float angle) {
    // The axes go from z to x; swapping them would reverse the turn.
    return PlaneRotation(2, 0, angle);
}

Matrix MatrixRotationZ(float angle) {
    return PlaneRotation(0, 1, angle);
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
    return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)), MatrixRotationY(yaw));
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    return d3d::Multiply(a, b);
}

} // namespace platform::d3dx
