/*
 * Picks a target by walking the battle's soldier list and comparing distances scaled by what
 * shooter and candidate are. aim_at_nearest_enemy stores the choice on the shooter and then calls
 * update_crew_exposure, which reads the stored enemy kind, so the store has to come first. The
 * crew's exposure and its timer live in the shooter's team record; a timer that is not zero holds
 * the state as it is.
 */
#include "combat/NearestEnemy.h"

#include "battle/records/BattleSounds.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponTable.h"
#include "combat/Spotting.h"
#include "shell/audio/SoundSystem.h"

namespace combat {
namespace {

// Also the cut-off: an enemy weighing 10000 or more is not chosen.
constexpr float kNoEnemyWeight = 10000.0f;
constexpr int kClassColumn = 11;
constexpr std::int32_t kPreferredClass = 7;
constexpr std::int32_t kSecondPreferredClass = 13;
constexpr std::int32_t kGunClass = 2;
constexpr float kExposedFrom = 50.0f;
constexpr float kExposedFromGun = 100.0f;
constexpr std::int32_t kExposedWait = 3000;
constexpr std::int32_t kClosedWait = 10000;

// How much the candidate's weapon draws fire; the distance is divided by it.
float weapon_factor(const battle::soldier& candidate) {
    if (candidate.is_vehicle()) {
        return 1.0f;
    }
    const std::int32_t slot = candidate.slot_in_use(battle::kNone);
    // With no slot in use the distance counts tenfold: 30 / 0.1 weighs 300.
    if (slot < 0) {
        return 0.1f;
    }
    if (slot == battle::kThrownSlot || slot == battle::kBareHandsSlot) {
        return 1.0f;
    }
    const std::int32_t weaponClass = battle::weapon_value(battle::weapon_of_slot(candidate, slot), kClassColumn);
    if (weaponClass == kPreferredClass) {
        return 3.0f;
    }
    return weaponClass == kSecondPreferredClass ? 2.0f : 1.0f;
}

} // namespace

// Vehicles and guns draw fire from farther off than their distance suggests. At distance 200 a
// vehicle weighs 25 to a shooter of kind 0 and 10 to the others; a gun weighs 50 and 20.
float target_weight(const battle::soldier& shooter, float distance, const battle::soldier& candidate) {
    const bool candidateGun = candidate.kind == kGunClass;
    // Guns are taken out here, so one that also answers is_vehicle still gets the gun's factor.
    const bool candidateVehicle = candidate.is_vehicle() && !candidateGun;
    if (shooter.kind == 0) {
        return candidateGun       ? distance * 0.25f
               : candidateVehicle ? distance * 0.125f
                                  : distance / weapon_factor(candidate);
    }
    if (candidateGun) {
        return distance * 0.1f;
    }
    if (candidateVehicle) {
        return distance * 0.05f;
    }
    // A gun weighs the remaining candidates by plain distance, whatever weapon they hold.
    return shooter.kind == kGunClass ? distance : distance / weapon_factor(candidate);
}

battle::SoldierIndex nearest_visible_enemy(bool fromTeamPosition, battle::soldier& shooter) {
    const battle::scenario* battle = battle::scenario_instance;
    if (battle == nullptr) {
        return battle::kNone;
    }
    engine::Vector3 from = shooter.position;
    if (fromTeamPosition) {
        // When the team is not found, the shooter's own position stays in use. Only the distance
        // is measured from here; can_see still takes the shooter himself.
        if (const battle::team* own = battle::team_at(shooter.identity.team_index)) {
            from = own->position;
        }
    }
    float best = kNoEnemyWeight;
    battle::SoldierIndex nearest = battle::kNone;
    for (const battle::soldier* candidate = battle->soldier_list; candidate != nullptr;
         candidate = candidate->next_in_battle) {
        // The field tests come first, so can_see runs only for active, spotted enemies who are not
        // riding.
        if (candidate->identity.side == shooter.identity.side || !battle::IsActive(candidate->life_state) ||
            candidate->spotted == 0 || candidate->riding != 0 || !can_see(shooter, *candidate)) {
            continue;
        }
        const float distance = engine::Vector3Length(engine::Vector3Sub(candidate->position, from));
        const float weight = target_weight(shooter, distance, *candidate);
        if (weight < best) {
            best = weight;
            nearest = candidate->identity.soldier_index;
        }
    }
    return nearest;
}

battle::soldier* aim_at_nearest_enemy(battle::soldier& shooter) {
    battle::soldier* enemy = battle::soldier_at(nearest_visible_enemy(false, shooter));
    // Leaves the enemy, offset and values stored earlier untouched on the shooter.
    if (enemy == nullptr) {
        return nullptr;
    }
    shooter.nearest_enemy = enemy->identity.soldier_index;
    // Points from the enemy to the shooter; the exposure rule uses only its length.
    shooter.nearest_enemy_offset = engine::Vector3Sub(shooter.position, enemy->position);
    // What the crew's exposure and the soldier's thinking weigh of him: his vehicle class and his team.
    shooter.nearest_enemy_values = {enemy->kind, enemy->identity.team_index};
    update_crew_exposure(shooter, shooter.nearest_enemy_offset);
    return enemy;
}

void update_crew_exposure(battle::soldier& shooter, const engine::Vector3& offset) {
    if (shooter.kind != kGunClass) {
        return;
    }
    battle::team_record* record = battle::team_record_at(shooter.own_record);
    if (record == nullptr || record->exposure_timer != 0) {
        return;
    }
    const bool enemyGun = shooter.nearest_enemy_values[0] == kGunClass;
    // At distance 70 the crew shows itself to most kinds of enemy but stays closed against a gun,
    // which needs 100.
    const bool exposed = engine::Vector3Length(offset) >= (enemyGun ? kExposedFromGun : kExposedFrom);
    // An unchanged state returns before the timer and the sound, so both belong to a real change.
    if (exposed == (record->crew_exposed != 0)) {
        return;
    }
    record->crew_exposed = exposed ? 1 : 0;
    // Closing up starts the longer wait, so a crew that took cover stays there at least 10000
    // before it can look out again.
    record->exposure_timer = exposed ? kExposedWait : kClosedWait;
    if (shell::SoundSystem* sounds = shell::TheSoundSystem.Get()) {
        sounds->PlaySoundAt(battle::kHatchSound, shooter.position, false, true, record->nationality);
    }
}

std::uint8_t team_flag(const battle::soldier& member) {
    const battle::team* own = battle::team_at(member.identity.team_index);
    return own != nullptr ? own->armed : 0;
}

} // namespace combat
