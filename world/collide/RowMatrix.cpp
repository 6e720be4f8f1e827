/*
 * The builders start from the identity and overwrite the few entries that differ; CopyEngineMatrix
 * fills all sixteen itself.
 */
#include "world/collide/RowMatrix.h"

#include <cmath>

void MakeIdentityMatrix(RowMatrix& m) {
    m = IdentityMatrix;
}

void MakeTranslationMatrix(RowMatrix& m, const engine::Vector3& v) {
    m = IdentityMatrix;
    m.m[3][0] = v.x;
    m.m[3][1] = v.y;
    m.m[3][2] = v.z;
}

void MakeScaleMatrix(RowMatrix& m, const engine::Vector3& v) {
    m = IdentityMatrix;
    m.m[0][0] = v.x;
    m.m[1][1] = v.y;
    m.m[2][2] = v.z;
}

void MakeRotationYMatrix(RowMatrix& m, float a) {
    const float c = std::cos(-a);
    const float s = std::sin(-a);
    m = IdentityMatrix;
    // At a quarter turn c is 0 and s is -1, so row 0 becomes (0, 0, 1): +x goes to +z.
    m.m[0][0] = c;
    m.m[0][2] = -s;
    m.m[2][0] = s;
    m.m[2][2] = c;
}

void MakeRotationXMatrix(RowMatrix& m, float a) {
    const float c = std::cos(-a);
    const float s = std::sin(-a);
    m = IdentityMatrix;
    // A quarter turn takes +y to -z.
    m.m[1][1] = c;
    m.m[1][2] = s;
    m.m[2][1] = -s;
    m.m[2][2] = c;
}

void Matrix4Multiply(RowMatrix& destination, const RowMatrix& a, const RowMatrix& b) {
    // With row vectors a acts first, then b. The product is complete before the destination is
    // written.
    destination = platform::d3d::Multiply(a, b);
}

void CopyEngineMatrix(const engine::Matrix& source, RowMatrix& destination) {
    const engine::Vector3* rows[4] = {&source.right, &source.up, &source.at, &source.position};
    for (int r = 0; r < 4; ++r) {
        destination.m[r][0] = rows[r]->x;
        destination.m[r][1] = rows[r]->y;
        destination.m[r][2] = rows[r]->z;
        destination.m[r][3] = r == 3 ? 1.0f : 0.0f;
    }
}
