/*
 * Drives task forces step by step with a hand-moved clock and checks when they act, what they aim
 * for and which order comes out. A task force has status, goal and timing machines; an input set
 * on one is taken up by a later Update, so many tests call At twice for the same millisecond. Most
 * tests wake the task force first, since an unwoken one does not think or act. Limits are checked
 * on both sides, at the exact time and one millisecond later, because a timer has run out only
 * once its span is exceeded.
 */
#include "battle/records/Team.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include "tests/ai/TaskForceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace aitest {
namespace {

using RVI::CTaskForce;

class TaskForceMachinesTest : public TaskForceTest {
protected:
    // Sets the clock rather than advancing it, and runs one Update. Calling it again with the same
    // time runs another step without any time passing.
    void At(std::int32_t ms, CTaskForce& taskForce) {
        clock_.now = ms;
        taskForce.Update();
    }
    // Woken as the computer player wakes it at the battle's start: every group ready, status input 5, then the
    // readiness check that requests the first action.
    void Wake(CTaskForce& taskForce) {
        for (const auto& [index, member] : taskForce.members) {
            Owner(taskForce.side).ready[index] = 1;
        }
        // This only leaves requests behind. The status changes in the updates that follow, first
        // to kWoken and then to kRunning.
        taskForce.SetStatusInput(CTaskForce::kWake);
        taskForce.CheckMembersReady();
    }
    // Counts the orders of side 1 only, the side NewTaskForce uses by default.
    std::size_t Orders() { return Owner(1).orders.size(); }
};

TEST_F(TaskForceMachinesTest, AWokenTaskForceActsEveryTenSecondsAtMostAndAfterTwoIdleMinutes) {
    AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
    AddBattleGroup({10, 0, 1, 50.0f, 0.0f});
    CTaskForce& taskForce = NewTaskForce({0});
    EXPECT_EQ(taskForce.status, CTaskForce::kBuilt);
    EXPECT_EQ(taskForce.timing, CTaskForce::kIdle);

    Wake(taskForce);
    At(0, taskForce);
    EXPECT_EQ(taskForce.status, CTaskForce::kWoken);
    EXPECT_EQ(taskForce.timing, CTaskForce::kActionDue);
    At(0, taskForce);
    // Two updates at time 0 were needed: the first reached kWoken, the second kRunning.
    EXPECT_EQ(taskForce.status, CTaskForce::kRunning);
    // Updated every step, the action still comes once the interval has run out.
    for (std::int32_t now = 35; now <= 10000; now += 35) {
        At(now, taskForce);
    }
    // The loop's last step is 9975, the highest multiple of 35 below 10000, so the exact limit is
    // tried separately.
    At(10000, taskForce);
    EXPECT_EQ(Orders(), 0U) << "not before the interval has passed";
    At(10001, taskForce);
    ASSERT_EQ(Orders(), 1U);
    At(10002, taskForce);
    // The order went out at 10001, but the timing machine is back at idle only in the update after
    // it.
    EXPECT_EQ(taskForce.timing, CTaskForce::kIdle);

    // A group reports ready at once: the next action still waits for the interval.
    taskForce.CheckMembersReady();
    At(15000, taskForce);
    At(20001, taskForce);
    // 20001 is exactly 10000 ms after the action at 10001, which is not enough; one millisecond
    // more is.
    EXPECT_EQ(Orders(), 1U);
    At(20002, taskForce);
    EXPECT_EQ(Orders(), 2U);

    // Then nothing reports ready: after two idle minutes it asks itself, and acts at the following update.
    At(140002, taskForce);
    At(140003, taskForce);
    // 140003 is 120001 ms after the action at 20002, so the idle time has just run out. The order
    // is not out yet, because the request must first pass through the timing machine; it is there
    // by 140005.
    EXPECT_EQ(Orders(), 2U);
    At(140004, taskForce);
    At(140005, taskForce);
    EXPECT_EQ(Orders(), 3U);
}

// One member of class 14, 15, 16 or 20 is enough, as {1, 20} shows. Classes 13 and 17 are the
// neighbours just outside the range and leave goal 1.
TEST_F(TaskForceMachinesTest, AMemberOfAnAttackingClassSetsGoalTwoAtTheFirstStep) {
    const struct {
        std::vector<std::int32_t> classes;
        std::int32_t goal;
    } cases[] = {{{15}, 2}, {{14}, 2}, {{16}, 2}, {{20}, 2}, {{1, 20}, 2}, {{13}, 1}, {{17}, 1}, {{1, 10}, 1}};
    // The index runs on through the cases, since nothing is reset between them: the eight cases
    // use groups 0 to 9.
    battle::GroupIndex next = 0;
    for (const auto& c : cases) {
        std::vector<battle::GroupIndex> members;
        for (const std::int32_t groupClass : c.classes) {
            AddBattleGroup({next, 1, groupClass, 0.0f, 0.0f});
            members.push_back(next++);
        }
        CTaskForce& taskForce = NewTaskForce(members);
        // Init keeps the goal it was given. Only the first Update looks at the classes, and it
        // does so without the task force having been woken.
        EXPECT_EQ(taskForce.goal, 1);
        taskForce.Update();
        EXPECT_EQ(taskForce.goal, c.goal) << c.classes.back();
    }
}

// A computer playing one machine's slot alone draws from its own generator: the battle's stays where the other
// machine's is. Its centres are worked out but never stored, for they are battle state.
TEST_F(TaskForceMachinesTest, APrivateOwnersTaskForceDrawsAndStoresNothingOfTheBattle) {
    battle::full_group& own = AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
    battle::full_group& enemy = AddBattleGroup({10, 0, 1, 30.0f, 0.0f});
    // The enemy's one active man stands at x 50 while the stored centre says 30. A worked-out
    // centre and a stored one can therefore be told apart.
    battle::team member{};
    member.has_active = 1;
    member.position = {50.0f, 0.0f, 50.0f};
    enemy.first_team = &member;
    Owner(1).privately = true;
    Owner(1).ownDraw = 4321;
    // Seeding comes before the task force is built, because building it already takes the first
    // draw.
    QN_Util::SeedCRand(46);
    CTaskForce& taskForce = NewTaskForce({0});
    EXPECT_EQ(QN_Util::CRandDrawCount, 0);
    EXPECT_EQ(Owner(1).ownDraws, 1);
    // The owner's draw of 4321 comes out as its last three digits times 100 ms: 321 * 100 = 32100.
    EXPECT_EQ(taskForce.thinkDelay, 32100);
    taskForce.ChooseTargetGroup();
    EXPECT_EQ(taskForce.targetGroup, 10);
    EXPECT_FLOAT_EQ(enemy.centre.x, 30.0f) << "the stored centre stays";
    EXPECT_FLOAT_EQ(own.centre.x, 0.0f);

    // The same task force and the same call now run under shared play, so the changed centre is
    // due to this flag alone.
    Owner(1).privately = false;
    taskForce.ChooseTargetGroup();
    EXPECT_FLOAT_EQ(enemy.centre.x, 50.0f) << "shared play stores it, as the battle does";
    // The team is a local variable, but the group lives on until the fixture is torn down, so the
    // pointer is dropped before the team goes away.
    enemy.first_team = nullptr;
}

TEST_F(TaskForceMachinesTest, ThinkDelaysAreOneCountedDrawEachAndOnlyARunningTaskForceThinks) {
    AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
    QN_Util::SeedCRand(46);
    CTaskForce& taskForce = NewTaskForce({0});
    EXPECT_EQ(QN_Util::CRandDrawCount, 1);
    // Delays are whole steps of 100 ms from 0 to 99900.
    EXPECT_EQ(taskForce.thinkDelay % 100, 0);
    EXPECT_LE(taskForce.thinkDelay, 99900);

    // Not woken: neither the ten-second checks nor thinking, however long the clock runs.
    Owner(1).weakened = true;
    // 700000 ms is far beyond the longest possible delay, so a missing draw can only mean that the
    // task force does not think.
    At(700000, taskForce);
    EXPECT_EQ(QN_Util::CRandDrawCount, 1);
    EXPECT_TRUE(Owner(1).helpCalls.empty());
    Owner(1).weakened = false;

    Wake(taskForce);
    At(700000, taskForce);
    At(700000, taskForce);
    ASSERT_EQ(taskForce.status, CTaskForce::kRunning);
    // Waking and the first steps may have drawn already, so the count is compared with this value
    // and not with a fixed number.
    const std::int32_t draws = QN_Util::CRandDrawCount;
    taskForce.thinkTimer.Reset();
    // With the timer restarted at 700000 and a delay of 20, 700020 is exactly on the limit and
    // must not draw; 700021 must.
    taskForce.thinkDelay = 20;
    At(700020, taskForce);
    EXPECT_EQ(QN_Util::CRandDrawCount, draws);
    At(700021, taskForce);
    EXPECT_EQ(QN_Util::CRandDrawCount, draws + 1);
    // The new draw is added to the old delay and does not replace it: 20 plus 0 to 99900 gives 20
    // to 99920, always ending in 20.
    EXPECT_EQ(taskForce.thinkDelay % 100, 20);
    EXPECT_GE(taskForce.thinkDelay, 20);
    EXPECT_LE(taskForce.thinkDelay, 99920);
}

// The age limit is ten minutes, checked at 600000 and 600001 ms. A weakened enemy makes the search
// start early, here at 5000 ms. When the search finds no cell, the goal turns to 2 instead.
TEST_F(TaskForceMachinesTest, TheTargetCellIsSoughtWhenOldOrTheEnemyWeakensAndThenKept) {
    RVI::COwnershipMap& map = FreshMap(12);
    const struct {
        const char* what;
        bool location;
        std::int32_t now;
        bool weakened;
        std::int32_t goal;
        std::int32_t cell;
    } cases[] = {
        {"young and the enemy strong", true, 600000, false, 1, -1},
        {"older than ten minutes", true, 600001, false, 1, map.GetCellIndex(3, 3)},
        {"the enemy weakened", true, 5000, true, 1, map.GetCellIndex(3, 3)},
        {"no cell to go for: attack", false, 600001, false, 2, -1},
    };
    for (const auto& c : cases) {
        // The map is shared by all cases, and a cell claimed in an earlier one would not be free
        // for the next task force.
        map.claimedTargets.clear();
        // A first value of -1 leaves the cell without a location, which is how the last case has
        // nothing to go for.
        map.SetLocation({3, 3}, {c.location ? 0 : -1, RVI::CMapCell::kNobody, 1});
        clock_.now = 0;
        AddBattleGroup({static_cast<battle::GroupIndex>(groups_.size()), 1, 1, 0.0f, 0.0f});
        CTaskForce& taskForce = NewTaskForce({groups_.back()->group_index});
        Owner(1).weakened = c.weakened;
        Wake(taskForce);
        At(0, taskForce);
        At(0, taskForce);
        // With a delay of 0, any later time lets the task force think, so the cases depend only on
        // its age and the enemy's strength.
        taskForce.thinkDelay = 0;
        At(c.now, taskForce);
        At(c.now, taskForce);
        EXPECT_EQ(taskForce.targetCell, c.cell) << c.what;
        EXPECT_EQ(taskForce.goal, c.goal) << c.what;
        // Finding a cell leaves the goal itself at 1 in these cases; the find shows in targetCell
        // and in the goal input.
        if (c.cell >= 0) {
            EXPECT_EQ(taskForce.goalInput, CTaskForce::kToCell) << c.what;
            // A found cell is kept: no other is asked for.
            map.SetLocation({4, 4}, {0, RVI::CMapCell::kNobody, 9});
            taskForce.thinkDelay = 0;
            At(c.now + 1, taskForce);
            EXPECT_EQ(taskForce.targetCell, c.cell) << c.what;
            // The second location is taken away again so that the next case has only cell (3, 3)
            // to find.
            map.SetLocation({4, 4}, {-1, RVI::CMapCell::kNobody, 0});
        }
    }
}

TEST_F(TaskForceMachinesTest, OtherInitialGoalsRunTheirOwnActionsOrNone) {
    RVI::COwnershipMap& map = FreshMap(12);
    AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
    AddBattleGroup({1, 1, 1, 0.0f, 0.0f});

    // Goal 4 goes to 5 on input 10, and goal 5 marches to the target cell at each action.
    CTaskForce& toCell = NewTaskForce({0}, 1, 4);
    // Cell and input are set by hand, so the march is tested without the search that would
    // normally supply them.
    toCell.targetCell = map.GetCellIndex(2, 2);
    toCell.goalInput = CTaskForce::kToCell;
    Wake(toCell);
    At(0, toCell);
    At(10001, toCell);
    EXPECT_EQ(toCell.goal, 5);
    ASSERT_EQ(Orders(), 1U);
    const auto* move = dynamic_cast<const QN_Net::OrderMove*>(Owner(1).orders[0].Get());
    // A failed cast gives null, and the assertion then ends the test before `move` is read.
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->kind, 1);
    EXPECT_EQ(move->target.x, map.GetCell(2, 2)->GetCentre().x);

    // A goal outside 1 to 5 runs nothing and the action stays due.
    clock_.now = 0;
    // The clock went back to 0 first, so this task force's timers start there and 10001 is again
    // just past the interval.
    CTaskForce& stray = NewTaskForce({1}, 1, 7);
    Wake(stray);
    At(0, stray);
    At(10001, stray);
    At(10002, stray);
    // The one order counted is still the march of the first task force, as both share owner 1.
    EXPECT_EQ(Orders(), 1U);
    EXPECT_EQ(stray.timing, CTaskForce::kActionDue);
    // The interval was restarted at 10001 although no action ran, so the task force stays due
    // without trying again at every step.
    EXPECT_EQ(stray.actionIntervalTimer.start, 10001);

    stray.Release();
    EXPECT_EQ(stray.statusInput, CTaskForce::kRelease);
    EXPECT_EQ(stray.built, 0);
    At(30000, stray);
    // Release clears `built`, and Update then does nothing. The release input therefore stays set
    // and the status stays at kRunning, however late the clock.
    EXPECT_EQ(stray.status, CTaskForce::kRunning) << "a released task force is never stepped again";
}

TEST_F(TaskForceMachinesTest, EachKindRunsItsOwnActionForTheAttackGoal) {
    const struct {
        const char* what;
        std::function<CTaskForce&()> make;
        const QN_Util::ClassInfo* order;
    } cases[] = {
        {"infantry attacks the visible group", [this]() -> CTaskForce& { return NewTaskForce<RVI::CInfantryTF>({0}); },
         &QN_Net::OrderAttackGroup::classInfo},
        {"a tank advances on it", [this]() -> CTaskForce& { return NewTaskForce<RVI::CTankTF>({0}); },
         &QN_Net::OrderMove::classInfo},
        {"indirect fire fires at it once two minutes have passed",
         [this]() -> CTaskForce& { return NewTaskForce<RVI::CIndirectFireTF>({0}); },
         &QN_Net::OrderAttackLocation::classInfo},
        {"a commander follows the task force it claims",
         [this]() -> CTaskForce& {
             // Built first so that the commander has something to claim. It is neither woken nor
             // updated, so the one order counted later is the commander's.
             NewTaskForce<RVI::CInfantryTF>({1});
             return NewTaskForce<RVI::CCommanderTF>({0});
         },
         &QN_Net::OrderMove::classInfo},
    };
    for (const auto& c : cases) {
        clock_.now = 0;
        // Class 15 turns the goal to 2 at the first step, which puts every kind on its attack
        // action.
        AddBattleGroup({0, 1, 15, 0.0f, 0.0f});
        AddBattleGroup({1, 1, 1, 0.0f, 40.0f});
        battle::full_group& enemy = AddBattleGroup({10, 0, 1, 60.0f, 0.0f});
        enemy.engaged_status = 3;
        enemy.exposed_status = 3;
        CTaskForce& taskForce = c.make();
        Wake(taskForce);
        At(0, taskForce);
        EXPECT_EQ(taskForce.goal, 2) << c.what;
        // 130001 ms is past both the ten-second interval and the two minutes indirect fire waits
        // for, so one time serves all kinds.
        At(130001, taskForce);
        ASSERT_EQ(Orders(), 1U) << c.what;
        // Comparing class infos asks for the exact order class; a cast would also accept a derived
        // one.
        EXPECT_EQ(Owner(1).orders[0]->GetClassInfo(), c.order) << c.what;
        // Every case uses groups 0, 1 and 10 again and expects exactly one order, so the battle is
        // emptied in between.
        ResetBattle();
    }
}

// A new hasher each time makes two results comparable: they differ only if the task force's own
// state does.
std::uint64_t HashOf(const CTaskForce& taskForce) {
    QN_Util::StateHasher hasher;
    taskForce.AddToStateHash(hasher);
    return hasher.Value();
}

// A field that steers a task force but is missing from the hash would let two machines drift apart
// unnoticed. A new such field needs its row in this table.
TEST_F(TaskForceMachinesTest, EveryFieldThatSteersATaskForceIsInTheBattleHash) {
    AddBattleGroup({0, 1, 1, 0.0f, 0.0f});
    AddBattleGroup({1, 1, 1, 0.0f, 0.0f});
    const std::vector<std::pair<const char*, std::function<void(RVI::CTaskForce&)>>> changes = {
        {"target group", [](CTaskForce& t) { t.targetGroup = 4; }},
        {"approach group", [](CTaskForce& t) { t.approachGroup = 4; }},
        {"position", [](CTaskForce& t) { t.position.z = 1.0f; }},
        {"status input", [](CTaskForce& t) { t.statusInput = 5; }},
        {"status", [](CTaskForce& t) { t.status = 1; }},
        {"status machine", [](CTaskForce& t) { t.statusMachine->Transition(5); }},
        {"goal input", [](CTaskForce& t) { t.goalInput = 7; }},
        {"goal machine", [](CTaskForce& t) { t.goalMachine->Transition(7); }},
        {"timing input", [](CTaskForce& t) { t.timingInput = 3; }},
        {"timing machine", [](CTaskForce& t) { t.timingMachine->Transition(3); }},
        {"claimed", [](CTaskForce& t) { t.SetClaimed(); }},
        {"target point", [](CTaskForce& t) { t.targetRow = 2.0f; }},
        {"a timer", [](CTaskForce& t) { t.thinkTimer.start = 99; }},
        {"think delay", [](CTaskForce& t) { t.thinkDelay += 100; }},
        {"target cell", [](CTaskForce& t) { t.targetCell = 3; }},
        {"members", [](CTaskForce& t) { t.AddGroup(1); }},
        {"released", [](CTaskForce& t) { t.Release(); }},
        {"commanded task force", [](CTaskForce& t) { dynamic_cast<RVI::CCommanderTF&>(t).SetCommandedTaskForce(1); }},
    };
    for (const auto& [what, change] : changes) {
        // Each change gets a new task force, so no change hides behind an earlier one. It is a
        // commander because the last row casts to one by reference, which would throw for another
        // kind.
        CTaskForce& taskForce = NewTaskForce<RVI::CCommanderTF>({0});
        // Taken from the same object just before the change, since ids and drawn delays differ
        // from one task force to the next.
        const std::uint64_t before = HashOf(taskForce);
        change(taskForce);
        EXPECT_NE(HashOf(taskForce), before) << what;
    }
    auto& battery = NewTaskForce<RVI::CIndirectFireTF>({0});
    const std::uint64_t before = HashOf(battery);
    // The clock moves before OnActivate so that the fire timer has a new time to record; at an
    // unchanged time the hash could stay the same.
    clock_.now = 5;
    battery.OnActivate();
    EXPECT_NE(HashOf(battery), before) << "fire timer";
}

} // namespace
} // namespace aitest
