/*
 * Finds crossings as a pair of parameters, one along each segment, and builds the polygon tests on
 * them. The segment tests share CrossingParameters and differ in the ranges they accept. Triangle
 * and quad tests instead ask PointInsideEdgeXZ about one edge after another, so the direction in
 * which their corners are listed matters.
 */
#include "world/collide/PlaneTests.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Vector3;

// The two segments' parameters; false without extent or when parallel.
bool CrossingParameters(const Vector3& a, const Vector3& b, const Vector3& p, const Vector3& q, float& s, float& t) {
    // Solves a + s r = p + t e, where r and e are the two extents, by crossing both sides with e
    // for s and with r for t. For a (0, 0), b (4, 0), p (1, -1) and q (1, 3), det is 16 and s and
    // t are both 0.25: they meet at (1, 0).
    const float rx = b.x - a.x;
    const float rz = b.z - a.z;
    const float ex = q.x - p.x;
    const float ez = q.z - p.z;
    if ((rx == 0.0f && rz == 0.0f) || (ex == 0.0f && ez == 0.0f)) {
        return false;
    }
    const float det = rx * ez - rz * ex;
    if (det == 0.0f) {
        return false;
    }
    const float wx = p.x - a.x;
    const float wz = p.z - a.z;
    s = (wx * ez - wz * ex) / det;
    t = (wx * rz - wz * rx) / det;
    return true;
}

Vector3 Along(const Vector3& from, const Vector3& to, float t) {
    return engine::Vector3Add(from, engine::Vector3Scale(engine::Vector3Sub(to, from), t));
}

} // namespace

bool SegmentsCrossXZ(const Vector3& a, const Vector3& b, const Vector3& p, const Vector3& q, Vector3& point) {
    float s = 0.0f;
    float t = 0.0f;
    // The open upper ends give a corner shared by two edges of an outline to the edge that starts
    // there.
    if (!CrossingParameters(a, b, p, q, s, t) || s < 0.0f || s >= 1.0f || t < 0.0f || t >= 1.0f) {
        return false;
    }
    // The height comes from p-q, so swapping the two segments can change point.y.
    point = Along(p, q, t);
    return true;
}

bool SegmentsCrossXZ(const Vector3& a, const Vector3& b, const Vector3& p, const Vector3& q) {
    Vector3 point{};
    return SegmentsCrossXZ(a, b, p, q, point);
}

bool SegmentCrossesLineXZ(const Vector3& a, const Vector3& b, const Vector3& p, const Vector3& q, Vector3& point) {
    float s = 0.0f;
    float t = 0.0f;
    if (!CrossingParameters(a, b, p, q, s, t) || s < 0.0f || s > 1.0f) {
        return false;
    }
    point = Along(p, q, t);
    return true;
}

bool PointInsideEdgeXZ(const Vector3& point, const Vector3& from, const Vector3& to) {
    const Vector3 edge{to.x - from.x, 0.0f, to.z - from.z};
    // A quad with two corners together is thus judged by its other three edges.
    if (edge.x * edge.x + edge.z * edge.z < 0.5f) {
        return true;
    }
    // Turned so that the edge runs along -z, the inner side lies at x <= 0: the sign of this cross product.
    return (point.z - from.z) * edge.x - (point.x - from.x) * edge.z <= 0.0f;
}

bool PointInTriangleXZ(const Vector3& point, const Vector3& a, const Vector3& b, const Vector3& c) {
    // The triangle (0, 0), (4, 0), (2, -3) holds the point (2, -1); with the same corners listed
    // in reverse, the point fails.
    return PointInsideEdgeXZ(point, a, b) && PointInsideEdgeXZ(point, b, c) && PointInsideEdgeXZ(point, c, a);
}

bool PointInQuadXZ(const Vector3& point, const Vector3 (&corners)[4], bool checkBox) {
    if (checkBox) {
        Vector3 low = corners[0];
        Vector3 high = corners[0];
        for (const Vector3& c : corners) {
            low = {std::min(low.x, c.x), 0.0f, std::min(low.z, c.z)};
            high = {std::max(high.x, c.x), 0.0f, std::max(high.z, c.z)};
        }
        // When all four edges are too short to judge, only this box limits the result.
        if (!PointInBoxXZ(point, low, high)) {
            return false;
        }
    }
    for (std::size_t k = 0; k < 4; ++k) {
        if (!PointInsideEdgeXZ(point, corners[k], corners[(k + 1) % 4])) {
            return false;
        }
    }
    return true;
}

bool PointInBoxXZ(const Vector3& point, const Vector3& low, const Vector3& high) {
    return point.x >= low.x && point.x <= high.x && point.z >= low.z && point.z <= high.z;
}

bool PointInPolygonXZ(const Vector3& point, const Vector3* corners, std::int32_t count) {
    // The ray has to reach past the outline. In a square from 0 to 10, (5, 5) crosses one side and
    // is inside, while (-5, 5) crosses two and is outside.
    const Vector3 far{point.x + 4000.0f, point.y, point.z};
    std::int32_t crossings = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        if (SegmentsCrossXZ(point, far, corners[k], corners[(k + 1) % count])) {
            ++crossings;
        }
    }
    return crossings % 2 == 1;
}

bool PolygonsOverlapXZ(const Vector3* a, std::int32_t countA, const Vector3* b, std::int32_t countB) {
    for (std::int32_t i = 0; i < countA; ++i) {
        for (std::int32_t j = 0; j < countB; ++j) {
            if (SegmentsCrossXZ(a[i], a[(i + 1) % countA], b[j], b[(j + 1) % countB])) {
                return true;
            }
        }
    }
    return (countB > 0 && PointInPolygonXZ(b[0], a, countA)) || (countA > 0 && PointInPolygonXZ(a[0], b, countB));
}

bool TrianglesOverlapXZ(const Vector3 (&a)[3], const Vector3 (&b)[3]) {
    for (std::size_t i = 0; i < 3; ++i) {
        // Closed outlines that properly cross do so at least twice, and two edges cross at most
        // once, so the pair left out cannot be the only one.
        const std::size_t edgesOfB = i < 2 ? 3 : 2;
        for (std::size_t j = 0; j < edgesOfB; ++j) {
            if (SegmentsCrossXZ(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3])) {
                return true;
            }
        }
    }
    return false;
}

float DistanceToSegmentXZ(const Vector3& point, const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    // For a (0, 0), b (10, 0) and point (13, 4), t is 1.3, clamped to 1, and the distance is 5. A
    // segment without extent is measured from a.
    float t = length2 > 0.0f ? ((point.x - a.x) * dx + (point.z - a.z) * dz) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ox = point.x - (a.x + t * dx);
    const float oz = point.z - (a.z + t * dz);
    return std::sqrt(ox * ox + oz * oz);
}

float DistanceToOutlineXZ(const Vector3& point, const Vector3* corners, std::int32_t count) {
    float nearest = 100000000.0f;
    for (std::int32_t k = 0; k < count; ++k) {
        nearest = std::min(nearest, DistanceToSegmentXZ(point, corners[k], corners[(k + 1) % count]));
    }
    return nearest;
}

bool SegmentMeetsTrianglePlane(const Vector3& s, const Vector3& e, const Vector3& a, const Vector3& b, const Vector3& c,
                               Vector3& point) {
    const Vector3 normal = engine::Vector3Cross(engine::Vector3Sub(b, a), engine::Vector3Sub(c, a));
    const Vector3 direction = engine::Vector3Sub(e, s);
    // Zero for a segment parallel to the plane, even one lying in it, and for a triangle whose
    // corners coincide.
    const float along = engine::Vector3Dot(normal, direction);
    if (along == 0.0f) {
        return false;
    }
    const float t = engine::Vector3Dot(normal, engine::Vector3Sub(a, s)) / along;
    if (t < 0.0f || t > 1.0f) {
        return false;
    }
    point = Along(s, e, t);
    return true;
}
