#pragma once

#include "platform/d3d/Math.h"

namespace platform::d3dx {

using d3d::Matrix;

// The matrix helpers of the SDK's utility library, in its row-vector convention (a point p becomes p * M) with
// angles in radians, turning clockwise when seen along the axis toward the origin.
Matrix MatrixScaling(float x, float y, float z);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
// Roll about z first, then pitch about x, then yaw about y.
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
// a then b: a * b.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);

} // namespace platform::d3dx
