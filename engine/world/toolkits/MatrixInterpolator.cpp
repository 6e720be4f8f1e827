/*
 * Produces in-between transforms from two end matrices. Setting the matrices works out one axis
 * and angle for the whole move, and each interpolation then applies a fraction of that angle to
 * the start, or blends the rows when the linear flag is set. Positions are blended in a straight
 * line either way. The matrices must be set before interpolating, because an end the caller keeps
 * is a null pointer until then.
 */
#include "engine/world/toolkits/MatrixInterpolator.h"

#include "engine/core/base/EngineMemoryFunctions.h"

namespace engine {
namespace {

// Below this many degrees between the ends the rows are blended rather than rotated.
constexpr float kLinearDegrees = 2.0f;

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return Vector3Add(a, Vector3Scale(Vector3Sub(b, a), t));
}

// Keeps the caller's matrix, or copies it into the interpolator's own.
Matrix* Take(Matrix* own, Matrix* given, bool callers) {
    // A kept pointer means later changes to the caller's matrix reach the interpolation, while
    // axis and angle stay as they were until the matrices are set again.
    if (callers) {
        return given;
    }
    *own = *given;
    return own;
}

} // namespace

MatrixInterpolator* MatrixInterpolatorCreate(std::uint32_t flags) {
    auto* interpolator = static_cast<MatrixInterpolator*>(EngineMalloc(sizeof(MatrixInterpolator)));
    if (interpolator == nullptr) {
        return nullptr;
    }
    *interpolator = {flags, nullptr, nullptr, {0.0f, 0.0f, 0.0f}, 0.0f, 0};
    // Both pointers start out null, so the destroy call can clean up a half-built interpolator.
    if ((flags & MatrixInterpolatorCallerStart) == 0 && (interpolator->start = MatrixCreate()) == nullptr) {
        MatrixInterpolatorDestroy(interpolator);
        return nullptr;
    }
    if ((flags & MatrixInterpolatorCallerEnd) == 0 && (interpolator->end = MatrixCreate()) == nullptr) {
        MatrixInterpolatorDestroy(interpolator);
        return nullptr;
    }
    return interpolator;
}

std::int32_t MatrixInterpolatorDestroy(MatrixInterpolator* interpolator) {
    // The flags decide ownership: a matrix kept for the caller is left alone.
    if ((interpolator->flags & MatrixInterpolatorCallerStart) == 0 && interpolator->start != nullptr) {
        MatrixDestroy(interpolator->start);
    }
    if ((interpolator->flags & MatrixInterpolatorCallerEnd) == 0 && interpolator->end != nullptr) {
        MatrixDestroy(interpolator->end);
    }
    EngineFree(interpolator);
    return 1;
}

MatrixInterpolator* MatrixInterpolatorSetMatrices(MatrixInterpolator* interpolator, Matrix* start, Matrix* end) {
    interpolator->start = Take(interpolator->start, start, (interpolator->flags & MatrixInterpolatorCallerStart) != 0);
    interpolator->end = Take(interpolator->end, end, (interpolator->flags & MatrixInterpolatorCallerEnd) != 0);
    Matrix inverse{};
    MatrixInvert(&inverse, interpolator->start);
    Matrix relative{};
    // Inverse start times end is the transform that, applied after the start, gives the end. The
    // interpolation concatenates its partial rotation on that same side.
    MatrixMultiply(&relative, &inverse, interpolator->end);
    Vector3 centre{};
    MatrixQueryRotate(&relative, &interpolator->axis, &interpolator->angle, &centre);
    // Overwrites any earlier choice, so a forced mode has to be set after the matrices. Ends 1.5
    // degrees apart blend; ends 2 degrees apart rotate.
    interpolator->linear = interpolator->angle < kLinearDegrees ? 1 : 0;
    return interpolator;
}

MatrixInterpolator* MatrixInterpolatorSetLinear(MatrixInterpolator* interpolator, std::int32_t linear) {
    interpolator->linear = linear;
    return interpolator;
}

Matrix* MatrixInterpolatorInterpolate(const MatrixInterpolator* interpolator, Matrix* out, float t) {
    if (t <= 0.0f || t >= 1.0f) {
        const Matrix* end = t <= 0.0f ? interpolator->start : interpolator->end;
        if (out != end) {
            *out = *end;
        }
        return out;
    }
    // Copies, since the output may be either end.
    const Matrix start = *interpolator->start;
    const Matrix end = *interpolator->end;
    if (interpolator->linear != 0) {
        out->right = Lerp(start.right, end.right, t);
        out->up = Lerp(start.up, end.up, t);
        out->at = Lerp(start.at, end.at, t);
        out->position = Lerp(start.position, end.position, t);
        // A blend of two unit rows is shorter than one: halfway between rows 90 degrees apart the
        // length is about 0.71. Normalizing restores it.
        Vector3Normalize(&out->right, &out->right);
        Vector3Normalize(&out->up, &out->up);
        Vector3Normalize(&out->at, &out->at);
        // The blended rows are no longer what the old type bits promised.
        MatrixMarkModified(out);
        return out;
    }
    *out = start;
    // The rotation is concatenated after the matrix and would swing the position about the origin
    // too, so the position is zeroed first and blended separately below.
    out->position = {0.0f, 0.0f, 0.0f};
    // For ends 90 degrees apart, t = 0.25 turns the start by 22.5 degrees.
    MatrixRotate(out, &interpolator->axis, t * interpolator->angle, MatrixCombinePostConcat);
    out->position = Lerp(start.position, end.position, t);
    return out;
}

} // namespace engine
