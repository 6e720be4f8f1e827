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
    // Builds every grid on the loaded world's terrain map and ground and ties the buildings to their cells; nothing
    // without a world.
    void attach_battle_grid_to_world() override;

private:
    CombatGrids& grids_;
};

} // namespace combat
