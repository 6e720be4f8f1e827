/*
 * Drives the shell's developer functions against a real battle: the cycling keys that select
 * soldiers, teams or groups in turn, and the disbanding of a clicked soldier's group. The fixture
 * installs a ShellBattle, a recording selection and a manual clock in the shell's global slots.
 * CycleWith then presses keys on a DirectInputClass, whose hot-key handling reaches the battle and
 * reports the chosen soldier to the selection. Tests compare that soldier with the battle's own
 * cycling state.
 */
#include "battle/ShellBattle.h"
#include "battle/BattleCreation.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/ShellSoldier.h"
#include "battle/records/Team.h"
#include "shell/base/SharedState.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/input/UnitSelection.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/battle/support/GroupFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Cycling = shell::BattleServices::DebugCycling;

// Stands in for the shell's selection and keeps each soldier it is given, so a test can see both
// who was selected and whether anyone was.
class RecordedSelection : public shell::UnitSelection {
public:
    void SetGroup(shell::Soldier* soldier) override { selected.push_back(soldier); }
    std::vector<shell::Soldier*> selected;
};

// The developer's keys as the shell reads them, on the battle the shell reaches.
class ShellBattleTest : public battletest::BattleTest {
protected:
    // These are shell globals that outlive a test. The cycle time is cleared because each test
    // starts its own clock, and a time left by an earlier test would upset the cycling guard.
    ShellBattleTest() {
        shell::ScreenState = shell::kBattleScreen;
        shell::DeveloperMode = true;
        shell::LastCycleTime = 0;
    }
    ~ShellBattleTest() override {
        shell::DeveloperMode = false;
        shell::ScreenState = 0;
    }

    // One step with Ctrl and Shift and the key held, past the cycling guard; answers the soldier selected then.
    battle::soldier* CycleWith(std::int32_t key) {
        // The guard compares times, so the clock must move on before the keys are handled, or a
        // second press would be ignored.
        clock_.now += 1000;
        // Keys from the last call are cleared first; otherwise F7 would still be held when F8 is
        // tried.
        devices_.keyState.fill(0);
        for (const std::int32_t held : {std::int32_t{shell::KeyLeftShift}, std::int32_t{shell::KeyLeftControl}, key}) {
            devices_.keyState[static_cast<std::size_t>(held)] = shell::DirectInputClass::kPressedBit;
        }
        // The list keeps earlier selections, so only growth during this step counts. Without the
        // comparison a key that selects nobody would answer with the previous soldier.
        const std::size_t before = selection_.selected.size();
        devices_.HandleHotKeys(0.035f);
        if (selection_.selected.size() == before) {
            return nullptr;
        }
        return &battle::soldier_of(*selection_.selected.back());
    }

    battle::ShellBattle battle_;
    // Each install is declared after the object it points to. Members are destroyed in reverse
    // order, so the shell's slot is released while that object still exists.
    QN_Util::ScopedInstall<decltype(shell::battleServices)> useBattle_{shell::battleServices,
                                                                       static_cast<shell::BattleServices&>(battle_)};
    RecordedSelection selection_;
    QN_Util::ScopedInstall<decltype(shell::unitSelection)> useSelection_{
        shell::unitSelection, static_cast<shell::UnitSelection&>(selection_)};
    battletest::ManualClock clock_;
    QN_Util::ScopedInstall<decltype(QN_Util::gameClock)> useClock_{QN_Util::gameClock, clock_};
    shell::DirectInputClass devices_;
};

// Each key keeps its own index, which is why F8 and F9 still start from inactive after the F7
// steps. With 4 soldiers, F7 goes 1, 2, 3 and then wraps to 0. A team or group step selects its
// first soldier: team 1 gives soldier 2, team 2 soldier 3.
TEST_F(ShellBattleTest, TheCyclingKeysSelectTheBattlesSoldiersTeamsAndGroupsInTurn) {
    // Soldiers 0-1 in team 0 of group 0; soldier 2 in team 1 and soldier 3 in team 2, both of group 1 (the enemy).
    battle::full_group& own = NewGroup(0);
    NewTeam(own, 2);
    battle::full_group& enemy = NewGroup(1);
    NewTeam(enemy, 1);
    NewTeam(enemy, 1);
    ASSERT_EQ(Battle().debug_cycling.mode, Cycling::kGroupMode) << "a battle starts in the group mode";
    ASSERT_EQ(Battle().debug_cycling.soldierIndex, Cycling::kInactive);

    struct Step {
        const char* name;
        std::int32_t key;
        std::int32_t mode;
        std::int32_t index;
        battle::SoldierIndex selected;
    };
    const Step steps[] = {
        {"F7 from inactive: soldier 1", shell::KeyF7, 0, 1, 1},
        {"F7: soldier 2, of the other side too", shell::KeyF7, 0, 2, 2},
        {"F7: soldier 3", shell::KeyF7, 0, 3, 3},
        {"F7 wraps at the soldier count", shell::KeyF7, 0, 0, 0},
        {"F8 from inactive: team 1's first soldier", shell::KeyF8, 1, 1, 2},
        {"F8: team 2's", shell::KeyF8, 1, 2, 3},
        {"F8 wraps to team 0's first soldier", shell::KeyF8, 1, 0, 0},
        {"F9 from inactive: group 1's first soldier", shell::KeyF9, 2, 1, 2},
        {"F9 wraps to group 0's", shell::KeyF9, 2, 0, 0},
    };
    // The steps build on each other's indices, so their order matters.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const battle::soldier* selected = CycleWith(step.key);
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->identity.soldier_index, step.selected);
        const Cycling& cycling = Battle().debug_cycling;
        EXPECT_EQ(cycling.mode, step.mode);
        EXPECT_EQ(step.key == shell::KeyF7   ? cycling.soldierIndex
                  : step.key == shell::KeyF8 ? cycling.teamIndex
                                             : cycling.groupIndex,
                  step.index);
    }

    // A soldier taken off the battle leaves his index empty: the key steps over it and selects nobody.
    Battle().remove_soldier(1);
    // The count is set back to 4 so that index 1 lies inside the cycled range as a hole.
    Battle().soldier_count = 4;
    Battle().debug_cycling.soldierIndex = 0;
    EXPECT_EQ(CycleWith(shell::KeyF7), nullptr);
    // The index has moved on to the empty place although nobody was selected, so the next press
    // continues from there.
    EXPECT_EQ(Battle().debug_cycling.soldierIndex, 1);

    // The cycling is the battle's: the next one starts afresh, and without one the keys do nothing.
    battle::free_battle();
    // No battle exists here, so Battle() must not be read until the next one is created. The
    // groups made above are gone as well.
    EXPECT_EQ(CycleWith(shell::KeyF7), nullptr);
    battle::create_battle_from_task_forces(0, 0);
    EXPECT_EQ(Battle().debug_cycling.soldierIndex, Cycling::kInactive);
    EXPECT_EQ(Battle().debug_cycling.mode, Cycling::kGroupMode);
}

// Shift+K on a soldier ends his group, whichever of its men the developer clicked.
TEST_F(ShellBattleTest, DisbandingTheClickedSoldiersGroupReleasesItsTeams) {
    battle::full_group& group = NewGroup(0);
    battle::team& first = NewTeam(group, 2);
    battle::team& second = NewTeam(group, 1);
    battle::full_group& other = NewGroup(0);
    NewTeam(other, 1);
    // Soldier 2 is the only man of the second team, so releasing the first team too shows that the
    // whole group is ended. The other group is on the same side, which shows that the effect stops
    // at the group.
    battle_.DisbandGroup(*battle::shell_handle(&Soldier(2)));
    EXPECT_EQ(group.group_state, battle::full_group::kOutOfBattle);
    EXPECT_EQ(first.team_state, battle::team::kReleased);
    EXPECT_EQ(second.team_state, battle::team::kReleased);
    EXPECT_NE(other.group_state, battle::full_group::kOutOfBattle);
}

} // namespace
