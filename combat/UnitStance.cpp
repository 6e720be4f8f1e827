/*
 * Changes a unit's posture, reports the element type of its cell and finds the height of the
 * ground beneath a point. cell_posture goes through set_posture when the cell is crouching ground,
 * so the same refusals and queued actions apply there. Without a grid the cell tests are skipped
 * and heights come from the terrain alone.
 */
#include "combat/UnitMovement.h"

#include "battle/records/Soldier.h"
#include "battle/records/UnitActions.h"
#include "combat/CellTests.h"
#include "combat/CellWord.h"
#include "combat/CombatGrids.h"
#include "combat/GridRules.h"
#include "world/buildings/Buildings.h"
#include "world/terrain/TerrainHeight.h"

namespace combat {
namespace {

constexpr std::int32_t kStanceTime = -750;
// A soldier on a building cell without a floor to stand on stands this far above the terrain.
constexpr float kAboveTerrain = 0.2f;

} // namespace

bool UnitMovement::has_grid() const {
    return grids_.Exists();
}

std::int32_t UnitMovement::set_posture(battle::soldier& member, std::int32_t wanted) {
    if (member.is_vehicle()) {
        return kRefused;
    }
    battle::UnitAnimationRecord& animation = member.animation;
    // Cleared before the remaining checks, so asking for the posture he already has, or one that
    // is refused below, also leaves no change pending.
    animation.pending_posture = battle::kNone;
    if (wanted == animation.posture) {
        return 0;
    }
    if (!battle::posture::OnFoot(wanted)) {
        return kRefused;
    }
    if ((wanted == battle::posture::kProne || wanted == battle::posture::kStanding) &&
        battle::unit_action::IsHeavyWeaponSet(member.model_set)) {
        return kRefused;
    }
    if (wanted == battle::posture::kProne && has_grid() && cell_is_type_11(grids_.cells, member.cell)) {
        return kRefused;
    }
    member.queue_action(battle::unit_action::kRequest, battle::unit_action::kStanceChange, kStanceTime, 0);
    member.queue_action(battle::unit_action::kIdle, battle::kNone, 0, 0);
    // The old posture has to be saved before the next line overwrites it.
    animation.previous_posture = animation.posture;
    animation.posture = wanted;
    animation.pending_posture = wanted;
    return 0;
}

std::int32_t UnitMovement::cell_posture(battle::soldier& member) {
    if (member.is_vehicle()) {
        return member.kind;
    }
    if (!has_grid() || member.cell < 0 || member.cell >= grids_.cells.cell_count) {
        return 0;
    }
    const std::int32_t type = cell_word::Element(grids_.cells.word(member.cell));
    if (type == element_type::kCrouchGround) {
        // The answer is ignored: where the crouch is refused, the ground's element type is still
        // returned.
        set_posture(member, battle::posture::kCrouching);
    }
    return type;
}

void UnitMovement::ground_height_at(battle::soldier& member, engine::Vector3& point) {
    const float terrain = TerrainHeight(point.x, point.z);
    if (!has_grid()) {
        point.y = terrain;
        return;
    }
    const battle_grid& grid = grids_.cells;
    const std::int32_t cell = grid.clamped_cell(point);
    const std::int32_t type = cell_word::Element(grid.word(cell));
    if ((grid.element_value(type, element_slot::kFlags) & element_flag::kBuilding) == 0) {
        point.y = terrain;
        return;
    }
    // A building once found is kept on the soldier, and later calls use it without searching by
    // cell again.
    if (member.building == BuildingTable::kNone) {
        member.building = FindBuilding(cell);
    }
    const Building* building = BuildingAt(member.building);
    point.y = building != nullptr ? building->floorHeight : terrain + kAboveTerrain;
}

} // namespace combat
