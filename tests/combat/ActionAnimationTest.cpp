/*
 * Drives soldiers through choose_action_animation and update_animation and checks which animation
 * plays, which shots go off and which action is queued next. A fake animation loader records the
 * numbers asked for instead of loading files, so a code is seen as base plus code, for example
 * 1208 for code 208. Table entries written by the fixture decide whether an animation loops or
 * what follows it, and the log of random draws tells whether a step fired. The table, the loader
 * and the log sinks are global, so the helpers undo their changes when a test ends. The last test
 * covers the list of debug points on the same kind of map.
 */
#include "combat/ActionAnimation.h"
#include "battle/records/BattleLog.h"
#include "combat/CellWord.h"
#include "combat/CombatDraws.h"
#include "combat/DebugPointList.h"
#include "combat/UnitAnimation.h"
#include "gamedata/AnimationTable.h"
#include "tests/combat/MovementFixture.h"
#include "util/DebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace combat::test {
namespace {

// Model set 2: animations from 1000 on.
constexpr std::int32_t kSet = 2;
constexpr std::int32_t kBase = 1000;

// Takes the place of the animation loader for as long as it lives. Numbers listed in missing are
// reported as failed loads but are still recorded in played, so played counts attempts, not
// successes. It registers its own address, hence no copies.
class RecordingAnimation : public UnitAnimation {
public:
    RecordingAnimation() { unitAnimation.Install(*this); }
    ~RecordingAnimation() override { unitAnimation.Remove(*this); }
    RecordingAnimation(const RecordingAnimation&) = delete;
    RecordingAnimation& operator=(const RecordingAnimation&) = delete;

    // The code itself as the offset: these tests watch the actions, not the variants drawn.
    std::int32_t animation_for_action(battle::soldier& member, std::int32_t code) override {
        return animation_base(member) + code;
    }
    bool set_animation(battle::soldier& /*member*/, std::int32_t number) override {
        played.push_back(number);
        return !missing.contains(number);
    }

    std::vector<std::int32_t> played;
    std::set<std::int32_t> missing;
};

// What one animation step fired: "shot" when fire resolution drew for a shot, " end" when the burst ended (the
// shooter waits out the pause after firing). On the open map every shooter sees his target.
class FireWatch {
public:
    static constexpr std::int32_t kStopFiringWait = 3000;

    std::string Step(battle::soldier& unit) {
        // Clearing the draws and the timer first makes the answer belong to this step alone: a
        // Fire draw or a wait of 3000 found afterwards can't be left over from an earlier one.
        log_.draws.clear();
        unit.fire_timer = 0;
        update_animation(unit);
        const bool shot =
            std::ranges::any_of(log_.draws, [](const CombatDraw& d) { return d.tally == DrawTally::Fire; });
        // The space belongs to the end mark, so a step that ends the burst without a shot reads "
        // end", one that does both reads "shot end", and one that does neither is empty.
        return std::string(shot ? "shot" : "") + (unit.fire_timer == kStopFiringWait ? " end" : "");
    }

private:
    DrawLog log_;
    // Declared after log_, so the log is uninstalled before it is destroyed.
    QN_Util::ScopedInstall<decltype(drawLog)> logged_{drawLog, log_};
};

// Collects the battle log's lines while it exists, so that a test can compare the whole log,
// repeated lines included.
class LogLines : public QN_Util::DebugLogSink {
public:
    LogLines() { battle::battleLogSink.Install(*this); }
    ~LogLines() override { battle::battleLogSink.Remove(*this); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    void DebugLogLine(const QN_Util::String& line) override { lines.push_back(line.ToChars()); }

    std::vector<std::string> lines;
};

class AnimationTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        UseMap(OpenMap(8));
        // The ground where the land would be (none is loaded): the riflemen stand on it and see over it.
        for (std::int32_t cell = 0; cell < grids.cells.cell_count; ++cell) {
            // The mask has ones in the bits below kHeightShift, so this clears the height and
            // whatever lies above it and keeps the lower bits of the cell.
            grids.cells.word(cell) &= (1U << cell_word::kHeightShift) - 1;
        }
        // The words were written directly, so the grids have to be told; the range covers the
        // whole map.
        grids.cells.cells_changed({0, grids.cells.cols, 0, grids.cells.rows});
    }
    void TearDown() override {
        // The table outlives the test. Entries set through Ends are cleared here so that no later
        // test finds a follow-on it did not ask for; an entry written any other way would stay.
        for (const std::int32_t number : touchedEntries_) {
            RV_GameSystem::AnimationTable[static_cast<std::size_t>(number)] = {};
        }
        MovementTest::TearDown();
    }

    // A vehicle's animations start where its record's first number says: here at the rifleman's.
    battle::soldier& Rifleman(std::int32_t action, std::int32_t rel, std::int32_t kind = 0) {
        battle::soldier& unit = Add(kind, 0, 3, 3);
        if (kind != 0) {
            // The record counts from one: 1001 here gives a base of 1000, so a vehicle's code 208
            // is expected as number 1208, the same as a rifleman's.
            RecordOf(unit).model_base = kBase + 1;
        }
        unit.model_set = kSet;
        unit.eye_height = {0.4f, 1.0f, 1.6f, 1.6f};
        unit.action = action;
        // Number and code are set together without going through the loader, so played stays empty
        // and choosing rel again counts as no change.
        unit.animation.animation_number = kBase + rel;
        unit.animation.chosen_animation = rel;
        return unit;
    }
    // The animation ends and plays `followUp` next (-1: it loops).
    void Ends(std::int32_t number, std::int32_t followUp) {
        RV_GameSystem::AnimationEntry& entry = RV_GameSystem::AnimationTable[static_cast<std::size_t>(number)];
        // A follow-up of -1 is stored as such and also sets the loop flag; any other code clears
        // it.
        entry[RV_GameSystem::animation_slot::kLoops] = followUp == -1 ? 1 : 0;
        entry[RV_GameSystem::animation_slot::kFollowOn] = followUp;
        touchedEntries_.push_back(number);
    }

    RecordingAnimation animations;
    FireWatch fire;

private:
    std::vector<std::int32_t> touchedEntries_;
};

// Each case starts with code rel playing, lets prepare alter the soldier and expects one code.
// Where that equals rel, nothing may be started again: a walker on code 2 stays on it with no play
// recorded, while idling from code 0 plays 1208 once.
TEST_F(AnimationTest, TheActionChoosesTheAnimation) {
    struct Case {
        const char* name;
        std::int32_t action, rel;
        void (*prepare)(battle::soldier&);
        std::int32_t code;
    };
    const auto nothing = [](battle::soldier&) {};
    // Action 21 shows how much besides the action counts. From code 7 a rifleman goes to 2 and a
    // soldier of model set 12 to 14, but with action 4 waiting in the queue code 7 is kept.
    const Case cases[] = {
        {"idle", 1, 0, nothing, 208},
        {"a walker turning", 4, 2, nothing, 207},
        {"a walker stops for anything but a move", 9, 2, nothing, 3},
        {"waiting", 2, 0, nothing, 200},
        {"a walker keeps walking", 21, 2, nothing, 2},
        {"a move behind a turn keeps what plays", 21, 7, [](battle::soldier& u) { u.queue_action(4, -1, 0, 0); }, 7},
        {"a vehicle moves on code 2", 21, 7, [](battle::soldier& u) { u.kind = 2; }, 2},
        {"a heavy weapon crew moves on code 14", 21, 7, [](battle::soldier& u) { u.model_set = 12; }, 14},
        {"a rifleman sets off walking", 21, 7, nothing, 2},
        {"thrown items", 13, 0, [](battle::soldier& u) { u.forced_slot = 3; }, 8},
        {"firing a carried weapon", 13, 0, nothing, 203},
        {"a pause", 12, 0, nothing, 202},
        {"the fall", 26, 0, nothing, 211},
        {"another action keeps the choice", 30, 0, nothing, 0},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Rifleman(c.action, c.rel);
        c.prepare(unit);
        animations.played.clear();
        choose_action_animation(unit);
        // Asked for after prepare, because a case may change the kind or the model set and with it
        // the base.
        const std::int32_t base = unit_animation().animation_base(unit);
        EXPECT_EQ(unit.animation.chosen_animation, c.code) << c.name;
        EXPECT_EQ(unit.animation.animation_number, base + (c.code == c.rel ? c.rel : c.code)) << c.name;
        EXPECT_EQ(animations.played.size(), c.code == c.rel ? 0u : 1u) << c.name;
    }
}

TEST_F(AnimationTest, AChosenCodePlaysOnceAndAForcedCodeOverridesEveryChoice) {
    battle::soldier& unit = Rifleman(1, 0);
    // An odd value, so that the check below shows that starting a new animation puts the factor
    // back to 1.
    unit.animation.speed_factor = 0.3f;
    for (int step = 0; step < 3; ++step) {
        choose_action_animation(unit);
    }
    EXPECT_EQ(animations.played, (std::vector<std::int32_t>{kBase + 208}));
    EXPECT_EQ(unit.animation.speed_factor, 1.0f);

    // The forced code wins over three actions that would otherwise choose 208, 207 and 211, and
    // since it stays the same it is played once.
    unit.animation.forced = 1;
    unit.animation.forced_code = 50;
    for (const std::int32_t action : {1, 4, 26}) {
        unit.action = action;
        choose_action_animation(unit);
    }
    EXPECT_EQ(animations.played, (std::vector<std::int32_t>{kBase + 208, kBase + 50}));

    // A forced code also holds when its animation ends: the table's follow-up 60 is not taken.
    Ends(kBase + 50, 60);
    unit.action = 9;
    update_animation(unit);
    EXPECT_EQ(unit.animation.animation_number, kBase + 50);
}

// The log holds one line for each missing number, not for each soldier or attempt: two soldiers
// and repeated calls for 1208 give a single line, and 1207 adds the second.
TEST_F(AnimationTest, AnAnimationThatCannotLoadIsLoggedOnceAndTheOldOneKeepsPlaying) {
    LogLines log;
    animations.missing = {kBase + 208, kBase + 207};
    battle::soldier& first = Rifleman(1, 0);
    battle::soldier& second = Rifleman(1, 0);
    for (int step = 0; step < 3; ++step) {
        choose_action_animation(first);
        choose_action_animation(second);
        // The number asked for is returned even though its load failed.
        EXPECT_EQ(play_action_animation(first, 208), kBase + 208);
    }
    // The soldier's number still names the animation that plays, while the chosen code already
    // names the one that failed.
    EXPECT_EQ(first.animation.animation_number, kBase);
    EXPECT_EQ(first.animation.chosen_animation, 208);
    first.action = 4;
    choose_action_animation(first);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Load Anim Error: Couldn't load anim: which_anim = 1208",
                                                   "Load Anim Error: Couldn't load anim: which_anim = 1207"}));
}

// Steps each burst three times. A burst of three marks its end together with the third shot, but
// the heavy weapon's third step ends the burst without firing.
TEST_F(AnimationTest, BurstsFireEachShotAndTheLastEndsTheBurst) {
    struct Case {
        const char* name;
        std::int32_t rel, length;
        bool tracked;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"a burst of three at a soldier", 8, 3, true, {"shot", "shot", "shot end"}},
        {"a burst of three at a point", 121, 3, false, {"shot", "shot", "shot end"}},
        // Each later frame ends the burst again, but the ended engagement fires nothing.
        {"a burst of none ends at its first shot", 32, 0, false, {"shot end", " end", " end"}},
        {"a heavy weapon fires one more shot until the last", 10, 3, false, {"shot", "shot", " end"}},
    };
    for (const Case& c : cases) {
        battle::soldier& target = Add(0, 1, 6, 6);
        // One engagement is counted beforehand, so a release shows as 0. Fire at a point tracks
        // nobody and must leave the 1 alone.
        target.engaged_by = 1;
        // He saves every hit, so that the burst runs its length.
        target.location_protection = {100000, 100000, 100000};
        battle::soldier& unit = Rifleman(13, c.rel);
        unit.burst_length = c.length;
        unit.firing = 1;
        unit.tracked_enemy = c.tracked ? target.identity.soldier_index : -1;
        unit.target.engaged = 1;
        unit.target.target_soldier = unit.tracked_enemy;
        unit.target_point = target.position;
        // Looping keeps the firing animation in place, so the same code is stepped three times.
        Ends(kBase + c.rel, -1);
        std::vector<std::string> steps;
        for (int shot = 0; shot < 3; ++shot) {
            steps.push_back(fire.Step(unit));
        }
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(unit.burst_count, 0) << c.name;
        EXPECT_EQ(unit.target.engaged, 0) << c.name;
        EXPECT_EQ(target.engaged_by, c.tracked ? 0 : 1) << c.name;
    }
}

// One step of aimed fire per case, with a burst of two. At count 0 the shot goes off and action 23
// is queued to continue; at count 1 it is the last, so the target is released and action 1 waits
// 1200.
TEST_F(AnimationTest, AimedFireGoesOnWhileTheTargetCanFightAndReleasesItAfterwards) {
    struct Case {
        const char* name;
        void (*prepare)(battle::soldier& unit, battle::soldier& target);
        std::string step;
        bool released;
        std::int32_t queued, value;
    };
    const auto nothing = [](battle::soldier&, battle::soldier&) {};
    const Case cases[] = {
        {"the next shot", nothing, "shot", false, 23, 50},
        {"the last shot", [](battle::soldier& u, battle::soldier&) { u.burst_count = 1; }, "shot end", true, 1, 1200},
        {"a target going down takes the last shot", [](battle::soldier&, battle::soldier& t) { t.life_state = 3; },
         "shot end", true, 1, 1200},
        {"a dead target", [](battle::soldier&, battle::soldier& t) { t.life_state = 4; }, " end", true, 2, 0},
        {"a target out of play", [](battle::soldier&, battle::soldier& t) { t.out_of_play = 1; }, " end", true, 2, 0},
        {"not firing", [](battle::soldier& u, battle::soldier&) { u.firing = 0; }, " end", false, 2, 0},
        {"no target", [](battle::soldier& u, battle::soldier&) { u.tracked_enemy = -1; }, " end", false, 2, 0},
    };
    for (const Case& c : cases) {
        battle::soldier& target = Add(0, 1, 6, 6);
        target.engaged_by = 1;
        // He saves every hit, so that the burst runs its length.
        target.location_protection = {100000, 100000, 100000};
        battle::soldier& unit = Rifleman(3, 36);
        // Facing his target at (6, 6): no turn is queued ahead of what the fire leaves.
        unit.heading = 0.75f * std::numbers::pi_v<float>;
        unit.target_point = target.position;
        unit.burst_length = 2;
        unit.firing = 1;
        unit.tracked_enemy = target.identity.soldier_index;
        unit.target.target_soldier = target.identity.soldier_index;
        c.prepare(unit, target);
        EXPECT_EQ(fire.Step(unit), c.step) << c.name;
        EXPECT_EQ(target.engaged_by, c.released ? 0 : 1) << c.name;
        // A queued of 2 in the table also expects action 1. Those rows differ from the rows with 1
        // by their value, 0 instead of 1200.
        EXPECT_EQ(unit.pending_actions[0].type, c.queued == 2 ? 1 : c.queued) << c.name;
        EXPECT_EQ(unit.pending_actions[0].value, c.value) << c.name;
    }
    battle::soldier& unit = Rifleman(3, 36);
    unit.firing = 1;
    // An index far above the soldiers added here: the step must end the fire as it does without a
    // target.
    unit.tracked_enemy = 400;
    EXPECT_EQ(fire.Step(unit), " end");
}

// Compares the table's follow-up with what really plays. A stop takes code 40 from the table, but
// a tank's shot goes to 208, and a wall crossed on the move goes to the walk, code 2, with action
// 21 queued again.
TEST_F(AnimationTest, TheEndOfAnAnimationQueuesItsFollowUp) {
    struct Case {
        const char* name;
        std::int32_t rel, action, kind;
        // The code its table entry follows with, and the code playing afterwards.
        std::int32_t tableFollowUp, playing;
        // The front of the action queue afterwards; a queued of -1 means that nothing waits.
        std::int32_t queued, value, flag;
    };
    const Case cases[] = {
        {"a stop goes idle", 3, 9, 0, 40, 40, 1, 0, 0},
        {"a looping stop goes idle", 3, 9, 0, -1, 3, 1, 0, 0},
        {"a step ends into the walk while moving", 4, 21, 0, 40, 4, -1, 0, 0},
        {"a reload pauses", 6, 16, 0, -1, 6, 1, 0, 0},
        {"a tank's shot ends its firing", 10, 13, 2, 40, 208, 1, 0, 0},
        {"a gun's shot goes idle", 28, 13, 1, 40, 40, 1, 0, 0},
        {"over a wall and on", 56, 21, 0, 40, 2, 21, 0, 1},
        {"a move's gesture goes on moving", 70, 21, 0, 40, 2, 21, 1, 0},
        {"a gesture otherwise goes idle", 204, 9, 0, 40, 204, 1, 0, 0},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Rifleman(c.action, c.rel, c.kind);
        // Each case gets a single step, so the firing rows need a burst that is over after one
        // shot.
        unit.burst_length = 1;
        Ends(kBase + c.rel, c.tableFollowUp);
        update_animation(unit);
        EXPECT_EQ(unit.animation.animation_number, kBase + c.playing) << c.name;
        EXPECT_EQ(unit.pending_actions[0].type, c.queued) << c.name;
        EXPECT_EQ(unit.pending_actions[0].value, c.value) << c.name;
        EXPECT_EQ(unit.pending_actions[0].flag, c.flag) << c.name;
    }
}

TEST_F(AnimationTest, TheFallEndsWithHisPendingStatusAndNobodyTracked) {
    battle::soldier& enemy = Add(0, 1, 6, 6);
    // Two soldiers engage him, so the fall must take off just its own engagement and leave 1.
    enemy.engaged_by = 2;
    battle::soldier& unit = Rifleman(26, 12);
    unit.pending_status = 4;
    unit.tracked_enemy = enemy.identity.soldier_index;
    unit.closing_in = {1, 1, 1};
    Ends(kBase + 12, 40);
    update_animation(unit);
    EXPECT_EQ(unit.status, 4);
    EXPECT_EQ(unit.animation.speed_ceiling, 0.0f);
    EXPECT_EQ(unit.tracked_enemy, -1);
    EXPECT_EQ(enemy.engaged_by, 1);
    EXPECT_EQ(unit.closing_in[2], 0);
    // The table's follow-up 40 is ignored and the fall's own animation stays.
    EXPECT_EQ(unit.animation.animation_number, kBase + 12);
}

TEST_F(MovementTest, DebugPointsTakeOnlyMarkedCellsUpToTheirCapacity) {
    UseMap(OpenMap(8));
    DebugPointList points;
    // AddCell returns how many points it added. The same cell is refused with 6 and taken with 7,
    // so the last argument decides here.
    EXPECT_EQ(points.AddCell(grids.cells, Index(2, 5), 6), 0);
    EXPECT_EQ(points.AddCell(grids.cells, Index(2, 5), 7), 1);
    // Cells are 2.5 wide and the point lies in the middle: column 2 gives x 6.25 and row 5 gives z
    // 13.75.
    EXPECT_FLOAT_EQ(points.points[0].x, 2.0f * 2.5f + 1.25f);
    EXPECT_FLOAT_EQ(points.points[0].z, 5.0f * 2.5f + 1.25f);
    // The same cell may be added again and again; the loop relies on each call adding a point
    // while there is room.
    while (points.count < DebugPointList::kCapacity) {
        points.AddCell(grids.cells, 0, 7);
    }
    EXPECT_EQ(points.AddCell(grids.cells, 0, 7), 0);
    EXPECT_EQ(points.count, DebugPointList::kCapacity);
    points.Clear();
    EXPECT_EQ(points.AddCell(grids.cells, 0, 7), 1);
}

} // namespace
} // namespace combat::test
