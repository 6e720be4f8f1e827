/*
 * Checks who gets to think in each step of a battle, and the bookkeeping around it: which side is
 * beaten, the run flags and the groups' contact status. Step() plants marks in the groups,
 * soldiers and support fire queue, runs one update and reports whose marks have changed. Time
 * comes from a clock that the tests set by hand, so the one-second interval can be hit exactly.
 * The step length and the thinking switch are shared shell variables, and the battle and its
 * scheduler are shared as well, so tests set them up before use.
 */
#include "battle/records/ThinkScheduler.h"
#include "battle/BattleCreation.h"
#include "battle/OrderDispatch.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "engine/core/base/Engine.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "util/GameClock.h"
#include "util/StateHash.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace battletest {
namespace {

constexpr std::int32_t kStepMs = 35;

// Time stands still unless a test or Step() writes to it, which makes each pass repeatable.
class ManualClock : public QN_Util::GameClock {
public:
    std::int32_t GameClockMilliseconds() const override { return now; }
    std::int32_t now = 0;
};

class NetworkPlay : public shell::NetServices {
public:
    bool NetworkGame() const override { return true; }
};

class ThinkSchedulerTest : public BattleTest {
protected:
    ThinkSchedulerTest() {
        // Shared variables that outlive a test: the cases below change both, so they are set again
        // for each fixture.
        shell::StepMs = kStepMs;
        shell::AiEnabled = true;
    }
    // One test switches thinking off; turning it back on here keeps that from reaching tests
    // outside this fixture.
    ~ThinkSchedulerTest() override { shell::AiEnabled = true; }

    // Teams turn to their group's defence with the engine's headings.
    enginetest::ScopedScriptedEngine engine_;

    // Two groups: side 0 with soldiers 0-2, side 1 with soldiers 3-4.
    void TwoSides() {
        NewTeam(NewGroup(0), 3, kRifleman);
        NewTeam(NewGroup(1), 2, kSchuetze);
        Battle().side_count = 2;
    }

    // Who thought in the step: "g<index>" for each group, "s<index>" for each soldier, and "fire" when the support
    // fire's pass ran. A thinking group works out its centre afresh, a thinking soldier forgets an engagement whose
    // time is up, and the pass fires a mission that is due.
    std::vector<std::string> Step() {
        // A mark that a real centre would not equal. A group whose centre still holds it
        // afterwards did not think in this step.
        constexpr engine::Vector3 kNowhere{-1.0f, -1.0f, -1.0f};
        for (int index = 0; index < battle::table_marks.groups; ++index) {
            if (battle::full_group* group = battle::group_at(index); group != nullptr) {
                group->centre = kNowhere;
            }
        }
        for (int index = 0; index < battle::table_marks.soldiers; ++index) {
            if (battle::soldier* member = battle::soldier_at(index); member != nullptr) {
                // An engagement with a period of 0 has run out at once, so a soldier who thinks
                // clears engaged_by to 0 and one who does not keeps the 1.
                member->engaged_by = 1;
                member->engaged_timer.period = 0;
            }
        }
        // The queue is emptied first so that it holds exactly one mission, due at once. An empty
        // queue after the update then shows that the pass ran.
        Battle().support_fire_queue.clear();
        Battle().support_fire_queue.Add(battle::kNone, 0, battle::kNone, kWarningCue, kFarAway, 0);
        Battle().update_ai();
        // Moved on after the update, so the first step runs at time 0 and a value written to the
        // clock by a test is the time the next step sees.
        clock_.now += kStepMs;
        std::vector<std::string> thought;
        // The result is listed by table index, groups before soldiers and the fire last. It tells
        // who thought, not in what order they did.
        for (int index = 0; index < battle::table_marks.groups; ++index) {
            const battle::full_group* group = battle::group_at(index);
            if (group != nullptr && group->centre.x != kNowhere.x) {
                thought.push_back("g" + std::to_string(index));
            }
        }
        for (int index = 0; index < battle::table_marks.soldiers; ++index) {
            const battle::soldier* member = battle::soldier_at(index);
            if (member != nullptr && member->engaged_by == 0) {
                thought.push_back("s" + std::to_string(index));
            }
        }
        if (Battle().support_fire_queue.empty()) {
            thought.emplace_back("fire");
        }
        return thought;
    }

    static constexpr std::int32_t kWarningCue = 37;
    static constexpr engine::Vector3 kFarAway{-1000.0f, 0.0f, -1000.0f};
    // Declared before the installer below, which refers to it and must be destroyed first.
    ManualClock clock_;
    const QN_Util::ScopedInstall<decltype(QN_Util::gameClock)> useClock{QN_Util::gameClock, clock_};
};

using Calls = std::vector<std::string>;

// The case tables hold plain function pointers, so their lambdas cannot capture the fixture and
// need a free function to reach a soldier.
battle::soldier& Man(battle::SoldierIndex index) {
    return *battle::soldier_at(index);
}

TEST_F(ThinkSchedulerTest, GroupsThinkFirstAndThenOnceASecondInsteadOfTheSoldiers) {
    TwoSides();
    // Soldier 1 is missing from the expected list below: an incapacitated man is skipped when the
    // soldiers think.
    Soldier(1).life_state = battle::kIncapacitated;
    Battle().running = 1;
    const Calls groups{"g0", "g1", "fire"};
    const Calls soldiers{"s0", "s2", "s3", "s4", "fire"};
    EXPECT_EQ(Step(), groups);
    EXPECT_EQ(Step(), soldiers);
    // The first group pass ran at 0. At 999 a second has not yet gone by and soldiers think; that
    // step moves the clock to 1034, so the next one is a group pass again.
    clock_.now = 999;
    EXPECT_EQ(Step(), soldiers);
    EXPECT_EQ(Step(), groups);
    EXPECT_EQ(Step(), soldiers);
}

TEST_F(ThinkSchedulerTest, NobodyThinksUnlessTheBattleRunsOnARealStep) {
    TwoSides();
    NetworkPlay network;
    struct Case {
        const char* what;
        bool running;
        bool aiEnabled;
        bool networkGame;
        std::int32_t stepMs;
        bool thinks;
    };
    // In a network game the local thinking switch is ignored. With a step length of 0 nobody
    // thinks, even though the clock itself still advances by 35.
    const Case cases[] = {
        {"running", true, true, false, kStepMs, true},
        {"not running", false, true, false, kStepMs, false},
        {"the developer switched thinking off", true, false, false, kStepMs, false},
        {"the switch is one machine's own in a network game", true, false, true, kStepMs, true},
        {"a step of no time", true, true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Battle().running = c.running ? 1 : 0;
        shell::AiEnabled = c.aiEnabled;
        shell::StepMs = c.stepMs;
        // The installer lives in the loop body, so the network service is taken out again before
        // the next case.
        std::optional<QN_Util::ScopedInstall<decltype(shell::netServices)>> useNet;
        if (c.networkGame) {
            useNet.emplace(shell::netServices, network);
        }
        // Only whether anything happened is compared, because the scheduler's state carries over
        // from case to case and decides if groups or soldiers are due.
        EXPECT_EQ(Step().empty(), !c.thinks);
    }
}

TEST_F(ThinkSchedulerTest, EverySetUpStartsTheSchedulerAfresh) {
    TwoSides();
    Battle().running = 1;
    Step();
    Step();
    // Proves that the scheduler has moved away from its starting state; otherwise equal hashes
    // below would show nothing.
    ASSERT_TRUE(battle::think_scheduler.think_timer.has_value());
    ASSERT_NE(battle::think_scheduler.soldier_cursor, 0);
    QN_Util::StateHasher fresh;
    // A newly constructed scheduler serves as the reference, so the test need not know which
    // fields go into the hash.
    battle::ThinkScheduler().AddToStateHash(fresh);
    for (const bool worldOnly : {false, true}) {
        SCOPED_TRACE(worldOnly ? "world only" : "battle");
        Step();
        battle::free_battle();
        if (worldOnly) {
            battle::create_battle_from_scenario(0, 0);
        } else {
            battle::create_battle_from_task_forces(0, 0);
        }
        QN_Util::StateHasher after;
        battle::think_scheduler.AddToStateHash(after);
        EXPECT_EQ(after.Value(), fresh.Value());
    }
    // So the new battle's first pass is a group pass again.
    TwoSides();
    Battle().running = 1;
    const Calls groups{"g0", "g1", "fire"};
    // Only 140 ms have passed since the first group pass, so it is the fresh scheduler and not an
    // elapsed second that brings the groups up.
    EXPECT_EQ(Step(), groups);
}

TEST_F(ThinkSchedulerTest, ASideWithoutAFightingInfantrymanIsBeaten) {
    struct Case {
        const char* what;
        void (*change)();
        bool decided;
        battle::Side losing;
        std::int32_t fighting[2];
    };
    // A side counts as beaten when its number of fighting men is 0. Vehicles, incapacitated men
    // and men out of action or out of play do not count, nor do the unhurt men of a group in
    // morale state 3. When both sides are at 0, side 0 is named as the loser.
    const Case cases[] = {
        {"both fight on", []() {}, false, battle::kNone, {3, 2}},
        {"side 1 one man down", []() { Man(4).life_state = battle::kDead; }, false, battle::kNone, {3, 1}},
        {"side 1 only incapacitated",
         []() {
             Man(3).life_state = battle::kIncapacitated;
             Man(4).life_state = battle::kDead;
         },
         true,
         1,
         {3, 0}},
        {"side 1 only vehicles",
         []() {
             Man(3).kind = 1;
             Man(4).kind = 3;
         },
         true,
         1,
         {3, 0}},
        {"side 1 routed", []() { battle::group_at(1)->orders.morale.state = 3; }, true, 1, {3, 0}},
        {"side 1 out of action",
         []() {
             Man(3).out_of_action = 1;
             Man(4).out_of_play = 1;
         },
         true,
         1,
         {3, 0}},
        {"both sides lost",
         []() {
             battle::group_at(0)->orders.morale.state = 3;
             battle::group_at(1)->orders.morale.state = 3;
         },
         true,
         0,
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes soldiers or groups for good, so the battle is built anew. Indices then
        // start at 0 again, which is why 3 and 4 are side 1's men each time.
        battle::free_battle();
        battle::create_battle_from_task_forces(0, 0);
        TwoSides();
        c.change();
        // Called first because it sets losing_side, which the next line reads.
        EXPECT_EQ(Battle().check_sides(), c.decided);
        EXPECT_EQ(Battle().losing_side, c.losing);
        EXPECT_EQ(Battle().fighting_soldiers(0), c.fighting[0]);
        EXPECT_EQ(Battle().fighting_soldiers(1), c.fighting[1]);
    }
}

// With two sides and nobody on either, both counts are 0 in the very first step, and the tie goes
// against side 0.
TEST_F(ThinkSchedulerTest, ABattleWithoutSoldiersIsDecidedAtOnce) {
    Battle().side_count = 2;
    Battle().running = 1;
    Step();
    EXPECT_EQ(Battle().decided, 1);
    EXPECT_EQ(Battle().losing_side, 0);
}

TEST_F(ThinkSchedulerTest, StartPauseResumeAndEndMoveTheFlags) {
    using Flags = std::array<int, 3>; // running, started, finished
    struct Case {
        const char* what;
        bool (battle::scenario::*operation)();
        Flags after;
    };
    // The order matters, as each operation starts from the flags the one before it left. Resuming
    // does nothing before the start or after the end, yet still reports success.
    const Case cases[] = {
        {"resume before the start", &battle::scenario::resume, {0, 0, 0}},
        {"start", &battle::scenario::start, {1, 1, 0}},
        {"stop", &battle::scenario::stop, {0, 1, 0}},
        {"resume", &battle::scenario::resume, {1, 1, 0}},
        {"finish", &battle::scenario::finish, {0, 1, 1}},
        {"resume after the end", &battle::scenario::resume, {0, 1, 1}},
        {"finish again", &battle::scenario::finish, {0, 1, 1}},
    };
    Battle().training_game = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE((Battle().*c.operation)());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Flags{Battle().running, Battle().started, Battle().finished}), c.after);
    }
    std::vector<std::string> lines;
    QN_Util::String line;
    battle::GroupIndex group = 0;
    std::int32_t importance = 0;
    // Drains the queue until it reports empty. Two lines are expected from seven operations:
    // stopping, resuming and a second finish announce nothing.
    while (Battle().messages.PopMessage(line, group, importance)) {
        lines.push_back(line.ToChars());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"The battle has begun!", "The battle has ended!"}));
    EXPECT_EQ(battle::force_managers().player_manager_state, battle::ForceManagers::kTrainingState);
}

TEST_F(ThinkSchedulerTest, GroupStatusComesFromTheMembersInContact) {
    TwoSides();
    struct Case {
        const char* what;
        std::int32_t groupState;
        std::int32_t contact;
        std::int32_t riding;
        std::int32_t exposed;
        std::int32_t engaged;
        std::int32_t exposedStatus;
    };
    // A man in contact counts only outside a vehicle, so the same contact level gives 3 on foot
    // and 0 when riding. For a group out of the battle the engaged status drops to 0, while the
    // exposed status is left as it was.
    const Case cases[] = {
        {"a man in contact", battle::full_group::kInAction, 3, 0, 0, 3, 0},
        {"a man in contact inside a vehicle", battle::full_group::kInAction, 3, 1, 0, 0, 0},
        {"an exposed man", battle::full_group::kInAction, 0, 0, -1, 0, 3},
        {"a group out of the battle", battle::full_group::kOutOfBattle, 3, 0, -1, 0, 7},
    };
    battle::full_group& group = *battle::group_at(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group.group_state = c.groupState;
        // A value the update does not produce in these cases, so finding 7 afterwards means that
        // the field was not written.
        group.exposed_status = 7;
        for (battle::SoldierIndex index : {0, 1, 2}) {
            Soldier(index).exposed = 0;
        }
        // Contact is put on soldier 1 and exposure on soldier 0, so one man is enough to set the
        // status of the whole group.
        Soldier(1).contact_level = c.contact;
        Soldier(1).riding = c.riding;
        Soldier(0).exposed = c.exposed;
        Battle().update_group_status();
        EXPECT_EQ(group.engaged_status, c.engaged);
        EXPECT_EQ(group.exposed_status, c.exposedStatus);
    }
}

} // namespace
} // namespace battletest
