/*
 * Resolves hits on vehicles by drawing against per mille tables and carrying the result through
 * crew, mounts, group and grids. draw_hit_aspect settles where a hit lands; strike_vehicle then
 * tests the armour, draws crew losses and a damage code, and hands both to apply_damage, which
 * deals with the crew first and the machine second. The lower steps share the flags and the crew
 * count in the team record, and several of them check a flag before setting it so that a repeated
 * hit does not repeat its effect. Fire draws decide the aspect, while component, losses and code
 * use general draws, so adding or dropping a draw shifts the results that follow.
 */
#include "combat/VehicleDamage.h"

#include "battle/records/BattleLimits.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "combat/BattleUnits.h"
#include "combat/Casualties.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/FireEffects.h"
#include "combat/Shots.h"
#include "combat/TeamRecordOps.h"
#include "combat/UnitMovement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace combat {
namespace {

using Row = std::array<std::int32_t, 11>;

// Per mille thresholds: the losses (or code) are the first index whose threshold exceeds the draw.
constexpr std::array<std::array<std::int32_t, 5>, 6> kCrewLoss{{
    {100, 500, 800, 900, 1000},
    {750, 900, 1000, 0, 0},
    {100, 500, 650, 750, 1000},
    {100, 650, 800, 900, 1000},
    {400, 700, 900, 1000, 0},
    {0, 0, 0, 0, 1000},
}};
// A threshold of 0 can never exceed a draw, so that code cannot come from the row. In row 0 a draw
// of 520 passes 200, 300, 450 and 500 and stops at 550, index 4, which is mount 3 of set 0; draws
// from 550 to 699 skip the zeros and give 9, immobilised.
constexpr std::array<Row, 6> kDamageCode{{
    {200, 300, 450, 500, 550, 0, 0, 0, 0, 700, 1000},
    {100, 0, 0, 0, 0, 0, 0, 0, 0, 750, 1000},
    {100, 200, 350, 400, 450, 500, 0, 0, 0, 700, 1000},
    {150, 0, 0, 0, 0, 400, 700, 800, 900, 0, 1000},
    {300, 0, 400, 0, 0, 0, 0, 0, 0, 700, 1000},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1000},
}};

// Columns of the vehicle copy.
constexpr int kArmourComponent0 = 104;
// Components 1 and 4 and the critical one have a single armour column for all aspects; components
// 0, 2 and 3 have four in a row, added to by the aspect.
constexpr int kArmourComponent1 = 108;
constexpr int kArmourComponent2 = 109;
constexpr int kArmourComponent3 = 113;
constexpr int kArmourComponent4 = 118;
constexpr int kArmourCritical = 119;
// Five weights in a row, one for each of components 0 to 4; the side weights below have the same
// layout, and the critical weight is shared by every aspect.
constexpr int kFrontRearWeights = 120;
constexpr int kSideWeights = 125;
constexpr int kCriticalWeight = 130;
constexpr int kTopWeightComponent0 = 131;
constexpr int kTopWeightComponent3 = 132;
constexpr int kTopWeightComponent2 = 133;
// The first of four columns, one per aspect, holding a chance in percent.
constexpr int kNoEffectChance = 134;

constexpr std::int32_t kLightRicochet = 705;
constexpr std::int32_t kHeavyRicochet = 703;
constexpr std::int32_t kHeavyStrength = 21;
constexpr std::int32_t kMinorLossChance = 30;
constexpr std::int32_t kSlowest = 6;
constexpr std::int32_t kWreckKind = 1;
// The attacker's personal action counts start with the three vehicle-kill tallies.
constexpr std::int32_t kVehicleTallies = 3;

std::int32_t column(const battle::team_record& record, int index) {
    return record.vehicle[static_cast<std::size_t>(index)];
}

std::int32_t& crew_count(battle::team_record& record) {
    return record.vehicle[static_cast<std::size_t>(battle::team_record::kCrewCountColumn)];
}

double per_mille_fraction(std::int32_t draw) {
    return static_cast<double>(draw % 1000) * 0.001;
}

// Half-tracks lose their whole crew or none of it.
std::int32_t by_crew_class(const battle::team_record& record, std::int32_t losses) {
    if (record.crew_class != battle::team_record::kHalfTrackCrewClass) {
        return losses;
    }
    // A rolled loss of 1 is dropped and a loss of 2 or more becomes the value for the whole crew,
    // whatever the crew's real size.
    return losses < 2 ? 0 : vehicle_damage::kAllCrew;
}

// The comparison is strict, so a draw equal to a threshold belongs to the next index. The rows
// used here all reach 1000, so a draw below 1000 finds its index before the fallback of 0.
template <std::size_t N>
std::int32_t first_above(const std::array<std::int32_t, N>& thresholds, std::int32_t draw) {
    for (std::size_t i = 0; i < N; ++i) {
        if (thresholds[i] > draw) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

std::int32_t armour_of(const battle::team_record& record, std::int32_t component, std::int32_t aspect) {
    // The clamp keeps a stray aspect from reading the columns of another component.
    const std::int32_t a = std::clamp(aspect, 0, vehicle_damage::kTop);
    switch (component) {
        case 0:
            return column(record, kArmourComponent0 + a);
        case 1:
            return column(record, kArmourComponent1);
        case 2:
            return column(record, kArmourComponent2 + a);
        case 3:
            return column(record, kArmourComponent3 + a);
        case 4:
            return column(record, kArmourComponent4);
        default:
            return column(record, kArmourCritical);
    }
}

// Weights that sum to nothing still take their draw and give the critical component.
std::int32_t draw_component(const battle::team_record& record, std::int32_t aspect) {
    // Drawn before any test, so the same number of draws is used whichever way the function
    // returns. The unsigned cast keeps the remainders below from being negative.
    const std::uint32_t draw = static_cast<std::uint32_t>(general_draw());
    const std::int32_t critical = column(record, kCriticalWeight);
    if (aspect == vehicle_damage::kTop) {
        const std::int64_t w0 = column(record, kTopWeightComponent0);
        const std::int64_t w3 = column(record, kTopWeightComponent3);
        const std::int64_t w2 = column(record, kTopWeightComponent2);
        const std::int64_t total = w0 + w3 + w2 + critical;
        if (total <= 0) {
            return vehicle_damage::kCritical;
        }
        // The top can only give components 0, 3, 2 or the critical one, tested in that order. With
        // weights 50, 20 and 10 and a critical weight of 20, a remainder of 65 passes 50 and falls
        // below 70, giving component 3.
        const std::int64_t u = draw % static_cast<std::uint64_t>(total);
        if (u < w0) {
            return 0;
        }
        if (u < w0 + w3) {
            return 3;
        }
        return u < w0 + w3 + w2 ? 2 : vehicle_damage::kCritical;
    }
    const int first = aspect == 1 ? kSideWeights : kFrontRearWeights;
    std::int64_t total = critical;
    for (int c = 0; c < vehicle_damage::kCritical; ++c) {
        total += column(record, first + c);
    }
    if (total <= 0) {
        return vehicle_damage::kCritical;
    }
    // Each weight passed is taken off the remainder. With weights 30, 20, 10, 0, 0 and a critical
    // weight of 40, a remainder of 45 passes 30, leaves 15 and stops at component 1; one of 85
    // outlasts all five and is critical.
    std::int64_t u = draw % static_cast<std::uint64_t>(total);
    for (int c = 0; c < vehicle_damage::kCritical; ++c) {
        const std::int32_t weight = column(record, first + c);
        if (weight > u) {
            return c;
        }
        u -= weight;
    }
    return vehicle_damage::kCritical;
}

void fall(battle::soldier& member) {
    if (CombatGrids* grids = battleGrids.Get()) {
        UnitMovement(*grids).fall_casualty(member);
    }
}

// The first fit or wounded member of the crew. Taken word for word, the walk would stop at the n-th member already
// out of the fight and "kill" him again, and a crew could never be wiped out; the fallen are passed over instead.
battle::soldier* crew_victim(const battle::team_record& record) {
    const battle::full_group* group = battle::group_at(record.group_index);
    if (group == nullptr) {
        return nullptr;
    }
    for (battle::soldier* member = group->first_soldier; member != nullptr; member = member->next_in_group) {
        // The vehicle's own unit can stand in the same list as its crew, so it is passed over here
        // and must not be counted as a crew loss.
        if (member != record.vehicle_object && battle::IsActive(member->life_state)) {
            return member;
        }
    }
    return nullptr;
}

// Group type classes 8-10 and 18 score in the first tally, 11-13 and 19 in the second, 14-16 and 20 in the third.
std::int32_t vehicle_tally(std::int32_t groupClass) {
    if ((groupClass >= 8 && groupClass <= 10) || groupClass == 18) {
        return 0;
    }
    if ((groupClass >= 11 && groupClass <= 13) || groupClass == 19) {
        return 1;
    }
    if ((groupClass >= 14 && groupClass <= 16) || groupClass == 20) {
        return 2;
    }
    return battle::kNone;
}

// Both marks have to go: the one on the cell the vehicle was heading for and the one on the cell
// it stands in. Otherwise a knocked-out vehicle would keep its place in the occupancy grid.
void leave_occupancy(battle::soldier& vehicle) {
    if (CombatGrids* grids = battleGrids.Get(); grids != nullptr && grids->Exists()) {
        const GridUnit unit = grid_unit_of(vehicle);
        grids->occupancy.ClearMark(vehicle.target_cell, unit);
        grids->occupancy.UnmarkUnit(vehicle.cell, vehicle.identity.soldier_index, unit);
    }
}

} // namespace

void draw_hit_aspect(const battle::team_record& record, const engine::Vector3& direction, float heading,
                     std::int32_t& component, std::int32_t& aspect) {
    const double f = per_mille_fraction(fire_draw());
    // The steeper the fall, the likelier the top. A y of -10 or higher gives no chance, -30 gives
    // 0.5, and -50 gives 1.0, which beats every fraction because they stop at 0.999.
    const double t = (-static_cast<double>(direction.y) - 10.0) * 0.025;
    if (t > f) {
        aspect = vehicle_damage::kTop;
    } else {
        // Not wrapped: a hit across the zero heading reads as a wide angle.
        const float own = record.vehicle_object != nullptr ? record.vehicle_object->heading : 0.0f;
        const double a = static_cast<double>(heading) - static_cast<double>(own);
        const double o = per_mille_fraction(fire_draw());
        // The cosine is the chance of an end rather than a side. A hit travelling the vehicle's
        // own way has a cosine of 1 and strikes the rear; one travelling against it strikes the
        // front; at 60 degrees about half the hits go to the side.
        if (o < std::fabs(std::cos(a))) {
            aspect = std::fabs(a) < std::numbers::pi / 2.0 ? 2 : 0;
        } else {
            aspect = 1;
        }
    }
    component = draw_component(record, aspect);
}

bool armour_holds(const battle::team_record& record, std::int32_t component, std::int32_t aspect, std::int32_t kind,
                  std::int32_t strength, std::int32_t cover) {
    // This case is settled before the roll, so neither strength nor cover matters and no ricochet
    // is played.
    if (kind == vehicle_damage::kKindHeldByComponent4 && component == 4) {
        return true;
    }
    if (!save_roll(armour_of(record, component, aspect) + cover, strength)) {
        return false;
    }
    const bool heavy = strength >= kHeavyStrength;
    if (FireEffects* effects = fireEffects.Get()) {
        effects->play_sound_at(heavy ? kHeavyRicochet : kLightRicochet, record.position, heavy);
    }
    return true;
}

std::int32_t draw_minor_damage(const battle::team_record& record, std::int32_t /*component*/, std::int32_t aspect) {
    const std::int32_t chance = column(record, kNoEffectChance + std::clamp(aspect, 0, vehicle_damage::kTop));
    if (general_draw() % 100 < chance) {
        return 0;
    }
    // Three separate chances of 30 in 100 give 0 to 3 losses. For a half-track two or more
    // successes cost the whole crew, which is about 22 hits in 100 with even draws.
    std::int32_t losses = 0;
    for (int i = 0; i < 3; ++i) {
        if (general_draw() % 100 < kMinorLossChance) {
            ++losses;
        }
    }
    return by_crew_class(record, losses);
}

void draw_penetration_damage(const battle::team_record& record, std::int32_t component, std::int32_t& losses,
                             std::int32_t& code) {
    const std::size_t row = static_cast<std::size_t>(std::clamp(component, 0, vehicle_damage::kCritical));
    // Losses and code come from separate draws on the same row, losses first. For component 1, a
    // draw of 800 for each gives one crew loss and code 10, destroyed.
    losses = by_crew_class(record, first_above(kCrewLoss[row], general_draw() % 1000));
    code = first_above(kDamageCode[row], general_draw() % 1000);
}

void strike_vehicle(battle::team_record& record, std::int32_t component, std::int32_t aspect, std::int32_t kind,
                    std::int32_t strength, std::int32_t cover, battle::soldier* attacker) {
    std::int32_t losses = 0;
    std::int32_t code = 0;
    if (armour_holds(record, component, aspect, kind, strength, cover)) {
        // The code stays 0 when the armour holds, so such a hit can reach the machine only through
        // its crew losses.
        losses = draw_minor_damage(record, component, aspect);
    } else {
        draw_penetration_damage(record, component, losses, code);
    }
    apply_damage(record, component, aspect, losses, code, attacker);
}

void apply_damage(battle::team_record& record, std::int32_t /*component*/, std::int32_t /*aspect*/, std::int32_t losses,
                  std::int32_t code, battle::soldier* attacker) {
    bool crewLost = false;
    bool knockOut = false;
    bool explode = true;
    const std::int32_t crew = crew_count(record);
    if (crew > 0 && losses > 0 && losses <= vehicle_damage::kAllCrew) {
        // A loss that covers the remaining crew destroys the vehicle whatever the code was. With a
        // crew of 3, losses of 3 and code 9, the code becomes 10 without an explosion, and the
        // immobilising step is skipped; only a code that was already 10 keeps the explosion.
        if (losses == vehicle_damage::kAllCrew || losses >= crew) {
            kill_all_crew(record, attacker);
            if (code != vehicle_damage::kDestroyed) {
                code = vehicle_damage::kDestroyed;
                explode = false;
            }
        } else {
            for (std::int32_t i = 0; i < losses; ++i) {
                // One general draw is spent for each loss even though kill_crew does not read the
                // number. The lower bound of 1 prevents a division by zero if the count has run
                // out.
                const auto n = static_cast<std::uint32_t>(general_draw()) %
                               static_cast<std::uint32_t>(std::max(crew_count(record), 1));
                kill_crew(record, static_cast<std::int32_t>(n), attacker);
            }
            // A half-track's losses are all or none; a tank that loses part of its crew is knocked out.
            knockOut = record.crew_class == battle::team_record::kTankCrewClass;
        }
        crewLost = true;
    }
    // The mount numbers are packed into the code: 3 is mount 2 of set 0, and 7 is mount 2 of set
    // 1.
    if (code >= 1 && code <= 4) {
        damage_mount(record, 0, code - 1);
    } else if (code >= 5 && code <= 8) {
        damage_mount(record, 1, code - 5);
    } else if (code == vehicle_damage::kImmobilized) {
        set_immobilized(record);
    } else if (code == vehicle_damage::kDestroyed) {
        if (record.vehicle_object != nullptr) {
            fall(*record.vehicle_object);
        }
        wreck(record, attacker, explode);
    }
    // A tank that lost part of its crew also takes the effect of its code above before it is
    // knocked out. The crew is assigned afresh once on either path, after the casualties and mount
    // damage are in the record.
    if (knockOut) {
        set_destroyed(record);
        assign_crew(record);
    } else if (crewLost || (code >= 1 && code <= 8) || code == vehicle_damage::kDestroyed) {
        assign_crew(record);
    }
    // The strength is updated last, so it is worked out after the losses above have been applied.
    if (losses != 0 || code != 0) {
        if (battle::full_group* group = battle::group_at(record.group_index)) {
            group->update_strength();
        }
    }
}

bool kill_crew(battle::team_record& record, std::int32_t /*n*/, battle::soldier* attacker) {
    if (crew_count(record) <= 0) {
        return false;
    }
    battle::soldier* victim = crew_victim(record);
    if (victim == nullptr) {
        return false;
    }
    // Credit is given before the fall, while the victim is still as crew_victim found him. The
    // count drops only when a victim was found, so a failed call leaves it unchanged.
    credit_attacker(attacker, *victim, true);
    fall(*victim);
    --crew_count(record);
    victim->speed_level = kSlowest;
    return true;
}

void kill_all_crew(battle::team_record& record, battle::soldier* attacker) {
    // The loop has its own counter because kill_crew lowers the crew count itself; it therefore
    // also ends when the group has no victim left to give.
    for (std::int32_t n = crew_count(record); n >= 1; --n) {
        kill_crew(record, n, attacker);
    }
}

bool damage_mount(battle::team_record& record, std::int32_t set, std::int32_t mount) {
    // Set before the range check, so even a call that returns false marks the vehicle as damaged.
    record.damaged = 1;
    if (mount < 0 || mount >= battle::team_record::kMounts || set < 0 || set >= battle::team_record::kSlotLists) {
        return false;
    }
    battle::weapon_instance* weapon = battle::weapon_instance_at(record.slot_weapon(set, mount));
    if (weapon == nullptr) {
        return true;
    }
    // Sets and mounts share one flat index, so mount 2 of set 1 is entry 6. The flag below is
    // added to the weapon's others, not written over them.
    record.mount_damaged[static_cast<std::size_t>(mount + battle::team_record::kMounts * set)] = 1;
    weapon->flags |= battle::weapon_instance::kOutOfUse;
    battle::post_vehicle_event(battle::battle_message::kVehicleDamaged, record.index);
    return true;
}

bool set_immobilized(battle::team_record& record) {
    // The old flag is tested before it is set, so the action is queued only the first time, while
    // the event is posted on every call that finds a group.
    if (record.immobilized == 0 && record.vehicle_object != nullptr) {
        record.vehicle_object->queue_action(battle::unit_action::kImmobilized, battle::kNone, 0, 0);
    }
    record.damaged = 1;
    record.immobilized = 1;
    if (battle::group_at(record.group_index) == nullptr) {
        return false;
    }
    battle::post_vehicle_event(battle::battle_message::kVehicleImmobilized, record.index);
    return true;
}

bool wreck(battle::team_record& record, battle::soldier* attacker, bool explode) {
    // A shell still in flight may land on a wreck: the vehicle is lost, credited and blown up once.
    if (record.destroyed != 0) {
        return false;
    }
    // The flags are set before the group is looked up, so a record without a group is still a
    // wreck and a second call stops at the test above.
    record.damaged = 1;
    record.immobilized = 1;
    record.destroyed = 1;
    battle::full_group* group = battle::group_at(record.group_index);
    if (group == nullptr) {
        return false;
    }
    if (CombatGrids* grids = battleGrids.Get(); grids != nullptr && grids->Exists()) {
        const std::int32_t cell =
            record.vehicle_object != nullptr ? record.vehicle_object->cell : grids->cells.clamped_cell(record.position);
        grids->squares.record_vehicle_loss(cell, record.side, grids->cells.cols);
    }
    group->set_destroyed();
    battle::post_vehicle_event(battle::battle_message::kVehicleDestroyed, record.index);
    const std::int32_t tally = vehicle_tally(group->group_class());
    // By this point the loss is recorded, the group marked and the event posted; a class without a
    // tally misses only the credit and the explosion.
    if (tally == battle::kNone) {
        return false;
    }
    if (attacker != nullptr && attacker->identity.side != record.side && tally < kVehicleTallies) {
        ++attacker->facts.action_counts[static_cast<std::size_t>(tally)];
    }
    if (explode) {
        create_shot(battle::kWreckShotRow, record.position, record.position, kWreckKind, false, battle::kNone);
    }
    return true;
}

bool set_destroyed(battle::team_record& record) {
    battle::soldier* vehicle = record.vehicle_object;
    // The action is queued for the first knock-out only. The wreck's own flag is left alone, so a
    // knocked-out vehicle can still be wrecked, credited and blown up later.
    if (record.knocked_out == 0 && vehicle != nullptr) {
        vehicle->queue_action(battle::unit_action::kDestroyed, battle::kNone, 0, 0);
    }
    record.damaged = 1;
    record.knocked_out = 1;
    if (vehicle != nullptr) {
        vehicle->life_state = battle::kIncapacitated;
    }
    battle::full_group* group = battle::group_at(record.group_index);
    if (group == nullptr) {
        return false;
    }
    if (vehicle != nullptr) {
        leave_occupancy(*vehicle);
    }
    group->group_state = battle::full_group::kVehicleDestroyed;
    // Crew members still active drop to the slowest level; the vehicle is skipped because it was
    // made incapacitated above.
    for (battle::soldier* member = group->first_soldier; member != nullptr; member = member->next_in_group) {
        if (member != vehicle && battle::IsActive(member->life_state)) {
            member->speed_level = kSlowest;
        }
    }
    return true;
}

} // namespace combat
