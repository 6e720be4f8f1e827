#pragma once

#include "battle/Soldier.h"
#include "combat/CombatGrids.h"
#include "combat/FireControl.h"
#include "tests/battle/support/RecordingSoldierConduct.h"
#include "tests/battle/support/TestBattle.h"
#include "tests/combat/GridFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace combat::test {

// Fire control whose accuracy factor and delay the test sets.
class FixedFireControl : public FireControl {
public:
    FixedFireControl() { fireControl.Install(*this); }
    ~FixedFireControl() override { fireControl.Remove(*this); }
    FixedFireControl(const FixedFireControl&) = delete;
    FixedFireControl& operator=(const FixedFireControl&) = delete;

    std::int32_t fire_delay(const battle::soldier& /*shooter*/) override { return delay; }
    float hit_chance_factor(const battle::soldier& /*shooter*/) override { return factor; }

    float factor = 1.0f;
    std::int32_t delay = 700;
};

// A battle of the default data set on an open map of 100 x 100 cells (250 units; the ground 5 units up), with the
// grids lent to combat, the soldier's conduct recorded and the fire control fixed. Each side's soldiers stand in
// one group whose spotting class the test picks.
class EngageTest : public battletest::BattleTest {
protected:
    static constexpr float kGround = 5.0f;

    EngageTest();
    ~EngageTest() override;

    // Lays a new map (see GridFixture) under the battle.
    void UseMap(const std::vector<std::string>& map);
    // A fit, standing soldier of the side at (x, z) on the ground, facing -z (heading 0).
    battle::soldier& Man(battle::Side side, float x, float z);
    void SetSpottingClass(battle::Side side, std::int32_t spottingClass);
    battle::full_group& SideGroup(battle::Side side);

    std::unique_ptr<GridFixture> map_;
    CombatGrids grids_;
    battletest::RecordingSoldierConduct conduct_;
    FixedFireControl fire_;

private:
    std::vector<battle::full_group*> groups_{nullptr, nullptr};
};

} // namespace combat::test
