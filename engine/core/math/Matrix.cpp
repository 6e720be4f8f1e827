/*
 * Builds, combines and classifies transforms and keeps the free list they are allocated from.
 * Rotate, scale, translate and transform check the combine mode first, then write the rows
 * directly or go through Combine and MatrixMultiply, and settle the type flags last. The identity
 * flag lets MatrixMultiply skip the arithmetic, so an operation that may break a property has to
 * clear its bit. The free list, shortcut setting and product function share one block in the
 * engine instance, so MatrixModuleAttach and engine start must come before anything that allocates
 * or multiplies.
 */
#include "engine/core/math/Matrix.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/math/Angles.h"

#include <cmath>
#include <initializer_list>

namespace engine {
namespace {

constexpr std::int32_t kMatricesPerBlock = 50;

struct MatrixModule {
    FreeList* matrices;
    std::uint32_t optimizations;
    MatrixMultiplyFunction multiply;
};

// Byte offset of the MatrixModule block in the engine instance; negative until registration
// succeeds.
std::int32_t moduleOffset = -1;

MatrixModule* Module() {
    return static_cast<MatrixModule*>(EnginePluginData(moduleOffset));
}

// a x b on the rows and the position; the flags are the caller's.
Matrix* MultiplyDefault(Matrix* d, const Matrix* a, const Matrix* b) {
    const auto row = [b](const Vector3& r) {
        return Vector3{r.x * b->right.x + r.y * b->up.x + r.z * b->at.x,
                       r.x * b->right.y + r.y * b->up.y + r.z * b->at.y,
                       r.x * b->right.z + r.y * b->up.z + r.z * b->at.z};
    };
    // The rows of d are written while b is still being read, so d must not be b: the second row
    // would be formed from the new right row.
    d->right = row(a->right);
    d->up = row(a->up);
    d->at = row(a->at);
    // Only the position takes b's translation. If b scales by 2 and moves by (5, 0, 0), a position
    // of (1, 0, 0) becomes (2, 0, 0) here and (7, 0, 0) below.
    const Vector3 p = row(a->position);
    d->position = {p.x + b->position.x, p.y + b->position.y, p.z + b->position.z};
    return d;
}

void* ModuleStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<MatrixModule*>(static_cast<std::byte*>(instance) + offset);
    module->matrices = FreeListCreate(sizeof(Matrix), kMatricesPerBlock, alignof(Matrix));
    module->optimizations = MatrixOptimizeIdentity;
    module->multiply = MultiplyDefault;
    // A null result reports the failed start; the other fields are already set by then.
    return module->matrices != nullptr ? instance : nullptr;
}

void* ModuleStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<MatrixModule*>(static_cast<std::byte*>(instance) + offset);
    if (module->matrices != nullptr) {
        FreeListDestroy(module->matrices);
        // With the pointer cleared, a second stop does nothing and MatrixCreate returns null
        // instead of using a destroyed list.
        module->matrices = nullptr;
    }
    return instance;
}

// Leaves the target's flags and reserved words alone, so each caller settles the flags itself.
void CopyRows(Matrix* to, const Matrix& from) {
    to->right = from.right;
    to->up = from.up;
    to->at = from.at;
    to->position = from.position;
}

bool ValidCombine(std::int32_t combine) {
    if (combine >= MatrixCombineReplace && combine <= MatrixCombinePostConcat) {
        return true;
    }
    RaiseCoreError(ErrorInvalidMode, "Invalid combination type");
    return false;
}

// Puts `operation` together with what the matrix does, by the combine mode; the flags are the caller's.
void Combine(Matrix* matrix, const Matrix& operation, std::int32_t combine) {
    if (combine == MatrixCombineReplace) {
        CopyRows(matrix, operation);
        return;
    }
    // The product needs its own storage because MatrixMultiply must not write over an operand, and
    // the matrix is one of them.
    Matrix product;
    if (combine == MatrixCombinePreConcat) {
        MatrixMultiply(&product, &operation, matrix);
    } else {
        MatrixMultiply(&product, matrix, &operation);
    }
    CopyRows(matrix, product);
}

float Squared(float x) {
    return x * x;
}

} // namespace

Matrix* MatrixCreate() {
    MatrixModule* module = Module();
    if (module == nullptr || module->matrices == nullptr) {
        return nullptr;
    }
    auto* matrix = static_cast<Matrix*>(engineInstance->freeListAlloc(module->matrices));
    if (matrix != nullptr) {
        *matrix = kMatrixIdentity;
    }
    return matrix;
}

// The matrix must come from MatrixCreate, since it goes back to this module's free list.
std::int32_t MatrixDestroy(Matrix* matrix) {
    engineInstance->freeListFree(Module()->matrices, matrix);
    return 1;
}

Matrix* MatrixMultiply(Matrix* destination, const Matrix* a, const Matrix* b) {
    const MatrixModule* module = Module();
    // An identity factor makes the result a plain copy of the other operand, flags included.
    // Clearing the optimization bit forces the full product.
    if ((module->optimizations & MatrixOptimizeIdentity) != 0) {
        if ((a->flags & MatrixTypeIdentity) != 0) {
            *destination = *b;
            return destination;
        }
        if ((b->flags & MatrixTypeIdentity) != 0) {
            *destination = *a;
            return destination;
        }
    }
    module->multiply(destination, a, b);
    // A property is claimed only when both factors claim it: flags 0x3 and 0x1 give 0x1. The
    // default product leaves the flags unwritten, so they have to be set here.
    destination->flags = a->flags & b->flags;
    return destination;
}

Matrix* MatrixRotate(Matrix* matrix, const Vector3* axis, float degrees, std::int32_t combine) {
    if (!ValidCombine(combine)) {
        return nullptr;
    }
    const Vector3 unit = Vector3Scale(*axis, InvSqrtFromTable(Vector3LengthSquared(*axis)));
    const float radians = degrees * engine::kRadiansPerDegree;
    const float s = std::sin(radians);
    const float t = 1.0f - std::cos(radians);
    const float x = unit.x;
    const float y = unit.y;
    const float z = unit.z;
    // Zeroed flags matter: a stray identity bit would make MatrixMultiply ignore the rotation and
    // copy the other operand.
    Matrix rotation{};
    // Each diagonal term equals cos + t * x * x for its own component. For 90 degrees about (0, 0,
    // 1), s and t are 1, so right becomes (0, 1, 0) and up becomes (-1, 0, 0).
    rotation.right = {1.0f - t * (1.0f - x * x), t * x * y + s * z, t * x * z - s * y};
    rotation.up = {t * x * y - s * z, 1.0f - t * (1.0f - y * y), t * y * z + s * x};
    rotation.at = {t * x * z + s * y, t * y * z - s * x, 1.0f - t * (1.0f - z * z)};
    const std::uint32_t flags = matrix->flags;
    Combine(matrix, rotation, combine);
    // A rotation keeps row lengths and angles, so the normal and orthogonal bits survive and only
    // identity is dropped.
    matrix->flags = flags & ~MatrixTypeIdentity;
    return matrix;
}

Matrix* MatrixScale(Matrix* matrix, const Vector3* scale, std::int32_t combine) {
    if (!ValidCombine(combine)) {
        return nullptr;
    }
    // Copied first, so a scale that points into this matrix does not change halfway through.
    const Vector3 s = *scale;
    switch (combine) {
        case MatrixCombineReplace:
            matrix->right = {s.x, 0.0f, 0.0f};
            matrix->up = {0.0f, s.y, 0.0f};
            matrix->at = {0.0f, 0.0f, s.z};
            matrix->position = {0.0f, 0.0f, 0.0f};
            break;
        // Scaling before the old transform stretches its rows and leaves the position alone. The
        // default case scales afterwards, by column, so with a scale of 2 a position of (1, 2, 3)
        // becomes (2, 4, 6).
        case MatrixCombinePreConcat:
            matrix->right = Vector3Scale(matrix->right, s.x);
            matrix->up = Vector3Scale(matrix->up, s.y);
            matrix->at = Vector3Scale(matrix->at, s.z);
            break;
        default:
            for (Vector3* row : {&matrix->right, &matrix->up, &matrix->at, &matrix->position}) {
                *row = {row->x * s.x, row->y * s.y, row->z * s.z};
            }
            break;
    }
    matrix->flags &= ~MatrixTypeMask;
    return matrix;
}

Matrix* MatrixTranslate(Matrix* matrix, const Vector3* offset, std::int32_t combine) {
    if (!ValidCombine(combine)) {
        return nullptr;
    }
    const Vector3 v = *offset;
    Vector3& p = matrix->position;
    switch (combine) {
        case MatrixCombineReplace:
            // CopyRows does not bring the identity's flags along, so the two that still hold after
            // a move are set by hand.
            CopyRows(matrix, kMatrixIdentity);
            p = v;
            matrix->flags |= MatrixTypeNormal | MatrixTypeOrthogonal;
            break;
        case MatrixCombinePreConcat: {
            const Matrix& m = *matrix;
            // The offset is carried through the old rows before it is added; all three sums are
            // formed before p is overwritten.
            p = {v.x * m.right.x + v.y * m.up.x + v.z * m.at.x + p.x,
                 v.x * m.right.y + v.y * m.up.y + v.z * m.at.y + p.y,
                 v.x * m.right.z + v.y * m.up.z + v.z * m.at.z + p.z};
            break;
        }
        default:
            p = {p.x + v.x, p.y + v.y, p.z + v.z};
            break;
    }
    matrix->flags &= ~MatrixTypeIdentity;
    return matrix;
}

Matrix* MatrixTransform(Matrix* matrix, const Matrix* other, std::int32_t combine) {
    if (!ValidCombine(combine)) {
        return nullptr;
    }
    if (combine == MatrixCombineReplace) {
        *matrix = *other;
        return matrix;
    }
    const std::uint32_t flags = matrix->flags;
    Combine(matrix, *other, combine);
    // Nothing is known about how the other matrix affects the rows, so all three type bits go.
    matrix->flags = flags & ~MatrixTypeMask;
    return matrix;
}

Matrix* MatrixClassify(Matrix* matrix, float tolerance) {
    const Matrix& m = *matrix;
    // Each measure is a sum of squared deviations, so the tolerance applies to the sum, not to
    // single elements. One row of length 1.1 gives (1.21 - 1) squared, about 0.044, and fails a
    // tolerance of 0.01.
    const float normality = Squared(Vector3Dot(m.right, m.right) - 1.0f) + Squared(Vector3Dot(m.up, m.up) - 1.0f) +
                            Squared(Vector3Dot(m.at, m.at) - 1.0f);
    const float orthogonality =
        Squared(Vector3Dot(m.right, m.up)) + Squared(Vector3Dot(m.right, m.at)) + Squared(Vector3Dot(m.up, m.at));
    const float identity = Vector3Dot(m.position, m.position) + Squared(m.right.x - 1.0f) + Squared(m.right.y) +
                           Squared(m.right.z) + Squared(m.up.x) + Squared(m.up.y - 1.0f) + Squared(m.up.z) +
                           Squared(m.at.x) + Squared(m.at.y) + Squared(m.at.z - 1.0f);
    std::uint32_t type = 0;
    if (normality <= tolerance) {
        type |= MatrixTypeNormal;
    }
    if (orthogonality <= tolerance) {
        type |= MatrixTypeOrthogonal;
    }
    if (normality <= tolerance && orthogonality <= tolerance && identity <= tolerance) {
        type |= MatrixTypeIdentity;
    }
    matrix->flags = (matrix->flags & ~MatrixTypeMask) | type;
    return matrix;
}

Matrix* MatrixMarkModified(Matrix* matrix) {
    matrix->flags &= ~MatrixTypeMask;
    return matrix;
}

// The signed volume spanned by the rows, negative when the transform mirrors; the position plays
// no part. Rows scaled by 2, 3 and 4 give 24.
float MatrixDeterminant(const Matrix* matrix) {
    return Vector3Dot(matrix->right, Vector3Cross(matrix->up, matrix->at));
}

std::int32_t MatrixSetMultiplyFunction(MatrixMultiplyFunction function) {
    Module()->multiply = function != nullptr ? function : MultiplyDefault;
    return 1;
}

// Replaces the whole setting rather than adding bits, so 0 turns the shortcuts off.
std::int32_t MatrixSetOptimizations(std::uint32_t flags) {
    Module()->optimizations = flags;
    return 1;
}

std::uint32_t MatrixGetOptimizations() {
    return Module()->optimizations;
}

bool MatrixModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(MatrixModule), CoreModuleMatrices, ModuleStart, ModuleStop);
    return moduleOffset >= 0;
}

} // namespace engine
