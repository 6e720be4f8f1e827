/*
 * Aim points are clamped into the grid first and given the terrain height second, because the
 * height must belong to the x and z that clamping settled on.
 */
#include "combat/GridPoint.h"

#include "combat/GridPoints.h"
#include "engine/core/math/Angles.h"
#include "util/SimMath.h"
#include "world/terrain/TerrainHeight.h"

namespace combat {

engine::Vector3 snapped_to_grid(const engine::Vector3& point) {
    return combat::clamp_to_grid(point);
}

engine::Vector3 snapped_to_ground(const engine::Vector3& point) {
    engine::Vector3 snapped = snapped_to_grid(point);
    snapped.y = TerrainHeight(snapped.x, snapped.z);
    return snapped;
}

engine::Vector3 kept_on_grid(const engine::Vector3& point) {
    return combat::on_grid(point) ? point : snapped_to_ground(point);
}

engine::Vector3 defended_point(const engine::Vector3& centre, std::int32_t facing, std::int32_t radius) {
    // Facing 0 points toward negative z and 90 toward positive x: radius 10 at facing 90 adds
    // about 10 to x.
    const float heading = static_cast<float>(facing) * engine::kRadiansPerDegree;
    const auto reach = static_cast<float>(radius);
    return snapped_to_ground(
        {centre.x + reach * QN_Util::SimSin(heading), 0.0f, centre.z - reach * QN_Util::SimCos(heading)});
}

} // namespace combat
