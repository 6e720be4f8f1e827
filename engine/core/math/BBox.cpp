/*
 * Builds axis-aligned boxes around points, by starting from one point and widening the box with
 * the rest, and tests points against them.
 */
#include "engine/core/math/BBox.h"

#include <algorithm>

namespace engine {

BBox* BBoxCalculate(BBox* box, const Vector3* points, std::int32_t count) {
    // `count` must be at least 1, because the first point is read unconditionally.
    BBoxInitialize(box, &points[0]);
    for (std::int32_t i = 1; i < count; ++i) {
        BBoxAddPoint(box, &points[i]);
    }
    return box;
}

BBox* BBoxAddPoint(BBox* box, const Vector3* point) {
    box->sup = {std::max(box->sup.x, point->x), std::max(box->sup.y, point->y), std::max(box->sup.z, point->z)};
    box->inf = {std::min(box->inf.x, point->x), std::min(box->inf.y, point->y), std::min(box->inf.z, point->z)};
    return box;
}

std::int32_t BBoxContainsPoint(const BBox* box, const Vector3* point) {
    // The bounds are inclusive, so a point on a face counts as inside.
    const bool inside = box->inf.x <= point->x && point->x <= box->sup.x && box->inf.y <= point->y &&
                        point->y <= box->sup.y && box->inf.z <= point->z && point->z <= box->sup.z;
    return inside ? 1 : 0;
}

BBox* BBoxInitialize(BBox* box, const Vector3* point) {
    box->sup = *point;
    box->inf = *point;
    return box;
}

} // namespace engine
