/*
 * Checks how a soldier acts on his orders and picks what to shoot at: carrying out a march or fire
 * order, scoring and choosing targets, testing whether a target lies in his arc, falling back to a
 * default defence and throwing smoke. Chance plays a part in several of these, so the tests seed
 * the generator, look at the coming draw, seed it again and then make the call. Where it matters
 * they also compare the draw count, because an extra or missing draw would shift every later
 * result. The clock and the groups come from the thinking fixture.
 */
#include "battle/SoldierActivity.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/Team.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponTable.h"
#include "combat/WeaponData.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "util/RandomDraws.h"

#include "tests/battle/records/support/QueuedActions.h"
#include "tests/battle/support/ThinkingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace battletest {
namespace {

using battle::soldier;

class SoldierOrderStepTest : public ThinkingTest {
protected:
    // Adds a soldier whom the other side can see. The long smoke period keeps smoke out of tests
    // about something else; the smoke test sets it to 0 to let the check run.
    soldier& Man(battle::full_group& group, const engine::Vector3& at) {
        soldier& member = NewMember(group, at);
        member.retarget_delay = -1;
        member.smoke_timer.period = 1000000;
        member.spotted = 1;
        return member;
    }

    // The next draw of the generator % 5, the generator left where it was.
    static std::int32_t NextDrawMod5(std::uint32_t seed) {
        QN_Util::SeedCRand(seed);
        const std::int32_t value = QN_Util::CountedCRand() % 5;
        // Seeding again rewinds the sequence, so the call under test gets the very number returned
        // here.
        QN_Util::SeedCRand(seed);
        return value;
    }
};

TEST_F(SoldierOrderStepTest, AMoveIsDoneWithin2Point5UnitsAndRestartsOnlyLongAfterItsIssue) {
    LayOpenGround();
    battle::full_group& group = NewGroup();
    soldier& member = Man(group, {100.0f, 0.0f, 100.0f});
    clock_.now = 100000;
    // The first three rows bracket the arrival distance on either side of him: 2.4 counts as
    // there, 2.5 does not. The last two bracket the wait before a restart: at a next frame turn of
    // 150 nothing is queued, at 151 the move is.
    const struct {
        float dx;
        std::int64_t nextFrameTurn;
        bool done;
        bool moves;
    } cases[] = {{2.4f, 1000, true, false},
                 {-2.4f, 1000, true, false},
                 {2.5f, 1000, false, true},
                 {2.5f, 150, false, false},
                 {2.5f, 151, false, true}};
    for (const auto& c : cases) {
        member.clear_actions();
        member.move_target = {};
        member.orders.Clear();
        // The point is an offset from where he stands: 2.5 from x = 100 gives a target of 102.5.
        member.add_point_order(false, battle::March, 0, {c.dx, 0.0f, 0.0f});
        member.orders.done = 0;
        clock_.nextFrameTurn = c.nextFrameTurn;
        member.order_step();
        // A finished order shows either as the done flag or as an emptied list, so both count.
        EXPECT_EQ(member.orders.done != 0 || member.orders.count == 0, c.done) << c.dx << " " << c.nextFrameTurn;
        const std::int32_t move = member.find_queued_action(battle::unit_action::kMove);
        ASSERT_EQ(move != battle::kNone, c.moves) << c.dx << " " << c.nextFrameTurn;
        if (c.moves) {
            EXPECT_EQ(member.move_mode, 1) << "a march goes crouched";
            // The move may end at cover near the point, hence the wide tolerance.
            EXPECT_NEAR(member.move_target.x, 100.0f + c.dx, CoverReach(member));
            EXPECT_NEAR(member.move_target.z, 100.0f, CoverReach(member));
        }
    }
    // A group still in contact holds him where he stopped.
    member.clear_actions();
    member.orders.Clear();
    member.add_point_order(false, battle::March, 0, {10.0f, 0.0f, 0.0f});
    // The clock reads 100000, so the last contact was at 70001. The next frame turn is still 151
    // from the last row and the point is 10 units off, so the contact alone keeps him from moving.
    group.last_contact_time = clock_.now - 29999;
    member.order_step();
    EXPECT_EQ(member.find_queued_action(battle::unit_action::kMove), battle::kNone);
}

TEST_F(SoldierOrderStepTest, TheTargetScoreAddsItsTermsInWholeUnits) {
    battle::full_group& own = NewGroup(0);
    battle::full_group& enemies = NewGroup(1);
    soldier& shooter = Man(own, {0.0f, 0.0f, 0.0f});
    soldier& target = Man(enemies, {0.0f, 0.0f, 0.0f});
    // This value is the base of every sum below, the 40 in each expected score.
    target.facts.profile_values[1] = 40;
    const std::int32_t rifle = RV_GameSystem::FindWeaponIndex(1);
    ASSERT_GE(rifle, 0);
    const std::int32_t range = battle::weapon_value(rifle, battle::weapon_column::kRange);
    // Below 20 the step would come out as 0 and the expected scores would divide by it.
    ASSERT_GE(range, 20);
    const std::int32_t step = static_cast<std::int32_t>(static_cast<float>(range) * 0.05f);
    // Each score starts from 40, gains a bonus for closeness, gains 10 within the weapon's range
    // or loses 10 outside it, and loses one point per whole step of distance. With a range of 450
    // the step is 22: at 3.9 units that is 40 + 110 - 30 + 10 - 0 = 130, at 25 units 40 + 5 + 10 -
    // 1 = 54, and at 451 only 30.
    const struct {
        float x;
        std::int32_t weaponRow;
        std::int32_t expected;
    } cases[] = {
        {0.0f, battle::kCloseCombatRow, 40 + 110 - 10}, // distance 0, a weapon of range 0 (step below 1)
        {3.9f, rifle, 40 + 110 - 30 + 10 - 3 / step},   // whole units: 3
        {25.0f, rifle, 40 + 5 + 10 - 25 / step},
        {26.0f, rifle, 40 + 10 - 26 / step},
        {static_cast<float>(range) + 1.0f, rifle, 40 - 10}, // beyond the range
    };
    for (const auto& c : cases) {
        target.position.x = c.x;
        Arm(shooter, c.weaponRow);
        if (c.weaponRow == battle::kCloseCombatRow) {
            // Guards the data the first row relies on: 5 percent of this weapon's range must round
            // down to 0, the case in which no step can be divided by.
            ASSERT_EQ(battle::weapon_value(c.weaponRow, battle::weapon_column::kRange) * 5 / 100, 0);
        }
        // Peeked just before the call, this is the 0 to 4 points of chance that the score adds.
        const std::int32_t draw = NextDrawMod5(7);
        EXPECT_EQ(shooter.target_score(target), c.expected + draw) << c.x;
    }
    // Engaged by someone else: 5 less, unless he is the preferred target; tracking the scorer: 15 more.
    target.position.x = 0.0f;
    Arm(shooter, battle::kCloseCombatRow);
    // At distance 0 with the close combat row the score without chance is 40 + 110 - 10 = 140, the
    // figure the next checks build on.
    target.engaged_by = 1;
    std::int32_t draw = NextDrawMod5(9);
    EXPECT_EQ(shooter.target_score(target), 140 - 5 + draw) << "engaged";
    shooter.preferred_target = target.identity.soldier_index;
    draw = NextDrawMod5(10);
    EXPECT_EQ(shooter.target_score(target), 140 + draw) << "preferred: no engaged penalty, no type for a bonus";
    // With the preference withdrawn the engaged penalty counts again, so tracking gives 140 - 5 +
    // 15 = 150.
    shooter.preferred_target = battle::kNone;
    target.tracked_enemy = shooter.identity.soldier_index;
    draw = NextDrawMod5(11);
    EXPECT_EQ(shooter.target_score(target), 140 - 5 + 15 + draw);
    target.life_state = battle::kIncapacitated;
    // A man out of the fight is turned down before the draw, so the count must stay where it was.
    const std::int32_t draws = QN_Util::CRandDrawCount;
    EXPECT_EQ(shooter.target_score(target), -1);
    EXPECT_EQ(QN_Util::CRandDrawCount, draws);
}

TEST_F(SoldierOrderStepTest, EqualScoresGoToTheFirstOfTheSideList) {
    battle::full_group& own = NewGroup(0);
    battle::full_group& enemies = NewGroup(1);
    soldier& shooter = Man(own, {0.0f, 0.0f, 0.0f});
    soldier& first = Man(enemies, {5.0f, 0.0f, 0.0f});
    soldier& second = Man(enemies, {0.0f, 0.0f, 5.0f});
    soldier& unseen = Man(enemies, {1.0f, 0.0f, 1.0f});
    // At about 1.4 units he would outscore the two men at 5 units. If he were considered, he would
    // win and cost a third draw.
    unseen.spotted = 0;
    // Both visible men stand 5 units off, so only chance separates their scores. The search finds
    // a seed whose first two draws agree modulo 5, which makes the scores equal and leaves the
    // order of the list to decide.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        QN_Util::SeedCRand(seed);
        const std::int32_t a = QN_Util::CountedCRand() % 5;
        if (a == QN_Util::CountedCRand() % 5) {
            break;
        }
    }
    QN_Util::SeedCRand(seed);
    const std::int32_t before = QN_Util::CRandDrawCount;
    EXPECT_EQ(shooter.best_target_in_group(battle::kNone), first.identity.soldier_index);
    EXPECT_EQ(shooter.chosen_target, first.identity.soldier_index);
    EXPECT_EQ(QN_Util::CRandDrawCount - before, 2) << "one draw per candidate he sees";
    // Only the members of a named group count.
    battle::full_group& others = NewGroup(1);
    // The named group is empty, and the earlier choice must be overwritten with none rather than
    // left standing.
    EXPECT_EQ(shooter.best_target_in_group(others.group_index), battle::kNone);
    EXPECT_EQ(shooter.chosen_target, battle::kNone);
    (void)second;
}

TEST_F(SoldierOrderStepTest, ArcsByOrderKindAndATankOnAssaultIgnoresMenOnFoot) {
    battle::full_group& own = NewGroup(0);
    battle::full_group& enemies = NewGroup(1);
    soldier& looker = Man(own, {0.0f, 0.0f, 0.0f});
    looker.heading = 0.0f; // facing -z
    soldier& target = Man(enemies, {0.0f, 0.0f, -20.0f});
    // Each row is a target position, the order kind whose arc is tried, the looker's kind, the
    // target's kind and the answer. Pairs of rows bracket a limit: under Caution 20 units is in
    // and 26 is out, and straight behind him on a March 10 is in and 20 is out. The point {30, 0,
    // 1} lies about 92 degrees off his facing, just too far round.
    const struct {
        engine::Vector3 at;
        std::int32_t arcKind;
        std::int32_t kind;
        std::int32_t targetKind;
        bool inArc;
    } cases[] = {
        {{0.0f, 0.0f, -20.0f}, battle::Caution, 0, 0, true},
        {{0.0f, 0.0f, -26.0f}, battle::Caution, 0, 0, false},
        {{0.0f, 0.0f, -49.0f}, battle::March, 0, 0, true},
        {{0.0f, 0.0f, 20.0f}, battle::March, 0, 0, false}, // behind him
        {{0.0f, 0.0f, 10.0f}, battle::March, 0, 0, true},  // within 11 units any way round
        {{30.0f, 0.0f, 1.0f}, battle::March, 0, 0, false}, // just past 90 degrees off
        {{0.0f, 0.0f, -10.0f}, battle::Assault, 2, 0, false},
        {{0.0f, 0.0f, -3.0f}, battle::Assault, 2, 2, true},
        {{0.0f, 0.0f, -12.0f}, 9, 0, 0, true},
        {{0.0f, 0.0f, -16.0f}, 9, 0, 0, false},
    };
    for (const auto& c : cases) {
        target.position = c.at;
        looker.kind = c.kind;
        target.kind = c.targetKind;
        EXPECT_EQ(looker.in_arc(target, c.arcKind), c.inArc) << c.at.x << "," << c.at.z << " kind " << c.arcKind;
    }
    // A defence reaches as far as its radius within its own arc.
    looker.kind = 0;
    target.kind = 0;
    // Radius 100 and arc 30. The target at 99 units straight ahead passes both. The one at {60, 0,
    // -60} is only 85 units away but 45 degrees off, so the arc alone rejects it.
    looker.orders.current_order.SetAroundTargetOrder(battle::Defend, 0, 0, 100, 30);
    target.position = {0.0f, 0.0f, -99.0f};
    EXPECT_TRUE(looker.in_arc(target, battle::Defend));
    target.position = {60.0f, 0.0f, -60.0f};
    EXPECT_FALSE(looker.in_arc(target, battle::Defend));
}

TEST_F(SoldierOrderStepTest, ADefenceArcHoldsAtEveryHeadingAndBearingClearOfItsEdge) {
    battle::full_group& own = NewGroup(0);
    battle::full_group& enemies = NewGroup(1);
    soldier& looker = Man(own, {0.0f, 0.0f, 0.0f});
    soldier& target = Man(enemies, {0.0f, 0.0f, 0.0f});
    constexpr float kRadiansPerDegree = 0.017453292f;
    // Half the order's radius of 100, so distance never decides and each answer comes from the
    // angle.
    constexpr float kReach = 50.0f;
    // Bearing and heading count in whole degrees, so within two degrees of the edge either answer may stand.
    constexpr float kEdge = 2.0f;
    // Headings within one turn, and some beyond it either way round.
    const float headings[] = {0.0f, 0.3f, 1.5707964f, 3.1415927f, 4.0f, 6.28f, -0.5f, -3.0f, 7.0f};
    // Degrees allowed to each side of the heading, so 180 takes in the whole circle.
    const std::int32_t halves[] = {1, 4, 30, 90, 150, 179, 180};
    for (const float heading : headings) {
        looker.heading = heading;
        for (const std::int32_t half : halves) {
            looker.orders.current_order.SetAroundTargetOrder(battle::Defend, 0, 0, 100, half);
            // Steps of 0.5 are exact in binary, so the loop does not drift and reaches both ends.
            for (float off = -180.0f; off <= 180.0f; off += 0.5f) {
                const float bearing = heading + off * kRadiansPerDegree;
                // Heading 0 faces -z, a quarter turn +x.
                target.position = {std::sin(bearing) * kReach, 0.0f, -std::cos(bearing) * kReach};
                // How far this bearing lies from the edge, whichever side it is on. For a half of
                // 30, offsets from 28 to 32 are left out; for a half of 1, everything up to 3 is,
                // so only the outside is tested.
                const float edge = std::fabs(std::fabs(off) - static_cast<float>(half));
                if (edge > kEdge) {
                    EXPECT_EQ(looker.in_arc(target, battle::Defend), std::fabs(off) < static_cast<float>(half))
                        << "heading " << heading << " half " << half << " off " << off;
                }
            }
        }
    }
}

TEST_F(SoldierOrderStepTest, WithoutAnOrderHeDefendsFacingHisTargetOrAsHisGroupHides) {
    battle::full_group& own = NewGroup(0);
    battle::full_group& enemies = NewGroup(1);
    soldier& member = Man(own, {0.0f, 0.0f, 0.0f});
    soldier& enemy = Man(enemies, {0.0f, 0.0f, -100.0f});
    member.chosen_target = enemy.identity.soldier_index;
    clock_.turn = 77;
    member.plan_default_defence();
    const battle::AIGroupOrder& order = member.orders.current_order;
    EXPECT_EQ(order.kind, battle::Defend);
    // The enemy stands straight along -z, which is facing 0, and his 100 units match the radius.
    EXPECT_EQ(order.facing, 0);
    EXPECT_EQ(order.radius, 100);
    EXPECT_EQ(order.arc, 90);
    EXPECT_EQ(order.issue_turn, 77);
    EXPECT_EQ(member.defend_range, 100);
    // He waits (queued as idle) last of all he queued.
    const battle::PendingAction* last = battletest::LastQueued(member);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->type, 1);

    enemy.position = {3.0f, 0.0f, 0.0f};
    own.orders.current_order.SetAroundTargetOrder(battle::Hide, 0, 0, 25, 90);
    member.plan_default_defence();
    EXPECT_EQ(member.orders.current_order.kind, battle::Hide);
    EXPECT_EQ(member.orders.current_order.radius, 25);
    // The kind follows the group's order, but the radius need not: the group has 25 here, and with
    // his target dead he gets 50.
    own.orders.current_order.SetAroundTargetOrder(battle::Ambush, 0, 0, 25, 90);
    enemy.life_state = battle::kDead;
    member.plan_default_defence();
    EXPECT_EQ(member.orders.current_order.kind, battle::Ambush);
    EXPECT_EQ(member.orders.current_order.radius, 50);
}

TEST_F(SoldierOrderStepTest, TheSmokeTimerRestartsWithoutSmokeWhenThereIsNothingToAimAt) {
    battle::full_group& own = NewGroup(0);
    soldier& member = Man(own, {0.0f, 0.0f, 0.0f});
    member.smoke_timer.period = 0;
    member.ammunition[battle::kThrownSlot][battle::kSmokeKind] = 2;
    const std::int32_t draws = QN_Util::CRandDrawCount;
    EXPECT_FALSE(member.smoke_check());
    // Finding nothing to aim at still uses up the chance to throw, and it does so without a draw.
    EXPECT_EQ(member.smoke_timer.period, 90000u);
    EXPECT_EQ(QN_Util::CRandDrawCount, draws);

    // In contact with a threat 100 units off: the smoke goes 30 units his way when the draw allows. The data set's
    // grenades carry no smoke: his smoke as far as they are thrown, and his team has throws left.
    const std::int32_t grenadeReach = combat::weapon_maximum_range(battle::kGrenadeRow, 0);
    // The throw expected below lands 30 units out, so the grenade must reach at least that far.
    ASSERT_GE(grenadeReach, 30);
    RV_GameSystem::Weapon_data_base
        .records[battle::kGrenadeRow][combat::weapon_col::kMaximumRange + battle::kSmokeKind] = grenadeReach;
    battle::team_at(member.identity.team_index)->throw_budget = 1;
    member.fire_timer = -1;
    battle::full_group& enemies = NewGroup(1);
    enemies.centre = {100.0f, 0.0f, 0.0f};
    own.in_contact = 1;
    own.threat_group = &enemies;
    std::uint32_t seed = 1;
    // Smoke is thrown when the draw modulo 1000 is below 200, one time in five. The comma reseeds
    // before each try, so it is the first draw of the seed that passes.
    while ((QN_Util::SeedCRand(seed), QN_Util::CountedCRand() % 1000 >= 200)) {
        ++seed;
    }
    QN_Util::SeedCRand(seed);
    // The failed check above set the period to 90000, which would hold this one back.
    member.smoke_timer.period = 0;
    EXPECT_TRUE(member.smoke_check());
    EXPECT_EQ(member.target.engaged, 1);
    EXPECT_EQ(member.target.slot, battle::kThrownSlot);
    EXPECT_EQ(member.target.kind, battle::kSmokeKind);
    // The threat's centre is 100 units along +x and the smoke goes 30 of them, so it lands between
    // the two sides.
    EXPECT_NEAR(member.target_point.x, 30.0f, 0.001f);
    EXPECT_EQ(member.target_point.z, 0.0f);
}

TEST_F(SoldierOrderStepTest, AFireOrderAtAGroupThatIsGoneClearsHisList) {
    battle::full_group& own = NewGroup(0);
    own.orders.current_order.SetAroundTargetOrder(battle::Defend, 0, 0, 150, 90);
    soldier& member = Man(own, {0.0f, 0.0f, 0.0f});
    // 55 names a group this test never made.
    member.orders.AddFireAtGroupOrder(false, battle::FireAtGroup, 0, 55);
    // Written after the order is added, so the check at the end can tell that clearing the list
    // leaves the current order alone.
    member.orders.current_order.SetAroundTargetOrder(battle::Defend, 0, 0, 150, 90);
    member.orders.done = 1;
    member.order_step();
    EXPECT_EQ(member.orders.count, 0);
    EXPECT_EQ(member.orders.current, battle::kNone);
    EXPECT_EQ(member.orders.current_order.kind, battle::Defend) << "his own order stays";
}

} // namespace
} // namespace battletest
