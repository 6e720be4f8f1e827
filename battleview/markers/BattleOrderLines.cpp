/*
 * Answers the order lines' questions from the live battle records. Each query looks up the
 * selected soldier afresh through the input controller, so answers follow the selection and
 * nothing is cached between calls. SelectedShooter gathers weapon, reach and height classes into a
 * FireLineShooter, which the caller then hands to WalkLineOfFire.
 */
#include "battleview/markers/BattleOrderLines.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/WeaponTable.h"
#include "combat/CombatGrids.h"
#include "combat/LineOfFireWalk.h"
#include "shell/windows/InputControllerClass.h"

#include <algorithm>

namespace {

// Obstruction sums at which the walk notes a distance, the fourth also stopping the line.
// FireOrderLine turns those distances into the ends of its coloured bands, so changing a number
// here moves the colours.
constexpr std::uint32_t kFirstThreshold = 200;
constexpr std::uint32_t kSecondThreshold = 500;
constexpr std::uint32_t kThirdThreshold = 750;
constexpr std::int32_t kStopThreshold = 1000;
// What a group none of whose teams can fire falls short by.
constexpr std::int32_t kNoShortfall = 10000;

// Null without an input controller or a selected unit; the queries below test for it first.
const battle::soldier* SelectedSoldier() {
    const shell::InputControllerClass* input = shell::inputController.Get();
    if (input == nullptr || input->selectedUnit == nullptr) {
        return nullptr;
    }
    return &battle::soldier_of(*input->selectedUnit);
}

const battle::soldier* SoldierUnderCursor() {
    const shell::InputControllerClass* input = shell::inputController.Get();
    if (input == nullptr || input->hoveredUnit == nullptr) {
        return nullptr;
    }
    return &battle::soldier_of(*input->hoveredUnit);
}

// The support flag and the maximum range come from the one row best_weapon picks; the damage is
// needed only for the call and is dropped.
void ReadVehicleWeapon(const battle::team& team, FireLineShooter& shooter) {
    std::int32_t damage = 0;
    const std::int32_t row = team.best_weapon(shooter.minimumRange, damage);
    shooter.support = battle::weapon_is_support(row);
    shooter.maximumRange = battle::weapon_maximum_range(row);
}

// A support weapon of the team wins over whatever the soldier holds, so every member selected
// shows the same reach. Only without one does the soldier's own weapon in use count.
void ReadInfantryWeapon(const battle::soldier& member, const battle::team* team, FireLineShooter& shooter) {
    if (const std::int32_t row = team != nullptr ? team->support_weapon_row() : battle::kNone; row != battle::kNone) {
        shooter.support = true;
        shooter.minimumRange = battle::weapon_value(row, battle::weapon_column::kMinimumRange);
        shooter.maximumRange = battle::weapon_maximum_range(row);
        return;
    }
    const std::int32_t slot = member.slot_in_use(battle::kNone);
    // Without a slot in use the row stays kNone, so weapon_of_slot is not asked about a slot that
    // isn't there.
    const std::int32_t row = slot == battle::kNone ? battle::kNone : battle::weapon_of_slot(member, slot);
    // Clearing armed makes FireOrderLine draw the whole line black, unlike a reach of 0, which
    // does not shorten its green.
    if (!battle::valid_weapon_row(row)) {
        shooter.armed = false;
        return;
    }
    if (battle::weapon_is_support(row)) {
        shooter.support = true;
        shooter.minimumRange = battle::weapon_value(row, battle::weapon_column::kMinimumRange);
        shooter.maximumRange = battle::weapon_maximum_range(row);
        return;
    }
    // The maximum ranges lie in consecutive columns, one for each ammunition kind. The clamp keeps
    // the lookup among them: a kind of -1 reads the first column.
    const std::int32_t kind = std::clamp(member.kind_in_use(), 0, battle::kAmmunitionKinds - 1);
    // Bare hands reach nowhere.
    shooter.maximumRange = slot == battle::kBareHandsSlot
                               ? 0
                               : battle::weapon_value(row, battle::weapon_column::kFirstMaximumRange + kind);
}

} // namespace

bool BattleOrderLines::SelectedShooter(FireLineShooter& shooter) const {
    const battle::soldier* member = SelectedSoldier();
    if (member == nullptr) {
        return false;
    }
    // The reset matters because the weapon readers write only some fields; a reused struct would
    // otherwise keep the last soldier's support flag or range.
    shooter = {};
    shooter.vehicle = member->is_vehicle();
    shooter.heightClass = member->animation.posture;
    const battle::team* team = battle::team_at(member->identity.team_index);
    if (shooter.vehicle) {
        if (team != nullptr) {
            ReadVehicleWeapon(*team, shooter);
        }
    } else {
        ReadInfantryWeapon(*member, team, shooter);
    }
    // Only a soldier of another side under the cursor sets the target's height class; otherwise
    // the struct's default stays.
    if (const battle::soldier* target = SoldierUnderCursor();
        target != nullptr && target->identity.side != member->identity.side) {
        shooter.targetHeightClass = target->animation.posture;
    }
    return true;
}

// The result says only whether a soldier is selected; whether the group can fire that far is in
// `reaches`. A soldier without a group gives false there, with a shortfall of 10000.
bool BattleOrderLines::SelectedGroupReach(const engine::Vector3& point, bool& reaches, std::int32_t& shortfall) const {
    const battle::soldier* member = SelectedSoldier();
    if (member == nullptr) {
        return false;
    }
    const battle::full_group* group = battle::group_at(member->identity.group_index);
    shortfall = kNoShortfall;
    reaches = group != nullptr && group->in_weapon_range(point, shortfall);
    return true;
}

// Without a grid or a selection it returns true with all distances 0, which FireOrderLine shows as
// green to the target.
bool BattleOrderLines::WalkLineOfFire(const engine::Vector3& from, const engine::Vector3& to,
                                      const FireLineShooter& shooter, LineOfFireDistances& distances) const {
    distances = {};
    const combat::CombatGrids* grids = combat::battleGrids.Get();
    const battle::soldier* member = SelectedSoldier();
    if (grids == nullptr || member == nullptr) {
        return true;
    }
    return combat::LineOfFireWalk(grids->cells, member->eye_height, from, to, shooter.heightClass,
                                  shooter.targetHeightClass, distances[0], distances[1], distances[2], distances[3],
                                  kFirstThreshold, kSecondThreshold, kThirdThreshold, kStopThreshold);
}
