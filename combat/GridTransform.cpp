/*
 * Undoes world_to_grid by scaling before adding the origin: from origin 100, cell coordinate 4
 * becomes 110.
 */
#include "combat/GridTransform.h"

namespace combat {

engine::Vector3& grid_transform::grid_to_world(engine::Vector3& point) const {
    point.x = point.x * kCellSize + origin.x;
    point.y = point.y * kCellSize + origin.y;
    point.z = point.z * kCellSize + origin.z;
    return point;
}

} // namespace combat
