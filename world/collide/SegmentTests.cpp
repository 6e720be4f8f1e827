/*
 * Tests segments and lines against triangles and spheres, and fits a root sphere around triangles.
 * Corners turns a triangle number into three positions, and SegmentHitsTriangle does the geometry
 * for both loops: SegmentHitsTriangles stops at the first hit, while SegmentFindTriangles adds
 * each one to TheLineHitList. That list is not cleared here, so the hits of several objects can
 * gather in it.
 */
#include "world/collide/SegmentTests.h"

#include "world/collide/Collideable.h"
#include "world/collide/LineHitList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using engine::Vector3;
using engine::Vector3Cross;
using engine::Vector3Dot;
using engine::Vector3Sub;

// A limit on the determinant, not on an angle: det also grows with the segment's length and the
// triangle's area.
constexpr float kParallel = 0.000001f;

Vector3 PositionOf(const void* vertices, std::int32_t stride, std::int32_t index) {
    // The position must stand first in each vertex; memcpy reads it whatever the alignment of the
    // data.
    Vector3 position;
    std::memcpy(&position, static_cast<const std::uint8_t*>(vertices) + static_cast<std::ptrdiff_t>(index) * stride,
                sizeof position);
    return position;
}

// The corners of triangle `triangle`.
void Corners(const void* vertices, std::int32_t stride, const std::uint16_t* indices, std::int32_t triangle,
             Vector3 (&corners)[3]) {
    for (std::int32_t k = 0; k < 3; ++k) {
        // Triangle 2 takes slots 6, 7 and 8, looked up in the index list or, without one, used as
        // vertex numbers directly.
        const std::int32_t n = 3 * triangle + k;
        corners[k] = PositionOf(vertices, stride, indices != nullptr ? indices[n] : n);
    }
}

} // namespace

bool SegmentHitsTriangle(const Vector3& start, const Vector3& end, const Vector3& a, const Vector3& b, const Vector3& c,
                         Vector3* hit) {
    // Solves for t along the segment and the weights u of b and w of c. For a (0, 0, 0), b (4, 0,
    // 0), c (0, 0, 4) and a segment from (1, 2, 1) to (1, -2, 1), det is -64, u and w are 0.25, t
    // is 0.5 and the hit is (1, 0, 1).
    const Vector3 direction = Vector3Sub(end, start);
    const Vector3 p = Vector3Sub(b, a);
    const Vector3 q = Vector3Sub(c, a);
    const Vector3 dq = Vector3Cross(direction, q);
    const float det = Vector3Dot(p, dq);
    // Either sign of det passes, so a triangle can be hit from both faces.
    if (det > -kParallel && det < kParallel) {
        return false;
    }
    const Vector3 fromA = Vector3Sub(start, a);
    const float u = Vector3Dot(fromA, dq) / det;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    const Vector3 fp = Vector3Cross(fromA, p);
    const float w = Vector3Dot(direction, fp) / det;
    if (w < 0.0f || u + w > 1.0f) {
        return false;
    }
    const float t = Vector3Dot(q, fp) / det;
    if (t < 0.0f || t > 1.0f) {
        return false;
    }
    if (hit != nullptr) {
        *hit = engine::Vector3Add(start, engine::Vector3Scale(direction, t));
    }
    return true;
}

bool SegmentHitsTriangles(const Vector3& start, const Vector3& end, const void* vertices, std::int32_t stride,
                          const std::uint16_t* indices, std::int32_t triangleCount) {
    for (std::int32_t triangle = 0; triangle < triangleCount; ++triangle) {
        Vector3 corners[3];
        Corners(vertices, stride, indices, triangle, corners);
        if (SegmentHitsTriangle(start, end, corners[0], corners[1], corners[2], nullptr)) {
            return true;
        }
    }
    return false;
}

bool SegmentFindTriangles(const Vector3& start, const Vector3& end, const void* vertices, std::int32_t stride,
                          const std::uint16_t* indices, std::int32_t triangleCount, Collideable* object) {
    bool found = false;
    for (std::int32_t triangle = 0; triangle < triangleCount; ++triangle) {
        Vector3 corners[3];
        Corners(vertices, stride, indices, triangle, corners);
        Vector3 point;
        if (SegmentHitsTriangle(start, end, corners[0], corners[1], corners[2], &point)) {
            // A full list does not change the result: the hit still counts as found.
            TheLineHitList.Add(object, point);
            found = true;
        }
    }
    return found;
}

bool SegmentFindTrianglesVec(const Vector3& start, const Vector3& end, const Vector3* vertices,
                             const std::uint16_t* indices, std::int32_t triangleCount, Collideable* object) {
    return SegmentFindTriangles(start, end, vertices, sizeof(Vector3), indices, triangleCount, object);
}

bool LineNearSphere(const Vector3& start, const Vector3& end, const BoundingSphere& sphere) {
    return LineNearSphereRadius(start, end, sphere.centre, sphere.radius);
}

bool LineNearSphereRadius(const Vector3& start, const Vector3& end, const Vector3& centre, float radius) {
    const Vector3 direction = Vector3Sub(end, start);
    const float length2 = Vector3Dot(direction, direction);
    Vector3 nearest = start;
    if (length2 > 0.0f) {
        // t is not clamped, so the line runs on past both ends; without length, only the start
        // point is compared.
        const float t = Vector3Dot(Vector3Sub(centre, start), direction) / length2;
        nearest = engine::Vector3Add(start, engine::Vector3Scale(direction, t));
    }
    const Vector3 offset = Vector3Sub(centre, nearest);
    // Strictly less, so a line that just touches the sphere is not near.
    return Vector3Dot(offset, offset) < radius * radius;
}

void BoundTriangles(Collideable& object, const void* vertices, std::int32_t stride, const std::uint16_t* indices,
                    std::int32_t triangleCount) {
    Vector3 low{9999999.0f, 9999999.0f, 9999999.0f};
    Vector3 high{-9999999.0f, -9999999.0f, -9999999.0f};
    for (std::int32_t triangle = 0; triangle < triangleCount; ++triangle) {
        Vector3 corners[3];
        Corners(vertices, stride, indices, triangle, corners);
        for (const Vector3& v : corners) {
            low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
        }
    }
    BoundingSphere& root = object.bounds.Root();
    // The sphere passes through the corners of the triangles' box: a box of 2 by 4 by 4 has a
    // diagonal of 6 and so a radius of 3. Further nodes are left as they are.
    root.centre = engine::Vector3Scale(engine::Vector3Add(low, high), 0.5f);
    const Vector3 diagonal = Vector3Sub(high, low);
    root.radius = 0.5f * std::sqrt(Vector3Dot(diagonal, diagonal));
    root.radiusSquared = root.radius * root.radius;
}
