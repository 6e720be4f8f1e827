/*
 * Sends a crew member's target point to the part of his vehicle that has to face it: one mount,
 * the turret or the hull. His first weapon instance gives a set and a mount, which fold into one
 * entry number. Entries above 3 end with a wanted heading for a turret part, while hull entries
 * may go on to turn the whole vehicle through turn_towards. The wanted headings are only stored in
 * the team record here; nothing in this code moves a frame.
 */
#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/Engagement.h"
#include "combat/UnitTurning.h"
#include "engine/core/math/Angles.h"
#include "util/VectorAngles.h"

#include <cmath>

namespace combat {
namespace {

constexpr std::int32_t kTurretMount = battle::team_record::kFirstTurretMount;
constexpr std::int32_t kTowedClass = 1;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kNoTurn = 0.01f;

bool has_model(const battle::team_record& record, std::int32_t entry) {
    return entry >= 0 && entry < battle::team_record::kTurnedMounts &&
           record.mounts[static_cast<std::size_t>(entry)].frame != nullptr;
}

// The mount's (or for the turret's main mount, the turret's) wanted heading; 0 stands for "none", so a heading of
// exactly 0 is nudged off it.
void aim_mount(battle::team_record& record, std::int32_t entry, float heading) {
    const float wanted = heading == 0.0f ? kTwoPi - 1e-6f : heading;
    if (entry == kTurretMount) {
        record.wanted_turret_heading = wanted;
    } else {
        record.mounts[static_cast<std::size_t>(entry)].wanted_heading = wanted;
    }
}

// The target lies beyond the mount's traverse on its side: the limit to the right of the hull, or the rest of the
// arc to the left.
bool outside_traverse(const battle::soldier& vehicle, const battle::VehicleMount& mount, float heading) {
    float off = heading - vehicle.heading;
    // Adding a full turn before fmod keeps a negative difference from staying negative: -0.5
    // becomes about 5.78, which then counts as 0.5 to the left.
    off = std::fmod(off + kTwoPi, kTwoPi);
    const bool right = off <= kPi;
    const float folded = right ? off : kTwoPi - off;
    if (folded < kNoTurn) {
        return false;
    }
    // With an arc of 50 and a limit of 30, the mount reaches 30 degrees to the right and 20 to the
    // left, so a target 25 degrees off is inside on the right and outside on the left.
    const float limit = static_cast<float>(right ? mount.limit : mount.arc - mount.limit);
    return folded * engine::kDegreesPerRadian > limit;
}

} // namespace

void turn_vehicle_to_target(battle::soldier& crewMember) {
    battle::team_record* record = battle::team_record_at(crewMember.identity.team_record_index);
    const battle::weapon_instance* instance = battle::weapon_instance_at(crewMember.weapons[0]);
    if (record == nullptr || record->vehicle_object == nullptr || instance == nullptr || instance->mount < 0 ||
        instance->set < 0) {
        return;
    }
    battle::soldier& vehicle = *record->vehicle_object;
    const float heading = QN_Util::VectorYaw(engine::Vector3Sub(crewMember.target_point, vehicle.position));
    const std::int32_t entry = instance->mount + battle::team_record::kMounts * instance->set;
    if (has_model(*record, entry)) {
        aim_mount(*record, entry, heading);
        if (entry > 3) {
            return;
        }
    } else if (entry > 3) {
        // A turret weapon without a frame of its own is aimed by turning the turret that carries
        // it.
        aim_mount(*record, kTurretMount, heading);
        return;
    }
    if (vehicle.kind != kTowedClass) {
        const std::int32_t mainSet = record->vehicle.slots[battle::team_record::kMainSetColumn];
        // Outside the towed class, only entry 0 with a main set of 0 may turn the hull; other hull
        // weapons wait for the target to come into their arc.
        if (mainSet != 0 || entry != 0) {
            return;
        }
        if (record->turret_frame != nullptr && entry < battle::team_record::kTurnedMounts &&
            !outside_traverse(vehicle, record->mounts[static_cast<std::size_t>(entry)], heading)) {
            return;
        }
    }
    turn_towards(vehicle, crewMember.target_point, 0);
}

} // namespace combat
