#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

// Tests in the ground plane: x and z only, y ignored (but carried into crossing points). Of these only
// SegmentsCrossXZ is used in play, by the land's line queries.

// Segment a-b crosses segment p-q: with s along a-b and t along p-q, 0 <= s < 1 and 0 <= t < 1. `point` receives
// p + t (q - p). False for a segment without extent, or parallel ones.
bool SegmentsCrossXZ(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& p,
                     const engine::Vector3& q, engine::Vector3& point);
bool SegmentsCrossXZ(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& p,
                     const engine::Vector3& q);
// Segment a-b (0 <= s <= 1) meets the line through p and q anywhere; `point` is on the line.
bool SegmentCrossesLineXZ(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& p,
                          const engine::Vector3& q, engine::Vector3& point);
// The point lies on the inner (left-hand) side of the directed edge, or on it; edges shorter than the square
// root of 0.5 let every point pass.
bool PointInsideEdgeXZ(const engine::Vector3& point, const engine::Vector3& from, const engine::Vector3& to);
bool PointInTriangleXZ(const engine::Vector3& point, const engine::Vector3& a, const engine::Vector3& b,
                       const engine::Vector3& c);
// `checkBox` tests the corners' box first.
bool PointInQuadXZ(const engine::Vector3& point, const engine::Vector3 (&corners)[4], bool checkBox);
// Bounds included.
bool PointInBoxXZ(const engine::Vector3& point, const engine::Vector3& low, const engine::Vector3& high);
// An odd number of the outline's edges cross the ray from the point to x + 4000.
bool PointInPolygonXZ(const engine::Vector3& point, const engine::Vector3* corners, std::int32_t count);
// Some edges cross, or either holds the other's first corner.
bool PolygonsOverlapXZ(const engine::Vector3* a, std::int32_t countA, const engine::Vector3* b, std::int32_t countB);
// Edge pairs crossing: the first two edges of `a` against all three of `b`, its third against the first two.
bool TrianglesOverlapXZ(const engine::Vector3 (&a)[3], const engine::Vector3 (&b)[3]);
// To the nearest point of the segment.
float DistanceToSegmentXZ(const engine::Vector3& point, const engine::Vector3& a, const engine::Vector3& b);
// To the nearest edge of the closed outline; 100000000 for none.
float DistanceToOutlineXZ(const engine::Vector3& point, const engine::Vector3* corners, std::int32_t count);

// Where segment s-e (0 <= t <= 1) meets the plane of triangle (a, b, c), in three dimensions.
bool SegmentMeetsTrianglePlane(const engine::Vector3& s, const engine::Vector3& e, const engine::Vector3& a,
                               const engine::Vector3& b, const engine::Vector3& c, engine::Vector3& point);
