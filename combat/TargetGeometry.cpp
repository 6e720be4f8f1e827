/*
 * Works out what a shooter needs to know about his target before he fires. update_geometry turns
 * positions into a point, vector, heading and distance, while update_target_cover looks up how
 * well the target is hidden and shielded. Both start from the shooter's target record, store their
 * results in it or in the shooter, and return false when there is no target to work from.
 */
#include "combat/TargetGeometry.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "combat/CombatGrids.h"
#include "combat/GridRules.h"
#include "engine/core/math/Angles.h"
#include "util/CheckedTruncation.h"
#include "util/VectorAngles.h"
#include "world/terrain/TerrainHeight.h"

namespace combat {
namespace {

constexpr int kVehicleConcealment = 9;
constexpr int kOpenVehicleConcealment = 11;
constexpr int kOpenVehicleProtection = 15;

} // namespace

bool update_geometry(battle::soldier& shooter, bool keepPoint) {
    if (shooter.is_vehicle()) {
        return false;
    }
    battle::TargetRecord& record = shooter.target;
    engine::Vector3 origin = shooter.position;
    // If the vehicle's record cannot be found, the rider's own position stays the origin.
    if (shooter.riding != 0) {
        if (const battle::team_record* vehicle = battle::team_record_at(shooter.identity.team_record_index)) {
            origin = vehicle->position;
        }
    }
    // With keepPoint the stored target_point is used as it is, so neither a target team nor a
    // target soldier is needed.
    if (!keepPoint) {
        const battle::team* targetTeam = battle::team_at(record.target_team);
        const battle::soldier* targetSoldier = battle::soldier_at(record.target_soldier);
        if (record.target_vehicle >= 0 && targetTeam != nullptr) {
            shooter.target_point = targetTeam->position;
        } else if (record.target_soldier >= 0 && targetSoldier != nullptr) {
            shooter.target_point = targetSoldier->position;
        } else {
            return false;
        }
    }
    // The ground height replaces the point's own even for a kept point. It has to be set before
    // the aim vector is taken, because the distance includes the height difference.
    shooter.target_point.y = TerrainHeight(shooter.target_point.x, shooter.target_point.z);
    shooter.aim_vector = engine::Vector3Sub(shooter.target_point, origin);
    record.heading = QN_Util::VectorYaw(shooter.aim_vector);
    // The cast drops the fraction, so a heading of 1 radian is stored as 57 degrees.
    record.heading_degrees = static_cast<std::int32_t>(record.heading * engine::kDegreesPerRadian);
    record.target_cell_x = QN_Util::SaturatedTruncation(shooter.target_point.x);
    record.target_cell_z = QN_Util::SaturatedTruncation(shooter.target_point.z);
    shooter.aim_distance = engine::Vector3Length(shooter.aim_vector);
    record.distance = QN_Util::SaturatedTruncation(shooter.aim_distance);
    shooter.aim_point = shooter.target_point;
    return true;
}

bool update_target_cover(battle::soldier& shooter) {
    battle::TargetRecord& record = shooter.target;
    const battle::soldier* target = battle::soldier_at(record.target_soldier);
    if (target == nullptr) {
        record.target_concealment = battle::kNone;
        record.target_protection = battle::kNone;
        return false;
    }
    // Indirect fire is tested first, so a vehicle under it gets these ground values too and not
    // the vehicle ones below.
    if (record.indirect == 1) {
        record.target_concealment = ground_value(target->position, element_slot::kIndirectCover);
        record.target_protection = ground_value(target->position, element_slot::kSupportCover);
    } else if (!target->is_vehicle()) {
        record.target_concealment = target->concealment;
        record.target_protection = target->protection;
    } else if (ground_value(target->position, element_slot::kConcealsVehicles) != 0) {
        record.target_concealment = ground_value(target->position, kVehicleConcealment);
        record.target_protection = ground_value(target->position, element_slot::kBlastCover);
    } else {
        record.target_concealment = ground_value(target->position, kOpenVehicleConcealment);
        record.target_protection = ground_value(target->position, kOpenVehicleProtection);
    }
    return true;
}

} // namespace combat
