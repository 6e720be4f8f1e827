/*
 * Applies the effects of bursts, support strikes and area fire to soldiers, vehicles and the
 * combat grids. apply_impact walks the soldier table, warns those within twice the blast radius
 * and strikes those inside it. apply_support_impact first strikes the one unit named as hit, then
 * creates a shot at the point, or only raises danger there when the weapon has no blast.
 * apply_area_effect kills or destroys what it reaches, with no protection save. Soldiers are
 * settled through take_hit, while vehicles go through their team record, and a vehicle without a
 * record is left alone.
 */
#include "battle/records/BattleLimits.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/MemberEvents.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "combat/Casualties.h"
#include "combat/ChebyshevDistance.h"
#include "combat/CombatGrids.h"
#include "combat/FireResolution.h"
#include "combat/GridRules.h"
#include "combat/GridUnits.h"
#include "combat/GroupReactions.h"
#include "combat/Shots.h"
#include "combat/TeamRecordOps.h"
#include "combat/VehicleDamage.h"
#include "combat/WeaponData.h"
#include "combat/WeaponRatings.h"
#include "util/CheckedTruncation.h"
#include "util/VectorAngles.h"

#include <cmath>

namespace combat {
namespace {

// A group a shot lands near stays under fire for three minutes.
constexpr std::int32_t kShotNearby = 2;
constexpr std::int32_t kBlastArmourKind = 1;
constexpr std::int32_t kSupportRange = 500;
constexpr std::int32_t kKilled = 3;
// Support fire comes straight down: the top is always hit, though its draw is still taken.
constexpr engine::Vector3 kFromAbove{0.0f, -50.0f, 0.0f};
constexpr float kLightVehicleReach = 3.0f;

// Fit, wounded or going down, and on the battlefield on his own feet or wheels.
bool in_the_open(const battle::soldier& member) {
    return member.riding == 0 && battle::IsPresent(member.life_state);
}

// Ground that hides a vehicle shields it with its blast cover; open ground with its prone cover value.
std::int32_t vehicle_blast_cover(const engine::Vector3& point) {
    return ground_value(point, element_slot::kConcealsVehicles) != 0
               ? ground_value(point, element_slot::kBlastCover)
               : ground_value(point, element_slot::kProneBlastCover);
}

void put_group_under_fire(const battle::soldier& member) {
    battle::full_group* group = battle::group_at(member.identity.group_index);
    if (group == nullptr) {
        return;
    }
    // A mark already set keeps its value, but the timer restarts with each impact, so the period
    // runs from the latest one.
    if (group->under_fire == 0) {
        group->under_fire = kShotNearby;
    }
    group->under_fire_timer.period = battle::full_group::kUnderFirePeriod;
    group->under_fire_timer.Reset();
}

void blast_vehicle(battle::soldier& vehicle, const engine::Vector3& point, battle::soldier* attacker,
                   std::int32_t weaponRow, std::int32_t kind, std::int32_t e) {
    battle::team_record* record = team_record_of(vehicle);
    // Leaving here also skips the aspect draw, so a destroyed vehicle uses up none.
    if (record == nullptr || record->destroyed != 0) {
        return;
    }
    // Points from the burst to the vehicle, the way the blast travels; both the hit aspect and the
    // yaw come from it.
    const engine::Vector3 travel{record->position.x - point.x, record->position.y - point.y,
                                 record->position.z - point.z};
    std::int32_t component = 0;
    std::int32_t aspect = 0;
    draw_hit_aspect(*record, travel, QN_Util::VectorYaw(travel), component, aspect);
    strike_vehicle(*record, component, aspect, kBlastArmourKind, weapon_blast_damage(weaponRow, kind, e),
                   vehicle_blast_cover(vehicle.position), attacker);
}

void blast_soldier(battle::soldier& member, battle::soldier* attacker, std::int32_t weaponRow, std::int32_t kind,
                   std::int32_t e, std::int32_t r) {
    const std::int32_t band = blast_band(e, r);
    // The location is drawn before the save, which needs it, and severity only once the save has
    // failed. Reordering these steps would change the results of later draws.
    const std::int32_t location = draw_hit_location();
    if (protection_save(member, location, weapon_blast_damage(weaponRow, kind, e), member.protection)) {
        return;
    }
    take_hit(member, location, draw_severity(location, band), attacker);
}

} // namespace

void apply_impact(const engine::Vector3& point, battle::SoldierIndex shooter, std::int32_t weaponRow,
                  std::int32_t kind) {
    battle::soldier* attacker = battle::soldier_at(shooter);
    // The shooter may no longer be found; the blast then runs its course with no attacker to name.
    if (attacker != nullptr) {
        apply_main_gun_hit(*attacker);
    }
    const std::int32_t r = weapon_blast_radius(weaponRow, kind);
    // Going by index keeps the order of victims fixed, and with it the order in which their draws
    // are taken.
    for (battle::SoldierIndex index = 0; index < battle::kMaxSoldiers; ++index) {
        battle::soldier* member = battle::soldier_at(index);
        if (member == nullptr || !in_the_open(*member)) {
            continue;
        }
        const std::int32_t e = chebyshev_distance(point, member->position);
        // The warning reaches twice as far as the damage. With a radius of 20, a man at 19 is
        // warned and struck, one at 20 to 39 is only warned, and one at 40 notices nothing. The
        // event is reported before the damage, while his state is still what it was before the
        // burst.
        if (e < 2 * r) {
            queue_team_action(*member, battle::member_event::kUnderFire);
        }
        if (e >= r) {
            continue;
        }
        put_group_under_fire(*member);
        if (member->is_vehicle()) {
            blast_vehicle(*member, point, attacker, weaponRow, kind, e);
        } else {
            blast_soldier(*member, attacker, weaponRow, kind, e, r);
        }
    }
    spread_fire(point, weaponRow, kind);
    blast_cells(point, weaponRow, kind);
}

void apply_support_impact(std::int32_t weaponRow, std::int32_t kind, const engine::Vector3& point,
                          battle::soldier* unitHit) {
    if (unitHit != nullptr) {
        // The strike has no shooter to measure from, so penetration is taken at a fixed range.
        const std::int32_t penetration = weapon_penetration(weaponRow, kind, kSupportRange);
        const std::int32_t cover = ground_value(unitHit->position, element_slot::kSupportCover);
        if (unitHit->riding != 0) {
            // Crews sit inside their vehicle: the strike passes them by, blast and all.
            return;
        }
        if (!unitHit->is_vehicle()) {
            const std::int32_t location = draw_hit_location();
            if (!protection_save(*unitHit, location, penetration, cover)) {
                // No attacker is passed on, so the hit is not put down to anyone. The severity
                // uses the aimed-fire band, as this is a direct strike and not a distance from a
                // burst.
                take_hit(*unitHit, location, draw_severity(location, kAimedFireBand), nullptr);
            }
        } else {
            battle::team_record* record = team_record_of(*unitHit);
            // Without a record the whole strike ends here, the blast below included.
            if (record == nullptr) {
                return;
            }
            std::int32_t component = 0;
            std::int32_t aspect = 0;
            draw_hit_aspect(*record, kFromAbove, 0.0f, component, aspect);
            strike_vehicle(*record, component, aspect, kind, penetration, cover, nullptr);
        }
    }
    // A weapon with no blast radius creates no shot; it only raises danger on the grid, and not
    // even that when no grids exist.
    if (weapon_blast_radius(weaponRow, kind) < 1) {
        if (CombatGrids* grids = battleGrids.Get(); grids != nullptr && grids->Exists()) {
            grids->squares.raise_danger(grids->cells, &point, weapon_damage_value(weaponRow, kind),
                                        weapon_grid_reach(weaponRow, kind));
        }
        return;
    }
    // The shot starts one unit above the point and ends on it, so it comes straight down. It
    // carries kNone in place of a shooter.
    const engine::Vector3 above{point.x, point.y + 1.0f, point.z};
    create_shot(weaponRow, above, point, kind, false, battle::kNone);
}

void apply_area_effect(const engine::Vector3& centre, float radius) {
    const battle::scenario* battle = battle::scenario_instance;
    // Adding a half before truncating rounds to the nearest whole number. A radius of 7.5 gives a
    // soldier reach of 8 and a light vehicle reach of 10, and a unit must be nearer than that to
    // be caught.
    const std::int32_t soldierReach = QN_Util::SaturatedTruncation(radius + 0.5f);
    const std::int32_t lightVehicleReach = QN_Util::SaturatedTruncation(radius + kLightVehicleReach);
    std::int32_t walked = 0;
    // The count ends the walk after kMaxSoldiers entries, even if the chain were to loop back on
    // itself. Without a scenario nothing is walked.
    for (battle::soldier* member = battle != nullptr ? battle->soldier_list : nullptr;
         member != nullptr && walked < battle::kMaxSoldiers; member = member->next_in_battle, ++walked) {
        if (!in_the_open(*member)) {
            continue;
        }
        const std::int32_t e = chebyshev_distance(member->position, centre);
        if (member->kind == kInfantry) {
            if (e < soldierReach) {
                // Being within reach is enough: no location or severity is drawn and no cover
                // counts.
                take_hit(*member, hit_location::kFire, kKilled, nullptr);
            }
            continue;
        }
        // The two vehicle kinds differ only in reach, kTrackedVehicle using the longer one; a unit
        // of another kind is left untouched.
        const bool reached = (member->kind == kVehicle && e < soldierReach) ||
                             (member->kind == kTrackedVehicle && e < lightVehicleReach);
        battle::team_record* record = reached ? team_record_of(*member) : nullptr;
        // A wreck is passed over, so its destruction is not applied a second time.
        if (record != nullptr && record->destroyed == 0) {
            apply_damage(*record, 0, 0, vehicle_damage::kAllCrew, vehicle_damage::kDestroyed, nullptr);
        }
    }
}

} // namespace combat
