/*
 * Builds and edits splines: the user points are kept as given, and the B-spline control points
 * stored behind the record are derived from them. SplineCreate allocates, copies the points and
 * runs Solve, which picks an open solution, a closed one or a plain fill; SplineSetControlPoint
 * changes one point and solves the whole curve again. Any change to the user points must be
 * followed by Solve, or the curve no longer passes through them. Open splines read the shared
 * interpolation matrices, so they need a started engine; closed ones work out their weights here.
 */
#include "engine/world/toolkits/Spline.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/toolkits/SplineBasis.h"
#include "engine/world/toolkits/SplineShape.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {
namespace {

void AddWeighted(Vector3& sum, float weight, const Vector3& point) {
    sum = {sum.x + weight * point.x, sum.y + weight * point.y, sum.z + weight * point.z};
}

// The curve starts at the first point, ends at the last and passes every point at a segment joint. Up to ten
// points this solves the equations exactly; beyond, the middle row of the ten-point solution slides along.
void SolveOpen(const Vector3* user, std::int32_t n, Vector3* control) {
    const std::int32_t k = std::min(n, kSplineWindow);
    const std::int32_t h = k / 2;
    const float* m = SplineInterpolationMatrix(k);
    // Near the start point i takes row i, near the end the row equally far from the last, and in
    // between row h. With n = 12, k = 10 and h = 5, point 6 uses row 5 over user points 1 to 10,
    // and point 11 uses row 9 over points 2 to 11.
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t row = h;
        std::int32_t first = i - h;
        if (i < h) {
            row = i;
            first = 0;
        } else if (i >= n - h) {
            row = k - n + i;
            first = n - k;
        }
        Vector3 sum{0.0f, 0.0f, 0.0f};
        for (std::int32_t j = 0; j < k; ++j) {
            AddWeighted(sum, m[row * k + j], user[first + j]);
        }
        control[i + 1] = sum;
    }
    // The matrix's end rows (4, 2) assume these mirrored points: with P[0] = P[2], the sum P[0] +
    // 4 P[1] + P[2] is 4 P[1] + 2 P[2].
    control[0] = control[2];
    control[n + 1] = control[n - 1];
}

// The periodic solution of (P[i] + 4 P[i + 1] + P[i + 2]) / 6 = U[i]: each control point is a weighted sum of
// the user points around it, exact up to ten points and a sliding window beyond.
void SolveClosed(const Vector3* user, std::int32_t n, Vector3* control) {
    const std::int32_t k = std::min(n, kSplineWindow);
    const std::int32_t h = k / 2;
    const bool even = k % 2 == 0;
    // Both sequences stay in whole numbers, so rounding enters only at the division by d. For k =
    // 4, c runs 1, 2, 7 and d is a[1] = 4.
    std::int64_t a[kSplineWindow] = {1, even ? 4 : 3};
    std::int64_t c[kSplineWindow] = {1, even ? 2 : 5};
    for (std::int32_t j = 2; j <= h; ++j) {
        a[j] = 4 * a[j - 1] - a[j - 2];
        c[j] = 4 * c[j - 1] - c[j - 2];
    }
    const auto d = static_cast<double>(even ? a[h - 1] : a[h]);
    // Signs alternate outward from c[h], which stays positive. For k = 4 the weights at offsets -1
    // to 2 are -2/4, 7/4, -2/4 and 1/4.
    for (std::int32_t j = h - 1; j >= 0; j -= 2) {
        c[j] = -c[j];
    }
    // An even window has no middle point, so it reaches one further forward than back: -4 to 5 for
    // k = 10, but -4 to 4 for k = 9.
    const std::int32_t lowest = -((k + 1) / 2 - 1);
    float weights[kSplineWindow];
    for (std::int32_t offset = lowest; offset <= h; ++offset) {
        weights[offset - lowest] = static_cast<float>(static_cast<double>(c[h - std::abs(offset)]) / d);
    }
    for (std::int32_t i = 0; i < n; ++i) {
        Vector3 sum{0.0f, 0.0f, 0.0f};
        for (std::int32_t offset = lowest; offset <= h; ++offset) {
            // The remainder of a negative number is not positive, hence the second wrap: i = 0
            // with offset -1 gives n - 1.
            AddWeighted(sum, weights[offset - lowest], user[((i + offset) % n + n) % n]);
        }
        control[i + 1] = sum;
    }
    // Repeating the loop's ends gives n segments of four consecutive control points each, the last
    // running back into the first.
    control[0] = control[n];
    control[n + 1] = control[1];
    control[n + 2] = control[2];
}

bool AllCoincide(const Vector3* points, std::int32_t n) {
    return std::all_of(points, points + n, [first = points[0]](const Vector3& p) {
        return p.x == first.x && p.y == first.y && p.z == first.z;
    });
}

// Reads the count and type back from the record, so both must be set first. An invalid shape
// raises its error and leaves the control points as they were.
bool Solve(Spline* spline) {
    const std::int32_t n = SplineUserPointCount(spline);
    if (!SplineShapeIsValid(n, spline->type)) {
        return false;
    }
    Vector3* control = SplineControlPoints(spline);
    if (AllCoincide(spline->userPoints, n)) {
        // The weights of a solution need not sum to exactly 1: a curve that is one point must be that point,
        // so that it has no direction at all, rather than an arbitrary one from the rounding.
        std::fill(control, control + spline->controlPointCount, spline->userPoints[0]);
    } else if (spline->type == SplineTypeOpen) {
        SolveOpen(spline->userPoints, n, control);
    } else {
        SolveClosed(spline->userPoints, n, control);
    }
    return true;
}

// Bounds are those of the user points: a closed spline of 5 has 8 control points but accepts 0 to
// 4.
bool InRange(const Spline* spline, std::int32_t index) {
    if (index >= 0 && index < SplineUserPointCount(spline)) {
        return true;
    }
    RaiseSplineError(ErrorMakeCode(ErrorInvalidMode, "control point out of range"));
    return false;
}

} // namespace

Spline* SplineCreate(std::int32_t pointCount, std::int32_t type, const Vector3* points) {
    if (!SplineShapeIsValid(pointCount, type)) {
        return nullptr;
    }
    // Added in 64 bits, since a point count near the 32-bit maximum would overflow with the 2 or 3
    // extra points.
    const std::int64_t controlPoints = std::int64_t{pointCount} + SplineExtraControlPoints(type);
    if (controlPoints > std::numeric_limits<std::int32_t>::max()) {
        RaiseSplineError(ErrorOutOfMemory);
        return nullptr;
    }
    auto* spline =
        static_cast<Spline*>(EngineMalloc(sizeof(Spline) + static_cast<std::size_t>(controlPoints) * sizeof(Vector3)));
    if (spline == nullptr) {
        return nullptr;
    }
    *spline = {};
    spline->objectType = kSplineObjectType;
    spline->controlPointCount = static_cast<std::int32_t>(controlPoints);
    spline->type = type;
    const std::size_t userBytes = static_cast<std::size_t>(pointCount) * sizeof(Vector3);
    spline->userPoints = static_cast<Vector3*>(EngineMalloc(userBytes));
    if (spline->userPoints == nullptr) {
        EngineFree(spline);
        return nullptr;
    }
    std::memcpy(spline->userPoints, points, userBytes);
    // The result can be ignored: Solve repeats the shape check already passed above.
    Solve(spline);
    return spline;
}

// The control points share the record's block and go with it, so the record is freed last, after
// its pointers have been read.
std::int32_t SplineDestroy(Spline* spline) {
    EngineFree(spline->userPoints);
    if (spline->reservedPointer != nullptr) {
        EngineFree(spline->reservedPointer);
    }
    EngineFree(spline);
    return 1;
}

Spline* SplineClone(const Spline* spline) {
    return SplineCreate(SplineUserPointCount(spline), spline->type, spline->userPoints);
}

std::int32_t SplineGetNumControlPoints(const Spline* spline) {
    if (spline->type != SplineTypeOpen && spline->type != SplineTypeClosed) {
        RaiseSplineError(SplineErrorBadType);
        return 0;
    }
    return SplineUserPointCount(spline);
}

Vector3* SplineGetControlPoint(const Spline* spline, std::int32_t index, Vector3* point) {
    if (!InRange(spline, index)) {
        return nullptr;
    }
    *point = spline->userPoints[index];
    return point;
}

Spline* SplineSetControlPoint(Spline* spline, std::int32_t index, const Vector3* point) {
    if (!InRange(spline, index)) {
        return nullptr;
    }
    spline->userPoints[index] = *point;
    // The point is already stored here, so it stays changed even if the solve fails.
    return Solve(spline) ? spline : nullptr;
}

} // namespace engine
