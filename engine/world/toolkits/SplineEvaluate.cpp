// Positions, tangents and orientations along a spline.

#include "engine/world/toolkits/Spline.h"

#include "engine/world/toolkits/SplineBasis.h"
#include "engine/world/toolkits/SplineShape.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kClassifyTolerance = 1.0f / 256.0f;

// Where a parameter falls: the segment, the table sample and the fraction towards the next sample.
struct CurvePlace {
    std::int32_t segment;
    std::int32_t sample;
    float fraction;
};

bool Locate(const Spline* spline, std::int32_t pathType, float u, CurvePlace& place) {
    if (pathType != SplinePathUniform && pathType != SplinePathEased) {
        RaiseSplineError(SplineErrorBadType);
        return false;
    }
    u = std::fabs(u);
    if (spline->type == SplineTypeClosed || u > 1.0f) {
        u -= std::trunc(u);
    }
    if (pathType == SplinePathEased) {
        u = u <= 0.5f ? 2.0f * u * u : -2.0f * u * u + 4.0f * u - 1.0f;
    }
    const std::int32_t segments = spline->controlPointCount - 3;
    const float x = static_cast<float>(segments) * u;
    // A parameter that is not a number lands at the end too, rather than anywhere outside the curve.
    if (u == 1.0f || !(x < static_cast<float>(segments))) {
        place = {segments - 1, kSplineSamples - 1, 1.0f};
        return true;
    }
    const auto segment = static_cast<std::int32_t>(x);
    const float y = (x - static_cast<float>(segment)) * static_cast<float>(kSplineSamples);
    const auto sample = static_cast<std::int32_t>(y);
    place = {segment, sample, y - static_cast<float>(sample)};
    return true;
}

void Weights(const CurvePlace& place, std::int32_t group, float w[4]) {
    for (std::int32_t i = 0; i < 4; ++i) {
        const float* table = SplineBasisTable(group + i);
        w[i] = table[place.sample] + place.fraction * (table[place.sample + 1] - table[place.sample]);
    }
}

// The four basis functions of a group at the place, applied to the segment's four control points.
Vector3 Evaluate(const Spline* spline, const CurvePlace& place, std::int32_t group) {
    const Vector3* p = SplineControlPoints(spline) + place.segment;
    float w[4];
    Weights(place, group, w);
    return {w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
            w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y,
            w[0] * p[0].z + w[1] * p[1].z + w[2] * p[2].z + w[3] * p[3].z};
}

// A derivative's basis functions sum to 0, so they apply to the control points' offsets from the first alike; so
// taken, points that coincide give exactly no direction, wherever they lie, rather than the rounding of their
// distance from the origin.
Vector3 EvaluateDerivative(const Spline* spline, const CurvePlace& place, std::int32_t group) {
    const Vector3* p = SplineControlPoints(spline) + place.segment;
    float w[4];
    Weights(place, group, w);
    const Vector3 d1 = Vector3Sub(p[1], p[0]);
    const Vector3 d2 = Vector3Sub(p[2], p[0]);
    const Vector3 d3 = Vector3Sub(p[3], p[0]);
    return {w[1] * d1.x + w[2] * d2.x + w[3] * d3.x, w[1] * d1.y + w[2] * d2.y + w[3] * d3.y,
            w[1] * d1.z + w[2] * d2.z + w[3] * d3.z};
}

// Normalises in place; a zero vector becomes `fallback`.
void UnitOr(Vector3& v, const Vector3& fallback) {
    if (Vector3NormalizeFast(&v, &v) == 0.0f) {
        v = fallback;
    }
}

constexpr Vector3 kXAxis{1.0f, 0.0f, 0.0f};
constexpr Vector3 kYAxis{0.0f, 1.0f, 0.0f};
constexpr Vector3 kZAxis{0.0f, 0.0f, 1.0f};

} // namespace

Vector3* SplineFindPosition(const Spline* spline, std::int32_t pathType, float u, Vector3* position, Vector3* tangent) {
    CurvePlace place{};
    if (!Locate(spline, pathType, u, place)) {
        return nullptr;
    }
    *position = Evaluate(spline, place, SplineBasisPosition);
    if (tangent != nullptr) {
        *tangent = EvaluateDerivative(spline, place, SplineBasisTangent);
        UnitOr(*tangent, kYAxis);
    }
    return position;
}

float SplineFindMatrix(const Spline* spline, std::int32_t pathType, float u, const Vector3* up, Matrix* matrix) {
    CurvePlace place{};
    if (!Locate(spline, pathType, u, place)) {
        return -1.0f;
    }
    Vector3 at = EvaluateDerivative(spline, place, SplineBasisTangent);
    UnitOr(at, kZAxis);
    Vector3 bend = Vector3Cross(EvaluateDerivative(spline, place, SplineBasisBend), at);
    const float curvature = Vector3Normalize(&bend, &bend);
    Vector3 upward = bend;
    if (up != nullptr) {
        upward = *up;
        UnitOr(upward, kYAxis);
    } else if (curvature == 0.0f) {
        upward = kYAxis;
    }
    Vector3 right = Vector3Cross(upward, at);
    UnitOr(right, kXAxis);
    if (up != nullptr) {
        upward = Vector3Cross(at, right);
        UnitOr(upward, kYAxis);
    }
    matrix->right = right;
    matrix->up = upward;
    matrix->at = at;
    matrix->position = Evaluate(spline, place, SplineBasisPosition);
    MatrixClassify(matrix, kClassifyTolerance);
    return curvature;
}

} // namespace engine
