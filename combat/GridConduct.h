#pragma once

#include "battle/SoldierConduct.h"

namespace combat {

class CombatGrids;

// The soldier's conduct over the battle's grids until his own step provides it: placing him keeps his cells, his
// occupancy and his place on his route, restarting after a leg walks on to his next waypoint, and he turns by his
// kind's rules; the rest is the battle's stand-in.
class GridConduct : public battle::SoldierConduct {
public:
    explicit GridConduct(CombatGrids& grids) : grids_(grids) {}

    // On the ground (a building's floor on building cells).
    void place(battle::soldier& member, const engine::Vector3& point, float heading) override;
    // The leg is over: the route goes, and the next waypoint, if any, is the next leg.
    bool restart_orders(battle::soldier& member) override;
    // By his kind: queued with its time, or done at once.
    std::int32_t turn_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mode) override;

private:
    CombatGrids& grids_;
};

} // namespace combat
