#pragma once

#include "engine/core/math/Matrix.h"
#include "platform/d3d/Math.h"

// 4 x 4 matrices for row vectors (a point p becomes p x M, the translation in the fourth row), as the device's
// world transform takes them, for the objects the world draws straight through the device.

using RowMatrix = platform::d3d::Matrix;

inline constexpr RowMatrix IdentityMatrix{
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};

void MakeIdentityMatrix(RowMatrix& m);
void MakeTranslationMatrix(RowMatrix& m, const engine::Vector3& v);
void MakeScaleMatrix(RowMatrix& m, const engine::Vector3& v);
// Each from cos(-a) and sin(-a): the Y turn's m02 is sin a and m20 -sin a; the X turn's m12 is -sin a, m21 sin a.
void MakeRotationYMatrix(RowMatrix& m, float a);
void MakeRotationXMatrix(RowMatrix& m, float a);
// destination = a x b; the destination may be either factor.
void Matrix4Multiply(RowMatrix& destination, const RowMatrix& a, const RowMatrix& b);
// The engine matrix's right, up, at and position as rows 0 to 3, with the fourth column (0, 0, 0, 1).
void CopyEngineMatrix(const engine::Matrix& source, RowMatrix& destination);
