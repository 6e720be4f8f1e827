#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace engine {

// An axis-aligned box: the maximum corner, then the minimum corner.
struct BBox {
    Vector3 sup;
    Vector3 inf;
};

// `count` is at least 1.
BBox* BBoxCalculate(BBox* box, const Vector3* points, std::int32_t count);
BBox* BBoxAddPoint(BBox* box, const Vector3* point);
// 1 when the point lies inside or on the boundary.
std::int32_t BBoxContainsPoint(const BBox* box, const Vector3* point);
BBox* BBoxInitialize(BBox* box, const Vector3* point);

} // namespace engine
