/*
 * Sets up soldiers that think in a real battle, with the test's clock and, on request, open ground
 * under them. The ground calls depend on order: LayOpenGround comes first, then PlaceOnGround
 * gives a soldier his cell and square, and only then can SetSquareDanger and Crowd mark the place
 * where he stands. Arming and message reading need no ground.
 */
#include "tests/battle/support/ThinkingFixture.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "combat/BattleUnits.h"
#include "combat/GridTransform.h"
#include "gamedata/SoldierSideList.h"

#include <cstddef>

namespace battletest {
namespace {

// At 2.5 units a cell, 200 cells make a side of 500 units.
constexpr std::int32_t kGroundCells = 200;

} // namespace

ThinkingTest::ThinkingTest() {
    QN_Util::gameClock.Install(clock_);
    shell::netServices.Install(clock_);
    RV_GameSystem::SideSoldierLists[0].Reset(0);
    RV_GameSystem::SideSoldierLists[1].Reset(1);
}

ThinkingTest::~ThinkingTest() {
    RV_GameSystem::SideSoldierLists[0].Reset(0);
    RV_GameSystem::SideSoldierLists[1].Reset(1);
    shell::netServices.Remove(clock_);
    QN_Util::gameClock.Remove(clock_);
}

battle::soldier& ThinkingTest::NewMember(battle::full_group& group, const engine::Vector3& at, std::int32_t unitId) {
    battle::team& made = NewTeam(group, 1, unitId);
    battle::soldier& member = *made.first_soldier;
    member.position = at;
    member.eye_height = Battle().eye_heights;
    // The group's side picks the list, so it must be 0 or 1 and set before the member is made.
    RV_GameSystem::SideSoldierLists[static_cast<std::size_t>(group.side)].Append(member);
    return member;
}

void ThinkingTest::Arm(battle::soldier& member, std::int32_t row) {
    // Bare hands need no weapon instance, so the first slot is left as it was.
    if (row == battle::kCloseCombatRow) {
        member.forced_slot = battle::kBareHandsSlot;
        return;
    }
    const battle::WeaponInstanceIndex index = Battle().new_weapon_instance();
    battle::weapon_instance_at(index)->weapon_row = row;
    member.weapons[0] = index;
    member.forced_slot = 0;
}

void ThinkingTest::ReadyToFire(battle::soldier& member, std::int32_t row, std::int32_t rounds) {
    Arm(member, row);
    // The rounds go to the first slot even for the close-combat row, where the slot in use is the
    // bare hands'.
    member.ammunition[0] = {rounds, 0, 0, 0, 0};
    member.fire_timer = -1;
}

std::vector<std::string> ThinkingTest::TakeTexts() {
    std::vector<std::string> texts;
    QN_Util::String text;
    battle::GroupIndex group = battle::kNone;
    std::int32_t importance = 0;
    while (Battle().messages.PopMessage(text, group, importance)) {
        texts.push_back(text.ToChars());
    }
    return texts;
}

void ThinkingTest::LayOpenGround() {
    // Laying ground again destroys the earlier one first, which takes its grids back before the
    // new ones are lent.
    ground_.emplace(kGroundCells);
}

void ThinkingTest::PlaceOnGround(battle::soldier& member) {
    const combat::CombatGrids& grids = ground_.value().grids;
    member.cell = grids.occupancy.CellOfPoint(member.position);
    // The square is worked out from the cell, so the cell must be set just before.
    member.square = grids.squares.square_of_cell(member.cell, grids.cells.cols);
}

void ThinkingTest::SetSquareDanger(const battle::soldier& member, std::int32_t danger) {
    // Danger is kept per side: the value is written under the soldier's own side and leaves the
    // other side's as it was.
    ground_.value().grids.squares.square(member.square).current[static_cast<std::size_t>(member.identity.side)] =
        danger;
}

void ThinkingTest::Crowd(const battle::soldier& member, const battle::soldier& other) {
    ground_.value().grids.occupancy.SetOccupant(member.cell, other.identity.soldier_index, combat::grid_unit_of(other));
}

float ThinkingTest::CoverReach(const battle::soldier& member) {
    // A search size of 5 with cells of 2.5 units gives 2.5 * (2.5 + 1) = 8.75 units.
    return combat::grid_transform::kCellSize * (static_cast<float>(member.cover_search_size) / 2.0f + 1.0f);
}

} // namespace battletest
