/*
 * Checks a soldier's thinking step and the decisions around it: morale, leadership, ammunition
 * messages and resupply, posture, stepping aside, and the hatches of a half-track. Rifleman builds
 * a man whose timers are far from due, and a test sets a period to 0 to let one step run. Some
 * tests call think() as a whole; others call one decision with inputs set by hand and then read
 * the record, the action queue or the posted texts. Draw counts show where a step must leave the
 * random generator alone.
 */
#include "battle/MoraleTables.h"
#include "battle/SoldierActivity.h"
#include "battle/SoldierPreparation.h"
#include "battle/SoldierThinking.h"
#include "battle/WeaponGroups.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/SoldierSetup.h"
#include "battle/records/UnitActions.h"
#include "gamedata/DatabaseLookups.h"
#include "util/RandomDraws.h"

#include "tests/battle/support/ThinkingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace battletest {
namespace {

using battle::soldier;

// Each man gets a group of his own, so changing one group's morale, order or contact time does not
// affect the others.
class SoldierThinkTest : public ThinkingTest {
protected:
    // A fit rifleman of a fresh group at the point, his morale test not yet due.
    soldier& Rifleman(const engine::Vector3& at, battle::Side side = 0) {
        soldier& member = NewMember(NewGroup(side), at);
        member.set_morale_level(2);
        // Long periods keep the morale, posture and smoke steps from running by themselves, which
        // would change the man or use up draws that a test counts.
        member.orders.morale.timer.period = 1000000;
        member.posture_timer.period = 1000000;
        member.smoke_timer.period = 1000000;
        return member;
    }
};

TEST_F(SoldierThinkTest, AMoraleLevelSetsStrengthAndDelayAndALevelOutsideTheTableIsRefused) {
    soldier& member = Rifleman({});
    member.facts.ratings[2] = 600;
    // With a rating of 600, level 0 gives 110 percent, 660, level 3 gives the rating itself, and
    // level 6 gives 70 percent, 420. Levels 7 and -1 are refused, so the values from level 6 must
    // still stand.
    const struct {
        std::int32_t level;
        bool taken;
        std::int32_t strength;
        std::int32_t delay;
    } cases[] = {
        {0, true, 660, 900}, {3, true, 600, 1100}, {6, true, 420, 1800}, {7, false, 420, 1800}, {-1, false, 420, 1800}};
    for (const auto& c : cases) {
        EXPECT_EQ(member.set_morale_level(c.level), c.taken) << c.level;
        EXPECT_EQ(member.morale_strength, c.strength) << c.level;
        EXPECT_EQ(member.delay_factor, c.delay) << c.level;
    }
    EXPECT_EQ(member.morale_level, 6);
    EXPECT_EQ(member.orders.morale.state, 6);
    // The previous state is the last level that was accepted before this one; the refused calls
    // must not overwrite it with 6.
    EXPECT_EQ(member.orders.morale.previous_state, 3);
}

TEST_F(SoldierThinkTest, ARankSevenLeaderKeepsEveryDrawOfTheTestAbove250) {
    // Strength 500 led by a bonus of 400 in a group of factor 1000, under no threat: 700 + r2 % 200 - r1 % 200.
    for (const std::int32_t r1 : {0, 199, 32767}) {
        for (const std::int32_t r2 : {0, 150, 32600}) {
            const std::int32_t v = battle::morale_test_value(500, 400, 1000, 0, r1, r2);
            EXPECT_EQ(v, 700 + r2 % 200 - r1 % 200);
            EXPECT_GT(v, 250);
        }
    }
    // A group factor of 500 halves the strength to 250, and the threat of 300 is taken off in
    // full. The result is -40, so callers must expect values below zero.
    EXPECT_EQ(battle::morale_test_value(500, 0, 500, 300, 10, 20), 250 + 20 - 300 - 10);
}

TEST_F(SoldierThinkTest, TheHighestRankWithinHisOwnRadiusLeads) {
    soldier& member = Rifleman({100.0f, 0.0f, 100.0f});
    member.facts.ratings[0] = 1;
    EXPECT_EQ(battle::leadership_bonus(member), 100) << "himself";
    // The captain stands exactly 70 units away, and the edge of his radius still counts. He is in
    // another group, so leadership reaches across groups of the same side.
    soldier& captain = Rifleman({170.0f, 0.0f, 100.0f});
    captain.facts.ratings[0] = 7;
    soldier& sergeant = Rifleman({130.0f, 0.0f, 100.0f});
    sergeant.facts.ratings[0] = 3;
    EXPECT_EQ(battle::leadership_bonus(member), 400) << "70 units away, within rank 7's radius";
    // Half a unit further he is out of reach, and the lower rank that is near enough takes over.
    captain.position.x = 170.5f;
    EXPECT_EQ(battle::leadership_bonus(member), 200) << "the sergeant 30 units away";
    // The incapacitated sergeant no longer leads, and the enemy one unit away does not count
    // despite rank 7, so the man is left with his own bonus of 100.
    sergeant.life_state = battle::kIncapacitated;
    soldier& enemy = Rifleman({101.0f, 0.0f, 100.0f}, 1);
    enemy.facts.ratings[0] = 7;
    EXPECT_EQ(battle::leadership_bonus(member), 100) << "nobody fit of his side";
}

TEST_F(SoldierThinkTest, TheMoraleTestWorsensImprovesOrLeavesTheLevelToHisGroup) {
    LayOpenGround();
    soldier& member = Rifleman({});
    PlaceOnGround(member);
    battle::full_group& group = *battle::group_at(member.identity.group_index);
    member.facts.ratings[2] = 500;
    member.set_morale_level(2);

    // The most danger a square holds.
    SetSquareDanger(member, 1000);
    member.think();
    EXPECT_EQ(member.morale_level, 2) << "not due yet";
    // A period of 0 makes the test due. It moves the level by one step, from 2 to 3, and starts
    // the timer again at 10000.
    member.orders.morale.timer.period = 0;
    member.think();
    EXPECT_EQ(member.morale_level, 3);
    EXPECT_EQ(member.orders.morale.timer.period, 10000u);

    // A group whose morale rules him takes no draw and changes nothing.
    for (const std::int32_t state : {battle::Berserk, battle::Routed, battle::Surrendered}) {
        group.orders.morale.state = state;
        // Set again in each pass, so the group's state is what stops the test and not a timer that
        // is still running.
        member.orders.morale.timer.period = 0;
        const std::int32_t draws = QN_Util::CRandDrawCount;
        battle::morale_test(member);
        EXPECT_EQ(QN_Util::CRandDrawCount, draws) << state;
        EXPECT_EQ(member.morale_level, 3) << state;
    }

    // Calm, with improvement chance 100 per mille at level 3: the third draw decides.
    group.orders.morale.state = battle::Broken;
    SetSquareDanger(member, 0);
    // Looks for a seed whose third draw, taken modulo 1000, is below 100, then seeds again so the
    // test sees those same draws. This works because no other step draws before the morale test; a
    // new draw earlier in think() would break it.
    for (std::uint32_t seed = 1;; ++seed) {
        QN_Util::SeedCRand(seed);
        QN_Util::CountedCRand();
        QN_Util::CountedCRand();
        if (QN_Util::CountedCRand() % 1000 < 100) {
            QN_Util::SeedCRand(seed);
            break;
        }
    }
    member.orders.morale.timer.period = 0;
    member.think();
    EXPECT_EQ(member.morale_level, 2);
}

TEST_F(SoldierThinkTest, OutOfActionHeKeepsOnlyThePrelude) {
    LayOpenGround();
    soldier& member = Rifleman({});
    PlaceOnGround(member);
    member.out_of_action = 1;
    // The morale and posture timers are due and there is no order, so any step that still ran
    // would leave a trace in the checks below.
    member.orders.morale.timer.period = 0;
    member.posture_timer.period = 0;
    member.orders.current_order.Reset();
    // Standing in the open, he would go down were his posture chosen.
    member.animation.posture = 2;
    SetSquareDanger(member, 321);
    const std::int32_t draws = QN_Util::CRandDrawCount;
    member.think();
    // The threat of his square is still brought up to date, since that happens before the check
    // that he is out of action.
    EXPECT_EQ(member.square_threat, 321);
    EXPECT_EQ(QN_Util::CRandDrawCount, draws);
    EXPECT_EQ(member.orders.current_order.valid, 0) << "no default defence planned";
    EXPECT_EQ(member.animation.posture, 2);
    EXPECT_EQ(member.find_queued_animation(battle::unit_action::kStanceChange), battle::kNone);
}

TEST_F(SoldierThinkTest, LowAndOutOfAmmunitionArePostedOnceUntilAResupplyLiftsTheStock) {
    soldier& member = Rifleman({50.0f, 0.0f, 50.0f});
    battle::full_group& group = *battle::group_at(member.identity.group_index);
    group.orders.current_order.SetAroundTargetOrder(battle::Defend, 0, 0, 150, 90);
    battle::scen_init_unit(member);
    const std::int32_t slot = member.preferred_slot;
    ASSERT_GE(slot, 0);
    battle::weapon_instance& weapon = *battle::weapon_instance_at(member.weapons[static_cast<std::size_t>(slot)]);
    // The stock of 2 + 1 = 3 stands below the estimate of 4, so he counts as low but not yet as
    // out.
    weapon.stock_estimate = 4;
    member.ammunition[static_cast<std::size_t>(slot)] = {2, 0, 0, 0, 1};
    // The weapon is unloaded, so an empty stock later leaves him with nothing at all to fire.
    weapon.flags = static_cast<std::uint8_t>(weapon.flags & ~battle::weapon_instance::kLoaded);
    // Drops the texts posted during set-up, so the counts below cover the ammunition watch alone.
    TakeTexts();

    battle::watch_ammunition(member);
    // The second call must stay silent: the weapon keeps a mark for each message once it has been
    // posted.
    battle::watch_ammunition(member);
    std::vector<std::string> texts = TakeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(" is low on ammo."), std::string::npos);

    member.ammunition[static_cast<std::size_t>(slot)] = {};
    battle::watch_ammunition(member);
    battle::watch_ammunition(member);
    texts = TakeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(" is out of ammo."), std::string::npos);

    // A fallen comrade 9 whole units away carries the same weapon; another at 10 is out of reach.
    soldier& fallen = Rifleman({59.9f, 0.0f, 50.0f});
    soldier& far = Rifleman({60.0f, 0.0f, 50.0f});
    for (soldier* source : {&fallen, &far}) {
        battle::scen_init_unit(*source);
        source->life_state = battle::kDead;
        battle::weapon_instance_at(source->weapons[static_cast<std::size_t>(slot)])->weapon_row = weapon.weapon_row;
        source->ammunition[static_cast<std::size_t>(slot)] = {50, 0, 0, 0, 0};
        source->ammunition[battle::kThrownSlot] = {3, 0, 0, 0, 0};
    }
    const std::int32_t fullLoad = member.unit_row[battle::full_load_column(slot, 0)];
    // The full load must exceed the estimate of 4, or he would still be low after the resupply and
    // the marks would have no reason to clear.
    ASSERT_GT(fullLoad, 4);
    member.ammunition[battle::kThrownSlot] = {};
    // The resupply search runs on its own timer and is made due here; the earlier calls came
    // before any comrade was near.
    member.resupply_timer.period = 0;
    battle::watch_ammunition(member);
    // He takes no more than a full load and no more than the fallen man has. With a full load of
    // 11, he gets 11 and 39 are left.
    EXPECT_EQ(member.ammunition[static_cast<std::size_t>(slot)][0], std::min(fullLoad, 50));
    EXPECT_EQ(fallen.ammunition[static_cast<std::size_t>(slot)][0], 50 - std::min(fullLoad, 50));
    EXPECT_EQ(far.ammunition[static_cast<std::size_t>(slot)][0], 50);
    // Both marks are cleared when the stock is lifted, which is what allows the message to be
    // posted again below.
    EXPECT_EQ(weapon.low_mark, 0);
    EXPECT_EQ(weapon.out_mark, 0);
    EXPECT_EQ(member.resupply_timer.period, 120000u);
    EXPECT_TRUE(TakeTexts().empty());

    // Spent again: the low message comes back once.
    member.ammunition[static_cast<std::size_t>(slot)] = {1, 0, 0, 0, 0};
    // The resupply timer has just been started again, so he stays low although the fallen man may
    // still have ammunition.
    battle::watch_ammunition(member);
    texts = TakeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(" is low on ammo."), std::string::npos);
}

TEST_F(SoldierThinkTest, PostureFollowsTheWeaponOrTheQuietOfHisPlace) {
    LayOpenGround();
    soldier& member = Rifleman({0.0f, 0.0f, 0.0f});
    PlaceOnGround(member);
    battle::full_group& enemy = NewGroup(1);
    enemy.centre = {50.0f, 0.0f, 20.0f};
    clock_.now = 100000;
    battle::group_at(member.identity.group_index)->last_contact_time = clock_.now - 30000;
    member.cell_costs[0] = 200;
    member.animation.posture = 0;
    // He rises from lying to a crouch just when the enemy is far enough, the threat is at most 500
    // and the cell cost at least 200. Each later case misses one limit by a little. An enemy at x
    // 49.9 counts as near although the offset of 20 along z makes the straight distance more than
    // 53.
    const struct {
        float enemyX;
        std::int32_t threat;
        std::int32_t cost;
        std::int32_t posture;
    } cases[] = {{50.0f, 0, 200, 1}, {49.9f, 0, 200, 0}, {50.0f, 501, 200, 0}, {50.0f, 500, 199, 0}};
    for (const auto& c : cases) {
        member.animation.posture = 0;
        enemy.centre.x = c.enemyX;
        member.square_threat = c.threat;
        member.cell_costs[0] = c.cost;
        member.clear_actions();
        battle::choose_posture(member);
        EXPECT_EQ(member.animation.posture, c.posture) << c.enemyX << " " << c.threat << " " << c.cost;
        EXPECT_EQ(member.find_queued_animation(battle::unit_action::kStanceChange) != battle::kNone, c.posture != 0)
            << "a change is queued";
    }
    // A weapon of a posture group decides, whatever the quiet: the machine gun lies down, the bazooka crouches.
    const auto ownWeapons = member.weapons;
    const std::int32_t ownSlot = member.forced_slot;
    // The threat is set against the expected posture: calm for the gun that must lie down, and 900
    // for the one that must crouch. This shows that the weapon outranks the quiet of the place.
    for (const auto& [id, posture] : {std::pair{1014, 0}, std::pair{1017, 1}}) {
        const std::int32_t row = RV_GameSystem::FindWeaponIndex(id);
        ASSERT_GE(row, 0) << id;
        Arm(member, row);
        member.animation.posture = 2;
        member.square_threat = posture == 0 ? 0 : 900;
        member.clear_actions();
        battle::choose_posture(member);
        EXPECT_EQ(member.animation.posture, posture) << id;
    }
    // Arm replaced his weapons and slot, so his own are put back; otherwise the weapon and not the
    // movement could decide the next checks.
    member.weapons = ownWeapons;
    member.forced_slot = ownSlot;
    // While moving nothing changes; a posture change already queued holds it too.
    member.clear_actions();
    member.animation.posture = 2;
    member.action = 21;
    battle::choose_posture(member);
    EXPECT_EQ(member.animation.posture, 2);
    member.action = 1;
    member.queue_action(-1, 210, 0, 0);
    member.animation.posture = 2;
    battle::choose_posture(member);
    EXPECT_EQ(member.animation.posture, 2);
}

TEST_F(SoldierThinkTest, ACrowdedManStepsAsideWithTheModeOfHisPosture) {
    LayOpenGround();
    soldier& member = Rifleman({10.0f, 0.0f, 20.0f});
    PlaceOnGround(member);
    member.crowded = 1;
    // Being out of action keeps the later steps away and shows that stepping aside comes before
    // them.
    member.out_of_action = 1;
    member.think();
    EXPECT_EQ(member.find_queued_action(battle::unit_action::kMove), battle::kNone) << "his cell is his own";
    Crowd(member, Rifleman({10.0f, 0.0f, 20.0f}));
    // The mode is 2 minus the posture, so a lying man moves with mode 2 and a standing man with
    // mode 0.
    const struct {
        std::int32_t posture;
        std::int32_t mode;
    } cases[] = {{0, 2}, {1, 1}, {2, 0}};
    for (const auto& c : cases) {
        member.clear_actions();
        member.move_target = {};
        member.animation.posture = c.posture;
        // Set again in each pass, because think() clears the flag once it has dealt with it.
        member.crowded = 1;
        member.out_of_action = 1;
        member.think();
        EXPECT_NE(member.find_queued_action(battle::unit_action::kMove), battle::kNone) << c.posture;
        EXPECT_EQ(member.move_mode, c.mode);
        EXPECT_EQ(member.animation.posture, c.posture) << "the mode keeps his posture";
        EXPECT_NEAR(member.move_target.x, 10.0f, CoverReach(member)) << "from where he stands";
        EXPECT_NEAR(member.move_target.z, 20.0f, CoverReach(member));
        EXPECT_EQ(member.crowded, 0);
        EXPECT_EQ(member.stepping_aside, 1);
    }
    member.clear_actions();
    member.crowded = 1;
    // While he is firing the request is dropped, not put off: the flag is cleared but no move is
    // queued.
    member.action = 13;
    member.think();
    EXPECT_EQ(member.find_queued_action(battle::unit_action::kMove), battle::kNone) << "firing";
    EXPECT_EQ(member.crowded, 0);
}

TEST_F(SoldierThinkTest, AHalfTrackOpensItsHatchesOnlyFarFromTheFightAndClosesThemInContact) {
    constexpr std::int32_t kHalfTrackGroup = 6;
    battle::full_group& group = NewGroup(0);
    group.type_index = RV_GameSystem::FindGroupIndex(kHalfTrackGroup);
    ASSERT_EQ(group.group_class(), 12);
    soldier& vehicle = NewMember(group, {0.0f, 0.0f, 0.0f});
    vehicle.kind = 2;
    battle::team_record record;
    record.hatch_type = 1;
    // The team points at a record on this test's stack, so the pointer is taken away again at the
    // end.
    battle::team_at(vehicle.identity.team_index)->vehicle_team_record = &record;
    clock_.now = 200000;
    struct Case {
        std::int32_t kind;
        std::int32_t reach;
        std::int32_t sinceContact;
        std::uint8_t before;
        std::uint8_t after;
    };
    // Contact less than 30000 ago closes the hatch, as the 29999 case shows. After that, Defend
    // opens it at reach 150 but leaves it alone at 100, Caution closes it, Assault opens it and
    // March leaves it. For FireAtPoint, 250 opens, 150 leaves and 99 closes. Cases with equal
    // before and after values show where nothing may change.
    const Case cases[] = {
        {battle::Defend, 150, 30000, 0, 1},      {battle::Defend, 100, 30000, 0, 0},
        {battle::Defend, 100, 30000, 1, 1},      {battle::Defend, 150, 29999, 1, 0},
        {battle::Caution, 150, 60000, 1, 0},     {battle::Assault, 0, 60000, 0, 1},
        {battle::March, 0, 60000, 1, 1},         {battle::FireAtPoint, 250, 60000, 0, 1},
        {battle::FireAtPoint, 150, 60000, 1, 1}, {battle::FireAtPoint, 99, 60000, 1, 0},
    };
    for (const Case& c : cases) {
        battle::AIGroupOrder& order = group.orders.current_order;
        // The reach means different things: a range for orders around a target, the x coordinate
        // of the point for fire orders, and nothing for the rest, which go to a fixed point.
        if (c.kind >= battle::Defend && c.kind <= battle::Hide) {
            order.SetAroundTargetOrder(c.kind, 0, 0, c.reach, 90);
        } else if (c.kind == battle::FireAtPoint) {
            order.SetFireAtPointOrder(c.kind, 0, {static_cast<float>(c.reach), 0.0f, 10.0f});
        } else {
            order.SetPointOrder(c.kind, 0, {10.0f, 0.0f, 10.0f});
        }
        group.last_contact_time = clock_.now - c.sinceContact;
        record.hatch_open = c.before;
        battle::choose_hatch(vehicle);
        EXPECT_EQ(record.hatch_open, c.after) << c.kind << " " << c.reach << " " << c.sinceContact;
    }
    battle::team_at(vehicle.identity.team_index)->vehicle_team_record = nullptr;
}

TEST(WeaponGroupsTest, IdsGiveThePostureOfTheirGroup) {
    // Prone groups give posture 0, crouch groups 1, and no group gives -1, which is not a posture.
    // Id 12026 lies between the grouped ids 12017 and 12029 but has no group, so membership cannot
    // be read from a range of ids.
    const struct {
        std::int32_t id;
        battle::WeaponGroup group;
        std::int32_t posture;
    } cases[] = {{1014, battle::WeaponGroup::ProneA, 0},   {12017, battle::WeaponGroup::ProneA, 0},
                 {12099, battle::WeaponGroup::ProneB, 0},  {1135, battle::WeaponGroup::CrouchC, 1},
                 {12029, battle::WeaponGroup::CrouchD, 1}, {1018, battle::WeaponGroup::CrouchE, 1},
                 {12103, battle::WeaponGroup::CrouchF, 1}, {12026, battle::WeaponGroup::None, -1},
                 {1, battle::WeaponGroup::None, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(battle::weapon_group_of_id(c.id), c.group) << c.id;
        EXPECT_EQ(battle::posture_for_weapon_group(c.group), c.posture) << c.id;
    }
}

} // namespace
} // namespace battletest
