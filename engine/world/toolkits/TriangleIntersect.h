#pragma once

#include "engine/core/camera/Camera.h"
#include "engine/core/math/BBox.h"
#include "engine/core/math/Vector.h"

#include <cstdint>

namespace engine {

using Sphere = FrustumSphere;

// Tests of one primitive against one triangle (P0, P1, P2), in 32-bit floats; each answers 1 for a hit, else 0.

// The sphere touches the triangle. Once the sphere is known to lie within its radius of the triangle's plane, the
// unit normal of (P1 - P0) x (P2 - P0) and the centre's signed distance from the plane along it are written, also
// when the test then fails. The normal is only as exact as the engine's reciprocal-square-root table: the engine
// must be started.
std::int32_t TriangleIntersectSphere(const Sphere* sphere, const Vector3* p0, const Vector3* p1, const Vector3* p2,
                                     Vector3* normal, float* distance);

// The box and the triangle overlap (touching counts where a vertex lies on the box).
std::int32_t TriangleIntersectBox(const BBox* box, const Vector3* p0, const Vector3* p1, const Vector3* p2);

// The segment from `start` to `start + delta` crosses the triangle from its front (the side its normal points to);
// the fraction of the way along the segment is written on a hit.
std::int32_t TriangleIntersectLine(const Vector3* start, const Vector3* delta, const Vector3* p0, const Vector3* p1,
                                   const Vector3* p2, float* fraction);

} // namespace engine
