/*
 * Checks the path from an action number to an animation file. The action, the posture and the
 * animation now playing give an offset, sometimes by a random draw; the offset is added to a base
 * that depends on the model set or vehicle model, and the sum picks folder and file name. A last
 * group checks how the carried weapon sets the model set. Tests of random choices seed the C
 * generator, read the coming values, seed it again and compare the result, while a DrawLog counts
 * the draws taken.
 */
#include "combat/AnimationSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/WeaponInstance.h"
#include "combat/AnimationFiles.h"
#include "combat/CombatDraws.h"
#include "combat/WeaponData.h"
#include "platform/crt/CrtRandom.h"
#include "tests/combat/MovementFixture.h"
#include "tests/combat/WeaponTableFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace combat::test {
namespace {

class SelectionTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        UseMap(OpenMap(8));
    }
    // Sets the posture and current offset directly, as the selection rules read both. In the cases
    // below, posture 0 is prone, 1 crouched and 2 upright.
    battle::soldier& Infantry(std::int32_t stance, std::int32_t current) {
        battle::soldier& unit = Add(0, 0, 3, 3);
        unit.animation.posture = stance;
        unit.animation.animation_offset = current;
        return unit;
    }
    // The first draw after seeding, as the rule under test will take it.
    static std::int32_t FirstDraw() {
        QN_Util::SeedCRand(41);
        const std::int32_t value = platform::crt::rand();
        // Winds the generator back, so the rule under test receives the very value returned here
        // and not the one after it.
        QN_Util::SeedCRand(41);
        return value;
    }
};

// Each row is one rule of the table: the same action leads to different offsets by posture, and an
// offset that already suits the action is often kept, so a running animation is not restarted or
// redrawn.
TEST_F(SelectionTest, TheOffsetTableByActionPostureAndWhatPlays) {
    struct Case {
        const char* name;
        std::int32_t stance, current, action;
        std::function<void(battle::soldier&)> prepare;
        // The offset from the one general draw the rule takes, or -1 when it takes none.
        std::function<std::int32_t(std::int32_t)> fromDraw;
        // Used only when fromDraw is empty; rows that draw carry a 0 here that is not compared.
        std::int32_t offset;
    };
    const auto none = [](battle::soldier&) {};
    // The flag turns action 207 to the left; the right turn in the table uses action 4 without it.
    const auto turning = [](battle::soldier& u) { u.turn_decreasing = 1; };
    const auto moving = [](battle::soldier& u) { u.action = 21; };
    // The soldier is already prone, but the expected offset 45 follows the upright posture he
    // left, so previous_posture must be set as well.
    const auto fromStandingPending = [](battle::soldier& u) {
        u.animation.pending_posture = 0;
        u.animation.previous_posture = 2;
    };
    // Action 206 takes its meaning from animation_code. Code 55 gives offset 53, code 204 draws a
    // wound as action 204 would, and an unknown code such as 99 gives -1.
    const auto next = [](std::int32_t value) { return [value](battle::soldier& u) { u.animation_code = value; }; };
    const Case cases[] = {
        {"a walker keeps his gait", 1, 138, 2, none, nullptr, 138},
        {"a crouched walker draws among three", 1, 1, 19, none,
         [](std::int32_t d) {
             // The remainder picks the gait: a draw of 7 leaves 1 and plays 138. The first row
             // shows that a walker already on 138 keeps it and takes no draw.
             return std::array{2, 138, 139}[static_cast<std::size_t>(d % 3)];
         },
         0},
        {"a prone walker crawls", 0, 1, 2, none,
         [](std::int32_t d) {
             return std::array{25, 142, 143}[static_cast<std::size_t>(d % 3)];
         },
         0},
        {"the stop prone", 0, 25, 3, none, nullptr, 26},
        {"a turn to the left upright", 2, 1, 207, turning, nullptr, 51},
        {"a turn to the right prone", 0, 1, 4, none, nullptr, 30},
        {"a reload upright", 2, 1, 6, none, nullptr, 47},
        {"the fire end crouched", 1, 10, 11, none, nullptr, 11},
        {"a heavy rest prone", 0, 1, 14, none, nullptr, 24},
        {"a special weapon of set 1 prone", 0, 1, 121, [](battle::soldier& u) { u.model_set = 1; }, nullptr, 122},
        {"a special weapon of set 4", 0, 1, 121, [](battle::soldier& u) { u.model_set = 4; }, nullptr, 1},
        {"bail out", 2, 1, 197, none, nullptr, 29},
        {"surrender keeps its rest", 0, 112, 199, none, nullptr, 112},
        {"surrender upright", 2, 1, 199, none, nullptr, 113},
        {"aiming at rest crouched", 1, 1, 200, none, nullptr, 103},
        {"the aim's end by the posture left", 0, 1, 201, fromStandingPending, nullptr, 45},
        {"aim keeps the prone aim", 1, 27, 202, none, nullptr, 27},
        {"fire upright", 2, 43, 203, none, nullptr, 44},
        {"a wound keeps its wound", 2, 70, 204, none, nullptr, 70},
        {"a prone wound draws among ten", 0, 1, 204, none, [](std::int32_t d) { return 87 + d % 10; }, 0},
        {"a crouched wound while moving", 1, 1, 204, moving, [](std::int32_t d) { return d % 2 != 0 ? 76 : 75; }, 0},
        {"a crouched wound at rest", 1, 1, 204, none, [](std::int32_t d) { return 67 + (d & 7); }, 0},
        {"cowering upright", 2, 1, 205, none, nullptr, 60},
        {"over a window", 2, 1, 206, next(54), nullptr, 54},
        {"into a doorway", 2, 1, 206, next(55), nullptr, 53},
        {"into a trench prone", 0, 1, 206, next(56), nullptr, 58},
        {"an inserted wound", 0, 1, 206, next(204), [](std::int32_t d) { return 87 + d % 10; }, 0},
        {"an inserted nothing has no offset", 2, 1, 206, next(99), nullptr, -1},
        {"an idle variant is kept without a draw", 1, 125, 208, none, nullptr, 125},
        {"an upright idle draws among six", 2, 2, 208, none,
         [](std::int32_t d) { return d % 6 == 0 ? 41 : 127 + d % 6; }, 0},
        {"a blow", 2, 1, 209, none,
         [](std::int32_t d) {
             // The last two bits choose among four blows whose numbers do not form one run: a draw
             // of 7 gives 3 and so offset 66.
             return std::array{36, 37, 38, 66}[static_cast<std::size_t>(d & 3)];
         },
         0},
        {"standing up from prone", 2, 1, 210, [](battle::soldier& u) { u.animation.previous_posture = 0; }, nullptr,
         23},
        {"standing up from a crouch", 2, 1, 210, [](battle::soldier& u) { u.animation.previous_posture = 1; }, nullptr,
         40},
        {"a crouched death while turning", 1, 1, 211, [](battle::soldier& u) { u.action = 4; }, nullptr, 46},
        {"a prone death", 0, 1, 211, none, [](std::int32_t d) { return d % 2 == 0 ? 35 : 39; }, 0},
        {"a type without a row plays itself", 2, 1, 77, none, nullptr, 77},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Infantry(c.stance, c.current);
        c.prepare(unit);
        // Seeding comes after the soldier is added and prepared, so nothing drawn during the setup
        // can shift the value the rule receives.
        const std::int32_t draw = FirstDraw();
        DrawLog log;
        // Installed around this single call, so the count covers the rule alone and shows that
        // rows without a draw leave the generator untouched.
        drawLog.Install(log);
        const std::int32_t offset = animation_offset_for_action(unit, c.action);
        drawLog.Remove(log);
        EXPECT_EQ(offset, c.fromDraw ? c.fromDraw(draw) : c.offset) << c.name;
        EXPECT_EQ(log.draws.size(), c.fromDraw ? 1u : 0u) << c.name;
        // The choice is also stored on the soldier, where the next selection reads it as what is
        // playing. This holds for -1 too.
        EXPECT_EQ(unit.animation.animation_offset, offset) << c.name;
    }
}

// Kind 2 is a tank and kind 1 a gun. Damage changes a tank's firing offset from 10 to 28 or 29,
// while a destroyed gun keeps 10. Actions without a vehicle column fall through to the posture
// rules: the last two rows give 24 and 26, the same as for a prone soldier.
TEST_F(SelectionTest, VehiclesTakeTheirOwnColumnsAndTheRestByPosture) {
    struct Case {
        const char* name;
        std::int32_t kind, action;
        std::function<void(battle::soldier&)> prepare;
        std::int32_t offset;
    };
    const auto none = [](battle::soldier&) {};
    const Case cases[] = {
        {"a tank drives on 2", 2, 19, none, 2},
        {"a gun turns left", 1, 207, [](battle::soldier& u) { u.turn_decreasing = 1; }, 4},
        {"a tank's idle", 2, 208, none, 1},
        {"a tank fires", 2, 203, none, 10},
        {"an immobilised tank fires", 2, 203, [this](battle::soldier& u) { RecordOf(u).immobilized = 1; }, 28},
        {"a destroyed tank", 2, 203, [this](battle::soldier& u) { RecordOf(u).destroyed = 1; }, 29},
        {"a gun fires", 1, 203, [this](battle::soldier& u) { RecordOf(u).destroyed = 1; }, 10},
        {"a tank's heavy rest", 2, 14, none, 2},
        {"a gun's heavy rest by its posture", 1, 14, none, 24},
        {"a tank's stop by its posture", 2, 3, none, 26},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Add(c.kind, 1, 4, 4);
        // The animation base is derived from the vehicle's model number, so model 9001 has to give
        // base 9000 below.
        RecordOf(unit).model_base = 9001;
        c.prepare(unit);
        EXPECT_EQ(animation_offset_for_action(unit, c.action), c.offset) << c.name;
        EXPECT_EQ(animation_base(unit), 9000) << c.name;
    }
}

// Soldiers share one generator, so the order in which they are handled decides who gets which
// value. The second soldier already plays an idle variant and takes no draw, which passes the
// second value on to the third.
TEST_F(SelectionTest, IdleVariantsAreDrawnInSoldierOrderOnlyWhereNeeded) {
    battle::soldier& first = Infantry(1, 1);
    // Replaces the offset given above with 60, which is no idle variant for a crouched soldier, so
    // he has to draw.
    first.animation.animation_offset = 60;
    battle::soldier& resting = Infantry(2, 128);
    battle::soldier& last = Infantry(0, 9);
    QN_Util::SeedCRand(5);
    // Reads both coming values before the second seeding; the calls below then take the same two
    // in the same order.
    const std::int32_t a = platform::crt::rand();
    const std::int32_t b = platform::crt::rand();
    QN_Util::SeedCRand(5);
    DrawLog log;
    drawLog.Install(log);
    for (battle::soldier* unit : {&first, &resting, &last}) {
        animation_for_action(*unit, 208);
    }
    drawLog.Remove(log);
    ASSERT_EQ(log.draws.size(), 2u);
    EXPECT_EQ(log.draws[0].value, a);
    // Crouched variants are 1, 17 and 124 to 127: a remainder of 0 gives 1, a remainder of 1 gives
    // 17, and 4 gives 126.
    EXPECT_EQ(first.animation.animation_offset, a % 6 == 0 ? 1 : (a % 6 == 1 ? 17 : 122 + a % 6));
    EXPECT_EQ(resting.animation.animation_offset, 128);
    // Prone variants are 22 and 133 to 137. They do not overlap the crouched or upright ones, so
    // an offset shows whether it fits the current posture.
    EXPECT_EQ(last.animation.animation_offset, b % 6 == 0 ? 22 : 132 + b % 6);
}

// The range a number falls in chooses the folder, and numbers below 100 are padded to three
// digits: 7 becomes 007, while 4510 stays as it is. The second variant adds a b to the name.
// Negative numbers, 20000 and the fallback number have no file, which is returned as an empty
// optional.
TEST_F(SelectionTest, NumbersAndFilesOfTheAnimations) {
    struct Case {
        std::int32_t number;
        bool vehicle, second;
        std::optional<std::string> file;
    };
    const Case cases[] = {
        {7, false, false, "models\\rifle\\007.anm"},
        {99, false, false, "models\\rifle\\099.anm"},
        {100, false, false, "models\\rifle\\100.anm"},
        {507, false, false, "models\\sub\\507.anm"},
        {4510, false, false, "models\\mortar\\4510.anm"},
        {16019, false, false, "models\\heavyfrench\\16019.anm"},
        {17000, false, false, "models\\heavy42\\17000.anm"},
        {19999, false, false, "models\\heavybritish\\19999.anm"},
        {20000, false, false, std::nullopt},
        {kFallbackAnimation, false, false, std::nullopt},
        {-3, false, false, std::nullopt},
        {9000, true, false, "models\\vehicle\\9000.anm"},
        {31, false, true, "models\\rifle\\031b.anm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(animation_files::animation_file(c.number, c.vehicle, c.second), c.file) << c.number;
    }
    // The vehicle flag decides the folder for models, and the name is the plain model number.
    EXPECT_EQ(animation_files::model_file(1001, false), "models\\unit_dff\\1001.dff");
    EXPECT_EQ(animation_files::model_file(9001, true), "models\\vehicle\\9001.dff");

    battle::soldier& unit = Infantry(2, 1);
    unit.model_set = 17;
    EXPECT_EQ(animation_base(unit), 16500);
    // Code 12 has no offset under action 206. Adding the resulting -1 to the base would name
    // 16499, an animation of another range, so the fallback number is returned instead.
    unit.animation_code = 12;
    EXPECT_EQ(animation_for_action(unit, 206), kFallbackAnimation) << "no offset falls back";
    // Action 44 has no row of its own and serves as the offset itself: 16500 + 44 = 16544.
    EXPECT_EQ(animation_for_action(unit, 44), 16544);
}

// Sets up three weapon rows and links them to instances in the global instance table, so a
// soldier's slot leads to an instance, the instance to a row, and the row to model set and type.
class ModelSetTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        weapons_.Set(0, {{weapon_col::kModelType, 1003}, {weapon_col::kModelSet, 1}, {weapon_col::kId, 12001}});
        weapons_.Set(1, {{weapon_col::kModelType, 1004}, {weapon_col::kModelSet, 9}, {weapon_col::kId, 12027}});
        weapons_.Set(2, {{weapon_col::kModelType, 1005}, {weapon_col::kModelSet, 8}, {weapon_col::kId, 12010}});
        for (std::int32_t row = 0; row < 3; ++row) {
            // The third instance sits at index 10 but uses row 2, so mixing up instance index and
            // weapon row would show in the results.
            instances_[static_cast<std::size_t>(row)].index = row == 2 ? 10 : row;
            instances_[static_cast<std::size_t>(row)].weapon_row = row;
        }
        battle::weapon_instance_table[0] = &instances_[0];
        battle::weapon_instance_table[1] = &instances_[1];
        battle::weapon_instance_table[10] = &instances_[2];
    }
    void TearDown() override {
        // The global table holds plain pointers into this fixture's array. They must be cleared
        // here, before the fixture is destroyed, or later tests would read freed memory.
        for (const std::size_t index : {0u, 1u, 10u}) {
            battle::weapon_instance_table[index] = nullptr;
        }
        SelectionTest::TearDown();
    }

    combat_test::WeaponTableFixture weapons_{3};
    std::array<battle::weapon_instance, 3> instances_{};
};

// An armed soldier takes set and type from his weapon, an unarmed one gets set 0 and a type by
// side. Grenades alone, counted in ammunition and not in a weapon slot, lead to instance 10 and so
// to set 8 and type 1005.
TEST_F(ModelSetTest, TheWeaponGivesTheModelSetAndType) {
    struct Case {
        const char* name;
        std::function<void(battle::soldier&)> prepare;
        std::int32_t set, type;
    };
    const Case cases[] = {
        {"the first weapon of slots 0-2", [](battle::soldier& u) { u.weapons[2] = 0; }, 1, 1003},
        {"unarmed of side 0", [](battle::soldier&) {}, 0, 1001},
        {"unarmed of side 1", [](battle::soldier& u) { u.identity.side = 1; }, 0, 12001},
        {"only grenades: instance 10", [](battle::soldier& u) { u.ammunition[3][0] = 2; }, 8, 1005},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Infantry(1, 1);
        // Starts from a set that no row expects, so the result 0 for unarmed soldiers must really
        // have been written.
        unit.model_set = 5;
        c.prepare(unit);
        choose_model_set(unit);
        EXPECT_EQ(unit.model_set, c.set) << c.name;
        EXPECT_EQ(unit.unit_model_type, c.type) << c.name;
    }

    battle::soldier& unit = Infantry(1, 1);
    // Slots 0 and 1 hold instances 1 and 0, crossed on purpose for the checks: the return value 0
    // below is then clearly the slot used and not the instance in it.
    unit.weapons = {1, 0, battle::kNone, 1, 0};
    unit.model_set = 5;
    EXPECT_EQ(apply_weapon_model_set(unit), 0);
    EXPECT_EQ(unit.model_set, 5) << "weapon 12027 keeps the carrier's set";
    unit.forced_slot = 1;
    EXPECT_EQ(apply_weapon_model_set(unit), 1);
    EXPECT_EQ(unit.model_set, 1);
    // Slot 3 does hold an instance, so the -1 comes from the slot being one for thrown items and
    // not from it being empty.
    unit.forced_slot = 3;
    EXPECT_EQ(apply_weapon_model_set(unit), -1) << "thrown items change nothing";
    unit.forced_slot = 2;
    EXPECT_EQ(apply_weapon_model_set(unit), -1) << "an empty slot changes nothing";
    // Neither refused slot has touched the set, which is still the one taken from slot 1.
    EXPECT_EQ(unit.model_set, 1);
}

} // namespace
} // namespace combat::test
