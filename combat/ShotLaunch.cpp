/*
 * Carries out a soldier's shot: it shows tracer or flash, plays the report, spends ammunition, and
 * either puts a shot in flight or settles the hit at once. The soldier record carries the state
 * between calls, such as the kind, burst count and rounds left. For vehicle crews fire_weapon runs
 * the whole sequence of launch, sound and ammunition; for weapons carried on foot it launches
 * nothing, and heavy_weapon_fire_step does so for its model sets. Effects are skipped when no
 * effects object is installed, while the battle state changes all the same.
 */
#include "combat/ShotLaunch.h"

#include "battle/records/BattleLimits.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/CombatGrids.h"
#include "combat/FireAim.h"
#include "combat/FireEffects.h"
#include "combat/FireResolution.h"
#include "combat/Shots.h"
#include "combat/SoldierAmmunition.h"
#include "combat/WeaponData.h"
#include "combat/WeaponRatings.h"

namespace combat {
namespace {

constexpr std::int32_t kVehicleClass = 2;
constexpr std::int32_t kFallbackKind = 1;
constexpr std::int32_t kFarCarryingAbove = 400;
constexpr std::int32_t kMainGunFlashFrameColumn = 163;
constexpr float kLaunchHeight = 1.0f;
constexpr float kTracerLength = 100.0f;
constexpr float kFlashScale = 0.0125f;

struct SlotWeapon {
    std::int32_t slot;
    std::int32_t row;
    battle::weapon_instance* instance;
};

SlotWeapon selected_weapon(const battle::soldier& shooter) {
    const std::int32_t slot = shooter.slot_in_use(1);
    // Only slots from 0 up to the thrown slot can have an instance. For others it is null while
    // the row is still looked up, so callers must test it before use.
    battle::weapon_instance* instance =
        slot >= 0 && slot < battle::kThrownSlot
            ? battle::weapon_instance_at(shooter.weapons[static_cast<std::size_t>(slot)])
            : nullptr;
    return {slot, battle::weapon_of_slot(shooter, slot), instance};
}

std::int32_t position_of(const battle::weapon_instance& instance) {
    // Mounts are numbered set after set: mount 1 of set 2 is position 1 + 2 * kMounts.
    return instance.mount + battle::team_record::kMounts * instance.set;
}

bool is_heavy_machine_gun_set(std::int32_t set) {
    // Sets 5, 7 and 11 to 19 count; 6 and 10, for example, do not.
    return set == 5 || set == 7 || (set >= 11 && set <= 19);
}

battle::team_record* own_vehicle(const battle::soldier& crewMember) {
    return battle::team_record_at(crewMember.identity.team_record_index);
}

// A shot of a gun crew on a vehicle: only a weapon the fire step fires itself (not a main gun left to the crew's
// animation) is produced, counted in the burst, and ends the engagement when the burst is done.
void fire_from_vehicle(battle::soldier& shooter, const SlotWeapon& weapon) {
    // Indirect fire launches nothing unless the kind is smoke. Ammunition is spent either way,
    // without a weapon instance, and the burst count stays as it is.
    if (shooter.target.indirect == 1) {
        if (shooter.kind_in_use() == battle::kSmokeKind) {
            create_shot(weapon.row, shooter.position, shooter.aim_point, battle::kSmokeKind, false,
                        shooter.identity.soldier_index);
        }
        shooter.rounds_available = use_ammunition(shooter, nullptr);
        return;
    }
    const battle::team_record* record = own_vehicle(shooter);
    // Not null here: fire_weapon turns away direct fire without an instance, and indirect fire has
    // already returned.
    const battle::weapon_instance& instance = *weapon.instance;
    if (record != nullptr && is_main_gun(*record, instance)) {
        const bool hasFrame = record->mount_frames[static_cast<std::size_t>(position_of(instance))][0] != 0;
        // Returns before anything is spent or counted, so a main gun without a frame, or one fired
        // by its animation, leaves the soldier unchanged.
        if (!hasFrame || fired_by_animation(weapon.row)) {
            return;
        }
    }
    // Comes first because it may replace an invalid kind in the target, and the ammunition step
    // should see the corrected one.
    launch_round(shooter);
    play_fire_sound(shooter, false);
    shooter.rounds_available = use_ammunition(shooter, weapon.instance);
    // With a burst length of 3, the third shot brings the count to 3, resets it and ends the
    // engagement. A length of 1 or less ends it after every shot.
    if (++shooter.target.burst_shots >= shooter.burst_length) {
        shooter.target.burst_shots = 0;
        // A negative index means no soldier is targeted, so the firing itself is stopped and there
        // is no target to let go.
        if (shooter.target.target_soldier < 0) {
            stop_firing(shooter);
        } else {
            release_target(shooter);
        }
    }
}

void raise_square_danger(const battle::soldier& shooter, std::int32_t row, std::int32_t kind) {
    if (CombatGrids* grids = battleGrids.Get(); grids != nullptr && grids->Exists()) {
        grids->squares.raise_danger(grids->cells, &shooter.aim_point, weapon_damage_value(row, kind),
                                    weapon_grid_reach(row, kind));
    }
}

// A crew member's muzzle effects; false when his position has no weapon to fire.
bool crew_muzzle_effects(const battle::soldier& shooter, const SlotWeapon& weapon) {
    const battle::team_record* record = own_vehicle(shooter);
    if (record == nullptr || (shooter.target.indirect != 1 && weapon.instance == nullptr)) {
        return false;
    }
    if (weapon.instance == nullptr) {
        // Only indirect fire gets here without an instance: there is no muzzle to show, but true
        // lets launch_round carry on with the round.
        return true;
    }
    const std::int32_t position = position_of(*weapon.instance);
    // Checked before the position is used as an index into the mount frames.
    const bool validPosition = position >= 0 && position < battle::team_record::kPositions;
    // Until the vehicle's model frames place its muzzles, a muzzle's tracer starts at the launch point.
    if (shooter.target.indirect != 1 && validPosition &&
        record->mount_frames[static_cast<std::size_t>(position)][1] != 0) {
        engine::Vector3 origin = shooter.position;
        origin.y += kLaunchHeight;
        if (FireEffects* effects = fireEffects.Get()) {
            effects->add_tracer(origin, shooter.aim_point, kTracerLength, shooter.target.weapon_class,
                                weapon.instance->index);
        }
    }
    FireEffects* effects = fireEffects.Get();
    if (effects == nullptr) {
        return true;
    }
    const std::int32_t flash = weapon_muzzle_flash(weapon.row);
    // A main gun's flash goes by a frame number from the vehicle's own record, that of another
    // weapon by its position.
    if (is_main_gun(*record, *weapon.instance)) {
        effects->add_main_gun_flash(record->index, record->vehicle[kMainGunFlashFrameColumn], flash, kFlashScale);
    } else {
        effects->add_mount_flash(record->index, position, flash, kFlashScale);
    }
    return true;
}

} // namespace

void fire_weapon(battle::soldier& shooter) {
    const SlotWeapon weapon = selected_weapon(shooter);
    if (shooter.riding != 0) {
        const battle::team_record* record = own_vehicle(shooter);
        const battle::soldier* vehicle = record != nullptr ? record->vehicle_object : nullptr;
        if (vehicle != nullptr && vehicle->kind == kVehicleClass) {
            // Leaves the whole function, so a crew member without a weapon raises no danger
            // either.
            if (shooter.target.indirect != 1 && weapon.instance == nullptr) {
                return;
            }
            // The code goes on below afterwards, so a crew's weapon without a blast raises danger
            // on the squares as well.
            fire_from_vehicle(shooter, weapon);
        }
    }
    if (weapon.slot == battle::kThrownSlot || weapon.slot == battle::kBareHandsSlot) {
        shooter.rounds_available = use_ammunition(shooter, nullptr);
        if (weapon_blast_radius(weapon.row, shooter.target.kind) > 0) {
            // Starts at the bare position, because create_shot itself adds the hand's height for
            // the grenade row.
            create_shot(weapon.row, shooter.position, shooter.aim_point, shooter.target.kind, false,
                        shooter.identity.soldier_index);
        }
    }
    const std::int32_t kind = shooter.kind_in_use();
    // A shot with a blast raises its danger when it lands. One without a blast never lands, so the
    // danger is raised now, at the aim point.
    if (weapon_blast_radius(weapon.row, kind) <= 0) {
        raise_square_danger(shooter, weapon.row, kind);
    }
}

void heavy_weapon_fire_step(battle::soldier& shooter) {
    if (!is_heavy_machine_gun_set(shooter.model_set)) {
        return;
    }
    // No burst is counted here and no target released; each step is one round.
    launch_round(shooter);
    play_fire_sound(shooter, false);
    shooter.rounds_available = use_ammunition(shooter, selected_weapon(shooter).instance);
}

void launch_round(battle::soldier& shooter) {
    engine::Vector3 origin = shooter.position;
    origin.y += kLaunchHeight;
    // Done before the vehicle test, so a vehicle's invalid kind is corrected too, although it
    // launches nothing here.
    if (!valid_kind(shooter.target.kind)) {
        shooter.target.kind = kFallbackKind;
    }
    if (shooter.is_vehicle()) {
        return;
    }
    const SlotWeapon weapon = selected_weapon(shooter);
    // A rider with a forced slot above 0 is handled like a soldier on foot; with slot 0 or none he
    // takes the crew's way.
    if (shooter.riding == 0 || (shooter.forced_slot >= 0 && shooter.forced_slot != 0)) {
        // Until soldiers' models place their hands, the tracer starts at the launch point.
        FireEffects* effects = fireEffects.Get();
        if (shooter.target.indirect != 1 && effects != nullptr) {
            effects->add_tracer(origin, shooter.aim_point, kTracerLength, shooter.target.weapon_class,
                                weapon.instance != nullptr ? weapon.instance->index : battle::kNone);
        }
    } else if (!crew_muzzle_effects(shooter, weapon)) {
        return;
    }
    if (weapon_blast_radius(weapon.row, shooter.kind_in_use()) >= 1) {
        create_shot(weapon.row, origin, shooter.aim_point, shooter.target.kind, shooter.target.indirect != 1,
                    shooter.identity.soldier_index);
    } else {
        // A round without a blast makes no shot in flight: a main-gun hit judged at the trigger lands now.
        apply_main_gun_hit(shooter);
    }
}

void play_fire_sound(battle::soldier& shooter, bool useImpactColumn) {
    const SlotWeapon weapon = selected_weapon(shooter);
    if (weapon.slot == battle::kThrownSlot) {
        return;
    }
    FireEffects* effects = fireEffects.Get();
    if (effects == nullptr) {
        return;
    }
    const std::int32_t sound = useImpactColumn ? weapon_impact_sound(weapon.row) : weapon_fire_sound(weapon.row);
    // The last argument depends on the sound number alone: 400 gives false, 401 gives true.
    effects->play_sound_at(sound, shooter.position, sound > kFarCarryingAbove);
}

} // namespace combat
