/*
 * Runs the shared line-of-fire walk over the installed combat grids for a caller that wants the
 * figures alone, with the walk writing its four distances straight into the returned reading.
 */
#include "battleview/LineOfFireDisplay.h"

#include "battle/records/Scenario.h"
#include "combat/CombatGrids.h"
#include "combat/LineOfFireWalk.h"

LineOfFireReading ReadLineOfFire(const engine::Vector3& from, const engine::Vector3& to, std::int32_t shooterClass,
                                 std::int32_t targetClass, const std::array<std::int32_t, 4>& thresholds) {
    LineOfFireReading reading;
    const battle::scenario* battle = battle::scenario_instance;
    if (battle == nullptr) {
        reading.reaches = true;
        return reading;
    }
    std::array<float, 4>& d = reading.distances;
    // The first three thresholds go in unsigned and the stopping one signed, so a negative value
    // among the first three would turn into a huge one.
    reading.reaches = combat::LineOfFireWalk(
        combat::installed_grids().cells, battle->eye_heights, from, to, shooterClass, targetClass, d[0], d[1], d[2],
        d[3], static_cast<std::uint32_t>(thresholds[0]), static_cast<std::uint32_t>(thresholds[1]),
        static_cast<std::uint32_t>(thresholds[2]), thresholds[3]);
    return reading;
}
