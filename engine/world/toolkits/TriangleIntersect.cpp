#include "engine/world/toolkits/TriangleIntersect.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

// How far inside the triangle's range, as a share of the determinant, the segment test still counts a hit.
constexpr float kLineTolerance = 0.00001f;
// Below this determinant the triangle faces away from the segment or lies along it.
constexpr float kLineMinDeterminant = 0.00000001f;

// A vector's coordinates by axis number, 0 to 2.
constexpr float Vector3::*kAxes[] = {&Vector3::x, &Vector3::y, &Vector3::z};

// The three coordinates lie on one side of the sphere's slab on `axis`. Sign bits decide, as the cheapest test
// before any multiplication: a negative zero counts as negative.
bool OutsideSlab(const Vector3& a, const Vector3& b, const Vector3& d, float radius, int axis) {
    const float ca = a.*kAxes[axis];
    const float cb = b.*kAxes[axis];
    const float cd = d.*kAxes[axis];
    if (!std::signbit(ca) && !std::signbit(cb) && !std::signbit(cd)) {
        return !std::signbit(ca - radius) && !std::signbit(cb - radius) && !std::signbit(cd - radius);
    }
    if (std::signbit(ca) && std::signbit(cb) && std::signbit(cd)) {
        return std::signbit(ca + radius) && std::signbit(cb + radius) && std::signbit(cd + radius);
    }
    return false;
}

// The centre (the origin here) lies beyond the nearest vertex, away from the whole triangle.
bool BeyondNearestVertex(const Vector3& a, const Vector3& b, const Vector3& d) {
    const float aa = Vector3Dot(a, a);
    const float bb = Vector3Dot(b, b);
    const float dd = Vector3Dot(d, d);
    const Vector3* nearest;
    const Vector3* other1;
    const Vector3* other2;
    if (bb <= aa && bb <= dd) {
        nearest = &b, other1 = &a, other2 = &d;
    } else if (bb <= aa) {
        nearest = &d, other1 = &a, other2 = &b;
    } else if (aa <= dd) {
        nearest = &a, other1 = &b, other2 = &d;
    } else {
        nearest = &d, other1 = &a, other2 = &b;
    }
    const float mm = Vector3Dot(*nearest, *nearest);
    return mm < Vector3Dot(*nearest, *other1) && mm < Vector3Dot(*nearest, *other2);
}

// The centre lies outside the triangle beyond the edge (from, to), farther than the radius from its line.
bool BeyondEdge(const Vector3& from, const Vector3& to, const Vector3& third, float radiusSquared) {
    const Vector3 edge = Vector3Sub(to, from);
    const Vector3 nearest = Vector3Sub(from, Vector3Scale(edge, Vector3Dot(from, edge) / Vector3Dot(edge, edge)));
    const float nn = Vector3Dot(nearest, nearest);
    return nn > radiusSquared && nn < Vector3Dot(nearest, third);
}

// A vertex's position against the box's six face planes: per axis, bit 2 x axis when it lies beyond the maximum,
// the next bit up when it lies below the minimum.
std::uint32_t OutcodeOf(const BBox& box, const Vector3& p) {
    std::uint32_t code = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (p.*kAxes[axis] > box.sup.*kAxes[axis]) {
            code |= 1u << (2 * axis);
        } else if (p.*kAxes[axis] < box.inf.*kAxes[axis]) {
            code |= 2u << (2 * axis);
        }
    }
    return code;
}

// `value / scale` lies strictly between `low` and `high`, decided without dividing.
bool StrictlyBetweenScaled(float value, float scale, float low, float high) {
    return scale > 0.0f ? low * scale < value && value < high * scale : low * scale > value && value > high * scale;
}

// The line through `from` and `to` crosses the plane `axis` = `plane` strictly inside the box's face there. Only
// asked of a face that one end lies beyond and the other does not, so the edge is never parallel to it.
bool EdgeCrossesFace(const BBox& box, const Vector3& from, const Vector3& to, int axis, float plane) {
    const Vector3 edge = Vector3Sub(to, from);
    const float along = edge.*kAxes[axis];
    const float reach = plane - from.*kAxes[axis];
    for (int other = 0; other < 3; ++other) {
        // The crossing's coordinate, from + edge * reach / along, relative to `from` and scaled by `along`.
        if (other != axis &&
            !StrictlyBetweenScaled(reach * edge.*kAxes[other], along, box.inf.*kAxes[other] - from.*kAxes[other],
                                   box.sup.*kAxes[other] - from.*kAxes[other])) {
            return false;
        }
    }
    return true;
}

bool EdgeCrossesBox(const BBox& box, const Vector3& from, const Vector3& to, std::uint32_t fromCode,
                    std::uint32_t toCode) {
    if ((fromCode & toCode) != 0) {
        return false;
    }
    const std::uint32_t split = fromCode ^ toCode;
    for (int axis = 0; axis < 3; ++axis) {
        if ((split & (1u << (2 * axis))) != 0 && EdgeCrossesFace(box, from, to, axis, box.sup.*kAxes[axis])) {
            return true;
        }
        if ((split & (2u << (2 * axis))) != 0 && EdgeCrossesFace(box, from, to, axis, box.inf.*kAxes[axis])) {
            return true;
        }
    }
    return false;
}

// Whether the triangle's plane crosses, strictly inside the triangle, the box diagonal most nearly along its normal.
bool TriangleCrossesDiagonal(const BBox& box, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    const Vector3 e1 = Vector3Sub(p1, p0);
    const Vector3 e2 = Vector3Sub(p2, p0);
    const Vector3 n = Vector3Cross(e1, e2);
    Vector3 start = box.inf;
    Vector3 end = box.sup;
    for (int axis = 1; axis < 3; ++axis) {
        if (std::signbit(n.*kAxes[axis]) != std::signbit(n.x)) {
            std::swap(start.*kAxes[axis], end.*kAxes[axis]);
        }
    }
    const Vector3 diagonal = Vector3Sub(end, start);
    const Vector3 w = Vector3Sub(start, p0);
    const float den = -Vector3Dot(n, diagonal);
    const float plane = Vector3Dot(n, w);
    const Vector3 c = Vector3Cross(w, diagonal);
    const float u = Vector3Dot(e2, c);
    const float v = -Vector3Dot(e1, c);
    if (den >= 0.0f) {
        return 0.0f < plane && plane < den && 0.0f < u && u < den && 0.0f < v && u + v < den;
    }
    return 0.0f > plane && plane > den && 0.0f > u && u > den && 0.0f > v && u + v > den;
}

} // namespace

std::int32_t TriangleIntersectSphere(const Sphere* sphere, const Vector3* p0, const Vector3* p1, const Vector3* p2,
                                     Vector3* normal, float* distance) {
    const float radius = sphere->radius;
    const Vector3 a = Vector3Sub(*p0, sphere->centre);
    const Vector3 b = Vector3Sub(*p1, sphere->centre);
    const Vector3 d = Vector3Sub(*p2, sphere->centre);
    for (int axis = 0; axis < 3; ++axis) {
        if (OutsideSlab(a, b, d, radius, axis)) {
            return 0;
        }
    }

    Vector3 n = Vector3Cross(Vector3Sub(*p1, *p0), Vector3Sub(*p2, *p0));
    const float nn = Vector3Dot(n, n);
    if (!(nn > 0.0f)) {
        return 0; // degenerate
    }
    n = Vector3Scale(n, InvSqrtFromTable(nn));
    const float offset = Vector3Dot(n, a);
    if (offset < -radius || offset > radius) {
        return 0;
    }
    *normal = n;
    *distance = -offset;

    const float radiusSquared = radius * radius;
    if (Vector3Dot(a, a) <= radiusSquared || Vector3Dot(b, b) <= radiusSquared || Vector3Dot(d, d) <= radiusSquared) {
        return 1;
    }
    if (BeyondNearestVertex(a, b, d)) {
        return 0;
    }
    if (BeyondEdge(a, b, d, radiusSquared) || BeyondEdge(b, d, a, radiusSquared) ||
        BeyondEdge(d, a, b, radiusSquared)) {
        return 0;
    }
    return 1;
}

std::int32_t TriangleIntersectBox(const BBox* box, const Vector3* p0, const Vector3* p1, const Vector3* p2) {
    const std::uint32_t c0 = OutcodeOf(*box, *p0);
    if (c0 == 0) {
        return 1;
    }
    const std::uint32_t c1 = OutcodeOf(*box, *p1);
    if (c1 == 0) {
        return 1;
    }
    const std::uint32_t c2 = OutcodeOf(*box, *p2);
    if (c2 == 0) {
        return 1;
    }
    if ((c0 & c1 & c2) != 0) {
        return 0;
    }
    if (EdgeCrossesBox(*box, *p0, *p1, c0, c1) || EdgeCrossesBox(*box, *p0, *p2, c0, c2) ||
        EdgeCrossesBox(*box, *p1, *p2, c1, c2)) {
        return 1;
    }
    return TriangleCrossesDiagonal(*box, *p0, *p1, *p2) ? 1 : 0;
}

std::int32_t TriangleIntersectLine(const Vector3* start, const Vector3* delta, const Vector3* p0, const Vector3* p1,
                                   const Vector3* p2, float* fraction) {
    const Vector3 e1 = Vector3Sub(*p1, *p0);
    const Vector3 e2 = Vector3Sub(*p2, *p0);
    const Vector3 s = Vector3Sub(*start, *p0);
    const Vector3 p = Vector3Cross(*delta, e2);
    const float det = Vector3Dot(p, e1);
    if (det <= kLineMinDeterminant) {
        return 0;
    }
    const float tolerance = det * kLineTolerance;
    const float u = Vector3Dot(p, s);
    if (u < -tolerance || u > det + tolerance) {
        return 0;
    }
    const Vector3 q = Vector3Cross(s, e1);
    const float v = Vector3Dot(*delta, q);
    if (v < -tolerance || u + v > det + tolerance) {
        return 0;
    }
    const float t = Vector3Dot(e2, q);
    if (t < -tolerance || t > det + tolerance) {
        return 0;
    }
    *fraction = t / det;
    return 1;
}

} // namespace engine
