#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace engine {

// Type flags: a set bit says the property holds, a clear one promises nothing. Other bits are carried along.
enum MatrixType : std::uint32_t {
    MatrixTypeNormal = 0x1,     // unit-length rows
    MatrixTypeOrthogonal = 0x2, // perpendicular rows
    MatrixTypeIdentity = 0x20000,
    MatrixTypeMask = 0x20003,
};

// How an operation meets what the matrix already does.
enum MatrixCombine : std::int32_t {
    MatrixCombineReplace = 0,
    MatrixCombinePreConcat = 1,  // the new transform is applied first: new x old
    MatrixCombinePostConcat = 2, // applied last: old x new
};

// The identity shortcuts of multiplication and inversion (MatrixSetOptimizations).
constexpr std::uint32_t MatrixOptimizeIdentity = 0x20000;

// A 4x3 transform of row vectors: p maps to p.x right + p.y up + p.z at + position.
struct Matrix {
    Vector3 right;
    std::uint32_t flags;
    Vector3 up;
    std::uint32_t reserved1;
    Vector3 at;
    std::uint32_t reserved2;
    Vector3 position;
    std::uint32_t reserved3;
};

constexpr Matrix kMatrixIdentity{
    {1.0f, 0.0f, 0.0f}, MatrixTypeMask, {0.0f, 1.0f, 0.0f}, 0, {0.0f, 0.0f, 1.0f}, 0, {0.0f, 0.0f, 0.0f}, 0};

using MatrixMultiplyFunction = Matrix* (*)(Matrix* destination, const Matrix* a, const Matrix* b);

// An identity matrix from the matrix module's free list, or null.
Matrix* MatrixCreate();
std::int32_t MatrixDestroy(Matrix* matrix);

// destination = a x b; the destination is neither a nor b.
Matrix* MatrixMultiply(Matrix* destination, const Matrix* a, const Matrix* b);

// Each is null, with ErrorInvalidMode and the matrix unchanged, for a combine mode outside MatrixCombine.
Matrix* MatrixRotate(Matrix* matrix, const Vector3* axis, float degrees, std::int32_t combine);
Matrix* MatrixScale(Matrix* matrix, const Vector3* scale, std::int32_t combine);
Matrix* MatrixTranslate(Matrix* matrix, const Vector3* offset, std::int32_t combine);
Matrix* MatrixTransform(Matrix* matrix, const Matrix* other, std::int32_t combine);

// The destination is not the source.
Matrix* MatrixInvert(Matrix* destination, const Matrix* source);
Matrix* MatrixOrthoNormalize(Matrix* destination, const Matrix* source);
// The rotation's axis, its angle in degrees (0 to 180) and the point it leaves in place.
void MatrixQueryRotate(const Matrix* matrix, Vector3* axis, float* degrees, Vector3* centre);

// Recomputes the three type bits, each within the tolerance.
Matrix* MatrixClassify(Matrix* matrix, float tolerance);
// Clears the type bits, after the caller wrote the fields directly.
Matrix* MatrixMarkModified(Matrix* matrix);
float MatrixDeterminant(const Matrix* matrix);

// The device installs a faster product; null puts the default back.
std::int32_t MatrixSetMultiplyFunction(MatrixMultiplyFunction function);
std::int32_t MatrixSetOptimizations(std::uint32_t flags);
std::uint32_t MatrixGetOptimizations();

// The matrix module: its free list lives from engine start to engine stop.
bool MatrixModuleAttach();

} // namespace engine
