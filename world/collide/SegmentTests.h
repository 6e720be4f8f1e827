#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

class Collideable;
struct BoundingSphere;

// Segments against triangles and spheres, for the line queries of the collideable objects. Vertex data is any
// array whose records begin with the position's three floats, `stride` bytes apart; index data, when given, holds
// three 16-bit vertex indices a triangle, otherwise the vertices are consecutive triples.

// The segment from `start` to `end` meets triangle (a, b, c) from either side, both ends included; `hit` (when not
// null) receives the point. A triangle seen edge-on or without area is never hit.
bool SegmentHitsTriangle(const engine::Vector3& start, const engine::Vector3& end, const engine::Vector3& a,
                         const engine::Vector3& b, const engine::Vector3& c, engine::Vector3* hit);
// True at the first triangle hit.
bool SegmentHitsTriangles(const engine::Vector3& start, const engine::Vector3& end, const void* vertices,
                          std::int32_t stride, const std::uint16_t* indices, std::int32_t triangleCount);
// Tests every triangle and adds each hit, with `object`, to the line hit list; true when there was one.
bool SegmentFindTriangles(const engine::Vector3& start, const engine::Vector3& end, const void* vertices,
                          std::int32_t stride, const std::uint16_t* indices, std::int32_t triangleCount,
                          Collideable* object);
bool SegmentFindTrianglesVec(const engine::Vector3& start, const engine::Vector3& end, const engine::Vector3* vertices,
                             const std::uint16_t* indices, std::int32_t triangleCount, Collideable* object);

// The infinite line through `start` and `end` (the point `start` when they are equal) passes strictly closer to
// the centre than the radius.
bool LineNearSphere(const engine::Vector3& start, const engine::Vector3& end, const BoundingSphere& sphere);
bool LineNearSphereRadius(const engine::Vector3& start, const engine::Vector3& end, const engine::Vector3& centre,
                          float radius);

// The object's root sphere becomes the box around every triangle's vertices: its centre, half its diagonal.
void BoundTriangles(Collideable& object, const void* vertices, std::int32_t stride, const std::uint16_t* indices,
                    std::int32_t triangleCount);
