#pragma once

#include "battleview/markers/OrderLineSituation.h"

// The order lines' situation in the loaded battle: the soldier the input routing has selected, the soldier under
// the cursor, their weapons and the battle grid's fire-order walk.
class BattleOrderLines : public OrderLineSituation {
public:
    bool SelectedShooter(FireLineShooter& shooter) const override;
    bool SelectedGroupReach(const engine::Vector3& point, bool& reaches, std::int32_t& shortfall) const override;
    bool WalkLineOfFire(const engine::Vector3& from, const engine::Vector3& to, const FireLineShooter& shooter,
                        LineOfFireDistances& distances) const override;
};
