#pragma once

#include "battle/CombatLink.h"

namespace combat {

class CombatGrids;

// The battle's way to the grids: its creation and free make and drop them. The grids' sizes come from the map, so
// they are built when the battle grid takes the loaded world.
class CombatGridLink : public battle::CombatLink {
public:
    explicit CombatGridLink(CombatGrids& grids) : grids_(grids) {}

    void free_battle_grid() override;
    void free_movement_grids() override;
    // Builds every grid on the loaded world's terrain map and ground; nothing without a world.
    void attach_battle_grid_to_world() override;

    // Engagements and the range questions over a soldier's weapons.
    bool engage_unit(battle::soldier& member, battle::SoldierIndex target, bool reserved, bool mayThrow) override;
    bool engage_point(battle::soldier& member, const engine::Vector3& point, bool smoke, bool mayThrow) override;
    bool has_weapon_in_range(const battle::soldier& member, std::int32_t distance) override;
    std::int32_t max_weapon_range(const battle::soldier& member) override;

private:
    CombatGrids& grids_;
};

} // namespace combat
