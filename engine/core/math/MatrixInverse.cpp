// Inversion, ortho-normalisation and the rotation a matrix performs.

#include "engine/core/math/Matrix.h"

#include "engine/core/math/Angles.h"

#include <cmath>
#include <initializer_list>

namespace engine {
namespace {

// Below this length of the skew part a rotation near a half turn takes its axis from the diagonal.
constexpr float kHalfTurnSkew = 0.01f;

struct Rows {
    Vector3 right;
    Vector3 up;
    Vector3 at;
};

// The row vector v times the rows.
Vector3 Times(const Vector3& v, const Rows& m) {
    return {v.x * m.right.x + v.y * m.up.x + v.z * m.at.x, v.x * m.right.y + v.y * m.up.y + v.z * m.at.y,
            v.x * m.right.z + v.y * m.up.z + v.z * m.at.z};
}

// The inverse from the cofactors, with the determinant expanded along the first column. A determinant of
// exactly 0 leaves the adjugate undivided.
Rows Inverse(const Rows& m) {
    const Vector3& r = m.right;
    const Vector3& u = m.up;
    const Vector3& a = m.at;
    const float c00 = u.y * a.z - u.z * a.y;
    const float c01 = -(u.x * a.z - u.z * a.x);
    const float c02 = u.x * a.y - u.y * a.x;
    const float c10 = -(r.y * a.z - r.z * a.y);
    const float c11 = r.x * a.z - r.z * a.x;
    const float c12 = -(r.x * a.y - r.y * a.x);
    const float c20 = r.y * u.z - r.z * u.y;
    const float c21 = -(r.x * u.z - r.z * u.x);
    const float c22 = r.x * u.y - r.y * u.x;
    const float determinant = r.x * c00 + u.x * c10 + a.x * c20;
    Rows inverse{{c00, c10, c20}, {c01, c11, c21}, {c02, c12, c22}};
    if (determinant != 0.0f) {
        for (Vector3* row : {&inverse.right, &inverse.up, &inverse.at}) {
            *row = {row->x / determinant, row->y / determinant, row->z / determinant};
        }
    }
    return inverse;
}

Vector3 Unit(const Vector3& v) {
    Vector3 unit;
    Vector3NormalizeFast(&unit, &v);
    return unit;
}

// Rebuilds the other two rows from the one kept, each as the unit cross product of two others.
void KeepRight(Rows& m) {
    m.at = Unit(Vector3Cross(m.right, m.up));
    m.up = Unit(Vector3Cross(m.at, m.right));
}

void KeepUp(Rows& m) {
    m.right = Unit(Vector3Cross(m.up, m.at));
    m.at = Unit(Vector3Cross(m.right, m.up));
}

void KeepAt(Rows& m) {
    m.up = Unit(Vector3Cross(m.at, m.right));
    m.right = Unit(Vector3Cross(m.up, m.at));
}

// The axis of a half turn, from its largest diagonal element.
Vector3 HalfTurnAxis(const Matrix& m) {
    Vector3 axis;
    if (m.right.x > m.up.y && m.right.x > m.at.z) {
        axis = {2.0f * (m.right.x + 1.0f), m.up.x + m.right.y, m.at.x + m.right.z};
    } else if (m.up.y >= m.right.x && m.up.y > m.at.z) {
        axis = {m.up.x + m.right.y, 2.0f * (m.up.y + 1.0f), m.at.y + m.up.z};
    } else {
        axis = {m.at.x + m.right.z, m.at.y + m.up.z, 2.0f * (m.at.z + 1.0f)};
    }
    return Vector3Scale(axis, InvSqrtFromTable(Vector3LengthSquared(axis)));
}

} // namespace

Matrix* MatrixInvert(Matrix* destination, const Matrix* source) {
    const Matrix& s = *source;
    if ((MatrixGetOptimizations() & MatrixOptimizeIdentity) != 0 && (s.flags & MatrixTypeIdentity) != 0) {
        *destination = s;
        return destination;
    }
    constexpr std::uint32_t orthonormal = MatrixTypeNormal | MatrixTypeOrthogonal;
    const Vector3 p = s.position;
    Rows inverse;
    if ((s.flags & orthonormal) == orthonormal) {
        inverse = {{s.right.x, s.up.x, s.at.x}, {s.right.y, s.up.y, s.at.y}, {s.right.z, s.up.z, s.at.z}};
        destination->position = {-Vector3Dot(p, s.right), -Vector3Dot(p, s.up), -Vector3Dot(p, s.at)};
        destination->flags = (destination->flags & ~MatrixTypeMask) | orthonormal;
    } else {
        inverse = Inverse({s.right, s.up, s.at});
        destination->position = Vector3Negate(Times(p, inverse));
        destination->flags &= ~MatrixTypeIdentity;
    }
    destination->right = inverse.right;
    destination->up = inverse.up;
    destination->at = inverse.at;
    return destination;
}

Matrix* MatrixOrthoNormalize(Matrix* destination, const Matrix* source) {
    Rows m{Unit(source->right), Unit(source->up), Unit(source->at)};
    const auto isZero = [](const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; };
    if (isZero(m.right)) {
        KeepUp(m);
    } else if (isZero(m.up)) {
        KeepAt(m);
    } else if (isZero(m.at)) {
        KeepRight(m);
    } else {
        // Keep the row that is most nearly perpendicular to the others.
        const float a = std::fabs(Vector3Dot(m.at, m.right));
        const float b = std::fabs(Vector3Dot(m.at, m.up));
        const float c = std::fabs(Vector3Dot(m.right, m.up));
        if (a <= b) {
            a < c ? KeepAt(m) : KeepRight(m);
        } else {
            c > b ? KeepUp(m) : KeepRight(m);
        }
    }
    destination->right = m.right;
    destination->up = m.up;
    destination->at = m.at;
    destination->position = source->position;
    destination->flags = (destination->flags & ~MatrixTypeMask) | MatrixTypeNormal | MatrixTypeOrthogonal;
    return destination;
}

void MatrixQueryRotate(const Matrix* matrix, Vector3* axis, float* degrees, Vector3* centre) {
    const Matrix& m = *matrix;
    const Vector3 skew{m.up.z - m.at.y, m.at.x - m.right.z, m.right.y - m.up.x};
    const float g = Vector3Length(skew);
    const float c = m.right.x + m.up.y + m.at.z - 1.0f;
    *axis = g > 0.0f ? Vector3{skew.x / g, skew.y / g, skew.z / g} : Vector3{0.0f, 0.0f, 0.0f};
    *degrees = std::atan2(g, c) * engine::kDegreesPerRadian;
    if (g <= kHalfTurnSkew && c <= 0.0f) {
        *axis = HalfTurnAxis(m);
    }
    // The fixed point c = c R + position, solved as position (I - R)^-1.
    const Rows fixed{{1.0f - m.right.x, -m.right.y, -m.right.z},
                     {-m.up.x, 1.0f - m.up.y, -m.up.z},
                     {-m.at.x, -m.at.y, 1.0f - m.at.z}};
    *centre = Times(m.position, Inverse(fixed));
}

} // namespace engine
