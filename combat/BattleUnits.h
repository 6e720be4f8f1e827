#pragma once

#include "battle/records/BattleLimits.h"
#include "combat/GridUnits.h"

#include <array>

namespace battle {
class soldier;
}

namespace combat {

// What the grids know of one soldier of the battle.
GridUnit grid_unit_of(const battle::soldier& member);

// The loaded battle's soldiers for the grids' passes: in the order of the battle's soldier chain, looked up by their
// own index. Each lookup reads the soldier afresh, so the passes always see the records as they stand.
class BattleUnits : public GridUnits {
public:
    std::int32_t Count() const override;
    SoldierIndex InListOrder(std::int32_t position) const override;
    const GridUnit* Unit(SoldierIndex index) const override;
    void SetDisplaced(SoldierIndex index) override;

private:
    // Taken again by every count: the soldiers' indices in chain order.
    mutable std::array<SoldierIndex, battle::kMaxSoldiers> order_{};
    mutable std::array<GridUnit, battle::kMaxSoldiers> units_{};
};

} // namespace combat
