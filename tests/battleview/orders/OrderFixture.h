#pragma once

#include "battle/records/Soldier.h"
#include "battleview/markers/MarkerFactory.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "net/NetManager.h"
#include "shell/input/BattlefieldPicking.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/InputClass.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InputControllerClass.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/battleview/markers/MarkerFakes.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/net/support/KeptRoles.h"

#include <vector>

namespace ordertest {

// Flat ground at height 0 under every pixel, seen straight down: pixel (x, y) lies over world (x, 0, y). Units stand
// there as the test places them, each a model a little above the ground.
class FlatBattlefield : public shell::BattlefieldPicking {
public:
    struct Unit {
        float x;
        float z;
        battle::soldier* soldier;
    };

    bool OnBattleScreen() const override { return true; }
    bool OnMapScreen() const override { return false; }
    bool NetworkPaused() const override { return false; }
    bool OrderPlacementIdle() const override { return true; }
    void PixelRay(std::int32_t x, std::int32_t y, shell::PickPoint& start, shell::PickPoint& end) const override;
    void QueryLine(const shell::PickPoint& start, const shell::PickPoint& end, std::uint32_t mask,
                   std::vector<shell::LineHit>& hits) const override;
    shell::Soldier* SoldierOfModel(const void* object) const override;
    bool IsEnemy(const shell::Soldier& /*soldier*/) const override { return false; }
    bool RevealAll() const override { return false; }
    void SelectInPanel(shell::Soldier& /*soldier*/) override {}
    bool BoxHidden() const override { return true; }
    void ShowBox(const shell::PickPoint& /*firstCorner*/) override {}
    void SetBoxSecondCorner(const shell::PickPoint& /*corner*/) override {}
    void UpdateBox(float /*step*/) override {}
    void HideBox() override {}
    bool SelectGroupsInBox() override { return false; }

    std::vector<Unit> units;
    bool groundMissing = false;
};

// A battle in group selection mode with one group of side 0 selected, an offline lock-step manager in the battle
// phase, the input tables and devices, the marker framework and the flat battlefield, and the order placement under
// test. Steps press the mouse buttons and hold Shift as a player would.
class OrderPlacementTest : public battletest::BattleTest {
protected:
    OrderPlacementTest();
    ~OrderPlacementTest() override;

    // One frame with the cursor at (x, y): the button presses of this frame, Shift held or not, then the placement's
    // step; the input tables start the next frame afresh. Answers the step's result.
    bool Step(std::int32_t x, std::int32_t y, bool shift, bool leftPress = false, bool rightPress = false);
    // Moves the leg to (x, y) and clicks there.
    bool Click(std::int32_t x, std::int32_t y, bool shift);
    // The orders the manager queued for the phase, oldest first.
    std::vector<const QN_Net::Order*> Queued(std::int32_t phase) const;
    std::int32_t MessagesPosted();

    // The markers' lengths and headings come from the engine's tables.
    enginetest::ScopedScriptedEngine engine_;
    battle::full_group* group_ = nullptr;
    battle::soldier* leader_ = nullptr;
    nettest::KeptRoles roles_;
    QN_Net::NetManager net_;
    shell::InputClass input_;
    shell::DirectInputClass devices_;
    shell::InputControllerClass controller_{&input_};
    shell::MouseState mouse_;
    markertest::MarkerWorld markers_;
    MarkerFactory factory_;
    FlatBattlefield battlefield_;
    OrderPlacementClass placement_;

private:
    template <class Holder>
    using Install = QN_Util::ScopedInstall<Holder>;

    Install<decltype(shell::inputClass)> useInput_{shell::inputClass, input_};
    Install<decltype(shell::directInputClass)> useDevices_{shell::directInputClass, devices_};
    Install<decltype(shell::inputController)> useController_{shell::inputController, controller_};
    Install<decltype(markerFactory)> useFactory_{markerFactory, factory_};
    Install<decltype(shell::battlefieldPicking)> useBattlefield_{shell::battlefieldPicking, battlefield_};
};

} // namespace ordertest
