/*
 * Tests what a shot does from the hit draw to the end of the engagement: hit chance, accuracy
 * factor, fire delay, scatter, wounds and release. Most tests place two men, aim one at the other,
 * clear the log, force the next draw and fire, then read the outcome from the order and tally of
 * the logged draws. Their order matters: a change that adds, drops or swaps a draw breaks these
 * tests even when the outcome of the shot stays the same.
 */
#include "combat/FireResolution.h"

#include "battle/records/BattleTables.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/WeaponData.h"
#include "tests/battle/records/support/QueuedActions.h"
#include "tests/combat/FireDriver.h"
#include "tests/combat/FireFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <string>
#include <tuple>
#include <vector>

namespace combat::test {
namespace {

constexpr DrawTally G = DrawTally::General;
constexpr DrawTally F = DrawTally::Fire;
// A row apart from rows 0 to 2, which the FireTest constructor fills, so writing a reload time
// here leaves the rifle as it was.
constexpr std::int32_t kGunRow = 5;

class FireResolution : public FireTest {};

// The heading (0 toward -z, a quarter turn toward +x) from one soldier to the other.
float FacingOf(const battle::soldier& from, const battle::soldier& to) {
    const float heading = std::atan2(to.position.x - from.position.x, from.position.z - to.position.z);
    // Brings the angle into 0 to a full turn. From (110, 100) to (100, 60) the arctangent of -10
    // over 40 is -0.245, which becomes 6.038.
    return heading < 0.0f ? heading + 2.0f * std::numbers::pi_v<float> : heading;
}

// One forced hit draw and whether it should hit. The draw is in thousandths and hits when it is
// not above the chance, so the cases come in pairs on either side of the limit, such as 15 and 16
// for a chance of 0.0159.
struct ChanceCase {
    std::string name;
    float distance;
    std::int32_t roundsPerShot;
    std::int32_t loaded;
    std::int32_t draw;
    bool hits;
};

// In the formula u is the number of rounds beyond the first that the shot really uses, so it is
// bounded by what is loaded. With 3 rounds a shot but 2 loaded, u is 1 and the exponent is -4.6 x
// 0.95 = -4.37.
TEST_F(FireResolution, HitChanceFallsOffOverTheWeaponsReach) {
    // p = e^(-4.6 (d - 0.05 R u) / R): at R about 0.01; each extra round per shot moves the curve out by 5% of R.
    const std::vector<ChanceCase> cases{
        {"at R, 0.010 <= 0.01005", kReach, 1, 10, 10, true},
        {"at R, 0.011 misses", kReach, 1, 10, 11, false},
        {"at 0 the factor, 1, always hits", 0.0f, 1, 10, 999, true},
        {"3 rounds a shot: e^-4.14 = 0.0159", kReach, 3, 10, 15, true},
        {"3 rounds a shot, 0.016 misses", kReach, 3, 10, 16, false},
        {"2 rounds left of 3: e^-4.37 = 0.0126", kReach, 3, 2, 12, true},
        {"2 rounds left of 3, 0.013 misses", kReach, 3, 2, 13, false},
        {"no rounds per shot counts as one", kReach, 0, 10, 11, false},
    };
    for (const ChanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, so no case inherits the rounds per shot of the one before.
        weapons_.Set(kRifle, {{weapon_col::kRoundsPerShot, c.roundsPerShot}});
        battle::soldier& target = Target(100.0f, 100.0f - c.distance);
        battle::soldier& shooter = Marksman(100.0f, 100.0f);
        // Must follow Marksman, which loads ten rounds.
        battle::weapon_instance_at(shooter.weapons[0])->loaded_rounds = c.loaded;
        Aim(shooter, target);
        log_.draws.clear();
        SeedForNextDraw(c.draw);
        // True for a miss as well: the result says that the shot was made, not that it struck. The
        // second draw has to tell a hit from a miss.
        EXPECT_TRUE(fire_at_target(shooter));
        ASSERT_GE(log_.draws.size(), 2u);
        // A hit on a man draws his location next (general); a miss scatters (fire).
        EXPECT_EQ(log_.draws[1].tally, c.hits ? G : F);
    }
}

struct FactorCase {
    std::string name;
    std::int32_t experience;
    std::int32_t speedLevel;
    std::int32_t posture;
    std::int32_t concealment;
    // -1: no target soldier.
    std::int32_t targetPosture;
    // Each row differs from the steady one in a single respect, so its distance from 1 is the size
    // of that step. The steps add up: experience 800, still, prone and a standing target give 1 +
    // 0.2 + 0.15 + 0.1 + 0.1 = 1.55, the figure the scatter test uses.
    float factor;
};

TEST_F(FireResolution, AccuracyFactorSteps) {
    const std::vector<FactorCase> cases{
        {"steady", 500, 2, 2, 0, 1, 1.0f},
        {"green", 199, 2, 2, 0, 1, 0.8f},
        {"experience 200", 200, 2, 2, 0, 1, 0.9f},
        {"experience 600", 600, 2, 2, 0, 1, 1.1f},
        {"experience 999", 999, 2, 2, 0, 1, 1.2f},
        {"experience 1000 falls back to the first step", 1000, 2, 2, 0, 1, 0.8f},
        {"still", 500, 0, 2, 0, 1, 1.15f},
        {"speed 4", 500, 4, 2, 0, 1, 0.9f},
        {"running", 500, 6, 2, 0, 1, 0.8f},
        {"prone", 500, 2, 0, 0, 1, 1.1f},
        {"crouching", 500, 2, 1, 0, 1, 1.05f},
        {"concealment 500", 500, 2, 2, 500, 1, 0.9f},
        {"a prone target", 500, 2, 2, 0, 0, 0.9f},
        {"a standing target", 500, 2, 2, 0, 2, 1.1f},
        {"a mounted target", 500, 2, 2, 0, 3, 1.2f},
        {"no target", 500, 2, 2, 0, -1, 1.0f},
    };
    for (const FactorCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& shooter = Marksman(100.0f, 100.0f);
        battle::soldier& target = Target(100.0f, 50.0f);
        shooter.facts.ratings[3] = c.experience;
        shooter.speed_level = c.speedLevel;
        shooter.animation.posture = c.posture;
        shooter.target.target_concealment = c.concealment;
        target.animation.posture = c.targetPosture;
        // Set by hand instead of through Aim, since the factor is asked for directly and no shot
        // is fired. With kNone the target's posture has no part in the result, and the factor
        // stays 1.
        shooter.target.target_soldier = c.targetPosture >= 0 ? target.identity.soldier_index : battle::kNone;
        EXPECT_FLOAT_EQ(hit_chance_factor(shooter), c.factor);
    }
}

struct DelayCase {
    std::string name;
    std::int32_t action;
    std::int32_t modelSet;
    std::int32_t handling;
    std::int32_t delayFactor;
    // Crew: -1 none, else the mount of his slot-0 weapon on the record's main set; the gun's reload column.
    std::int32_t crewMount;
    // In tenths of a second, so 50 stands for 5000 ms. It is written to the gun row just for the
    // crew cases.
    std::int32_t reloadColumn;
    std::int32_t delay;
};

// Apart from the idle crewman's 0, the expected delays fit base x (1499 - handling) / 999 x delay
// factor / 999, cut to a whole number after each division, plus 500 of aim for a man on foot who
// is not resting. Green and tired: 1000 x 1499 / 999 = 1500, x 1800 / 999 = 2702, and 500 more
// make 3202. In the overflow case 10000000 x 1499 is already far beyond 32 bits, though the final
// delay fits.
TEST_F(FireResolution, FireDelayIn64BitsEqualsThe32BitFormWhereThatFits) {
    const std::vector<DelayCase> cases{
        {"rifleman: 500 + 1000 x 1000 / 999", 0, 0, 500, 1000, -1, 0, 1501},
        {"green and tired", 0, 0, 0, 1800, -1, 0, 3202},
        {"resting: no aim", 2, 0, 500, 1000, -1, 0, 1001},
        {"mortar team", 0, 9, 1000, 1000, -1, 0, 1999},
        {"bazooka team", 0, 8, 500, 1000, -1, 0, 9509},
        {"main gun: 50 tenths", 0, 0, 500, 1000, 0, 50, 5005},
        {"crew off the main gun", 0, 0, 500, 1000, 1, 50, 0},
        {"a reload that overflows 32 bits", 0, 0, 0, 1800, 0, 100000, 27036045},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& shooter = Man(0, 100.0f, 100.0f);
        shooter.action = c.action;
        shooter.model_set = c.modelSet;
        shooter.facts.ratings[7] = c.handling;
        shooter.delay_factor = c.delayFactor;
        // Builds a crew from three links that must agree: the gun and the rider both name the new
        // team record, and the gun's set equals the record's main set. The mount then decides: 0
        // gives the reload time, 1 gives no delay.
        if (c.crewMount >= 0) {
            weapons_.Set(kGunRow, {{weapon_col::kReloadTime, c.reloadColumn}});
            const battle::TeamRecordIndex index = Battle().new_team_record();
            battle::team_record& record = *battle::team_record_at(index);
            record.index = index;
            record.vehicle[battle::team_record::kMainSetColumn] = 0;
            Give(shooter, 0, kGunRow, 0, 1);
            battle::weapon_instance& gun = *battle::weapon_instance_at(shooter.weapons[0]);
            gun.team_record = index;
            gun.set = 0;
            gun.mount = c.crewMount;
            shooter.riding = 1;
            shooter.identity.team_record_index = index;
        }
        EXPECT_EQ(fire_delay(shooter), c.delay);
    }
}

struct ScatterCase {
    std::string name;
    std::int32_t experience;
    std::int32_t speedLevel;
    std::int32_t targetPosture;
    // Of the distance.
    float spread;
};

TEST_F(FireResolution, AMissScattersByTheFactorOrTwoPerCentAtBest) {
    const std::vector<ScatterCase> cases{
        {"factor 1: (1.5 - 1) x 0.2", 500, 2, 1, 0.1f},
        {"factor 1.55: 2%", 800, 0, 2, 0.02f},
    };
    for (const ScatterCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& target = Target(100.0f, 20.0f);
        battle::soldier& shooter = Marksman(100.0f, 100.0f);
        shooter.facts.ratings[3] = c.experience;
        shooter.speed_level = c.speedLevel;
        shooter.animation.posture = c.speedLevel == 0 ? 0 : 2;
        target.animation.posture = c.targetPosture;
        Aim(shooter, target);
        log_.draws.clear();
        // At 80 of 300 units and factor 1 the chance is about 0.29, so 0.999 is a sure miss.
        SeedForNextDraw(999);
        ASSERT_TRUE(fire_at_target(shooter));
        ASSERT_EQ(Tallies(), (std::vector<DrawTally>{F, F, F, F, F}));
        const auto& d = log_.draws;
        // The men stand 80 units apart, so the two cases scatter within 8 and 1.6 units on each
        // axis.
        const float scale = c.spread * 80.0f;
        // Each axis takes two draws, the second minus the first, which centres the scatter on the
        // target. Draw 0 was the hit; 1 and 2 serve x, 3 and 4 serve z.
        EXPECT_FLOAT_EQ(shooter.aim_point.x,
                        100.0f + static_cast<float>(d[2].value % 1000 - d[1].value % 1000) * 0.001f * scale);
        EXPECT_FLOAT_EQ(shooter.aim_point.z,
                        20.0f + static_cast<float>(d[4].value % 1000 - d[3].value % 1000) * 0.001f * scale);
    }
}

TEST_F(FireResolution, AMissThatLosesSightEndsTheEngagementWithoutSpending) {
    // A wall across the line of fire, which he sees over only while he stands high above the ground.
    for (std::int32_t x = 36; x <= 44; ++x) {
        grids_.SetElement(grids_.cells.index_of(x, 24), kind::kWall);
    }
    battle::soldier& target = Target(100.0f, 20.0f);
    battle::soldier& shooter = Marksman(100.0f, 100.0f);
    shooter.position.y = kGround + 20.0f;
    Aim(shooter, target);
    // Turning the last bit toward his target puts him back on the ground, behind the wall, before the miss is
    // judged.
    shooter.heading = 0.1f;
    SeedForNextDraw(999);
    const bool fired = fire_at_target(shooter);

    EXPECT_FALSE(fired);
    EXPECT_LT(shooter.position.y, kGround + 1.0f);
    // Just the hit draw: sight is tested after the miss and before the scatter, so the four
    // scatter draws do not follow.
    EXPECT_EQ(Tallies(), (std::vector<DrawTally>{F}));
    EXPECT_EQ(shooter.target.engaged, 0);
    EXPECT_EQ(shooter.target.target_soldier, battle::kNone);
    // The target is dropped from the record but kept as the previous one.
    EXPECT_EQ(shooter.target.previous_target, target.identity.soldier_index);
    EXPECT_EQ(battle::weapon_instance_at(shooter.weapons[0])->loaded_rounds, 10);
    EXPECT_EQ(battletest::LastQueued(shooter), nullptr) << "nothing queued";
}

// One change that makes the shot impossible. The lambdas capture nothing, which lets them convert
// to a plain function pointer.
struct EndCase {
    std::string name;
    void (*change)(battle::soldier& shooter, battle::soldier& target);
};

TEST_F(FireResolution, TheEngagementEndsWithoutADrawWhenTheShotCannotBeMade) {
    const std::vector<EndCase> cases{
        {"target dead", [](battle::soldier&, battle::soldier& t) { t.life_state = battle::kDead; }},
        {"target incapacitated", [](battle::soldier&, battle::soldier& t) { t.life_state = battle::kIncapacitated; }},
        {"target out of action", [](battle::soldier&, battle::soldier& t) { t.out_of_action = 1; }},
        {"shooter incapacitated", [](battle::soldier& s, battle::soldier&) { s.life_state = battle::kIncapacitated; }},
        {"crewman without a record", [](battle::soldier& s, battle::soldier&) { s.riding = 1; }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& target = Target(100.0f, 20.0f);
        battle::soldier& shooter = Marksman(100.0f, 100.0f);
        Aim(shooter, target);
        // Comes after Aim, so each change strikes an engagement that was whole a moment before.
        c.change(shooter, target);
        log_.draws.clear();
        EXPECT_FALSE(fire_at_target(shooter));
        EXPECT_TRUE(log_.draws.empty());
        EXPECT_EQ(shooter.target.engaged, 0);
        EXPECT_EQ(shooter.target.target_soldier, battle::kNone);
    }
}

TEST_F(FireResolution, ARifleSquadFiringAtASoldierDrawsInTheContractsOrder) {
    // The target wears armour 10 everywhere behind cover 20, so each hit takes its save; he carries a satchel charge
    // (a carried explosive) in slot 0, which each wounding hit may set off.
    constexpr std::int32_t kCharge = 6;
    Gun(kCharge, {.weaponClass = 12, .range = 10, .id = 1021});
    battle::soldier& target = Target(100.0f, 60.0f);
    // A nationality of the voice cues': every side hears his.
    target.identity.nationality = 1;
    // The same armour at all three locations, so the location draw cannot change the save.
    target.location_protection = {10, 10, 10};
    Give(target, 0, kCharge, 0, 1);
    std::vector<battle::soldier*> squad;
    for (const float x : {90.0f, 100.0f, 110.0f}) {
        battle::soldier& rifleman = Marksman(x, 100.0f);
        Aim(rifleman, target);
        // Facing the target: no turn sets him down on the ground before his shot.
        rifleman.heading = FacingOf(rifleman, target);
        rifleman.target.penetration = 40;
        // Cover 20 and armour 10 make the 30 that penetration 40 is divided by: 40 / 30 x 0.5 is
        // about 0.667, which a save draw of 0.813 exceeds and 0.099 does not.
        rifleman.target.target_protection = 20;
        squad.push_back(&rifleman);
    }
    // Seeded once for the whole squad, so the three men share one run of numbers. Firing them in
    // another order, or one more draw by the first, would shift all that follows.
    QN_Util::SeedCRand(39);
    for (battle::soldier* rifleman : squad) {
        fire_at_target(*rifleman);
    }
    // Seed 39 by hand (x 214013 + 2531011, bits 16-30), mod 1000. p is about 0.53 at 40 units. Rifleman 1: hit 165;
    // location 923 (lower); save 813 > (40 / 30) x 0.5: stopped. Rifleman 2: hit 402; location 907; save 99: through;
    // severity 447 in band 1 of the lower group (0, 600, ...): 1, wounded; the charge 426 < 500 goes off.
    // Rifleman 3: 810 misses; four scatter draws.
    const std::vector<std::int32_t> golden{165, 923, 813, 402, 907, 99, 447, 426, 810, 213, 85, 818, 590};
    // Three draws for the stopped hit, five for the wounding one with its severity and charge, and
    // five for the miss: thirteen in all.
    EXPECT_EQ(Tallies(), (std::vector<DrawTally>{F, G, F, F, G, F, G, G, F, F, F, F, F}));
    ASSERT_EQ(log_.draws.size(), golden.size());
    for (std::size_t k = 0; k < golden.size(); ++k) {
        EXPECT_EQ(log_.draws[k].value % 1000, golden[k]) << k;
    }
    EXPECT_EQ(target.life_state, battle::kWounded);
    EXPECT_EQ(target.animation_code, 204);
    EXPECT_EQ(target.speed_level, 0);
    const battle::GroupIndex group = target.identity.group_index;
    // The expected messages are made by posting the same events by hand, the wound before the
    // group's alarm, so the test does not depend on how the queue words them.
    const std::vector<std::string> wounded = MessagesOf([&](battle::BattleMessageQueue& queue) {
        queue.PostSoldierEvent(battle::battle_message::kWounded, target.identity.soldier_index);
        queue.PostGroupEvent(battle::battle_message::kGroupUnderFire, group);
    });
    // Without this, two empty lists would compare equal and the check would prove nothing.
    ASSERT_FALSE(wounded.empty());
    EXPECT_EQ(TakeMessages(), wounded);
    EXPECT_EQ(battle::group_at(group)->in_contact, 1);
    EXPECT_NE(battle::weapon_instance_at(target.weapons[0])->flags & battle::weapon_instance::kOutOfUse, 0);
}

// Here a hit draw narrows the scatter instead of removing it: the share of the range is (1.5 -
// factor) x 0.25 on a miss and x 0.1 on a hit. At 80 units that is 10 and 4. Factor 1.55 gives -1,
// and since area fire has no lower bound of 2%, the offset changes sign.
TEST_F(FireResolution, AreaFireScattersWidelyOnAMissAndMirrorsAboveFactorOnePointFive) {
    for (const auto& [draw, experience, spread] : std::vector<std::tuple<std::int32_t, std::int32_t, float>>{
             {999, 500, 0.5f * 0.25f}, {0, 500, 0.5f * 0.1f}, {999, 800, -0.05f * 0.25f}}) {
        SCOPED_TRACE(draw);
        battle::soldier& shooter = Marksman(100.0f, 100.0f);
        // No target soldier; factor 1, or 1.55 for a veteran at rest, prone, at a point below zero concealment.
        shooter.facts.ratings[3] = experience;
        // Together these give 1 + 0.2 for experience + 0.15 at rest + 0.1 prone + 0.1 for
        // concealment -500 = 1.55.
        if (experience == 800) {
            shooter.speed_level = 0;
            shooter.animation.posture = 0;
            shooter.target.target_concealment = -500;
        }
        shooter.target.engaged = 1;
        shooter.target_point = {100.0f, kGround, 20.0f};
        shooter.aim_distance = 80.0f;
        shooter.burst_length = 1;
        log_.draws.clear();
        SeedForNextDraw(draw);
        ASSERT_TRUE(fire_at_area(shooter));
        // Five draws in every row, also where draw 0 hits.
        ASSERT_EQ(Tallies(), (std::vector<DrawTally>{F, F, F, F, F}));
        const auto& d = log_.draws;
        EXPECT_FLOAT_EQ(shooter.aim_point.z,
                        20.0f + static_cast<float>(d[4].value % 1000 - d[3].value % 1000) * 0.001f * (80.0f * spread));
    }
    // A target soldier set ends area fire without a draw.
    battle::soldier& target = Target(100.0f, 20.0f);
    battle::soldier& shooter = Marksman(100.0f, 100.0f);
    // Aim names a target soldier, which is what area fire must refuse.
    Aim(shooter, target);
    log_.draws.clear();
    EXPECT_FALSE(fire_at_area(shooter));
    EXPECT_TRUE(log_.draws.empty());
    EXPECT_EQ(shooter.target.engaged, 0);
}

// The blow hits when the draw is not above the skill, and the assault bonus adds 100: with skill
// 500 the last hitting draw is 500 without it and 600 with it.
TEST_F(FireResolution, ACloseCombatBlowHitsWithinTheSkillAndTheAssaultBonus) {
    for (const auto& [skill, bonus, draw, hits] : std::vector<std::tuple<std::int32_t, bool, std::int32_t, bool>>{
             {500, false, 500, true}, {500, false, 501, false}, {500, true, 600, true}, {500, true, 601, false}}) {
        SCOPED_TRACE(std::to_string(draw) + (bonus ? " with the bonus" : ""));
        battle::soldier& target = Target(100.0f, 97.0f);
        battle::soldier& attacker = Marksman(100.0f, 100.0f);
        attacker.facts.ratings[6] = skill;
        if (bonus) {
            // The close-combat weapon (column 34 is 3) in slot 1.
            Give(attacker, 1, 0, 0, 1);
        }
        Aim(attacker, target);
        log_.draws.clear();
        SeedForNextDraw(draw);
        EXPECT_TRUE(check_can_fire(attacker));
        // The return value is the same for hit and miss, so the number of draws tells them apart:
        // a miss ends after the first.
        EXPECT_EQ(log_.draws.size(), hits ? 3u : 1u);
    }
}

TEST_F(FireResolution, EndingFire) {
    battle::soldier& target = Target(100.0f, 20.0f);
    battle::soldier& shooter = Marksman(100.0f, 100.0f);
    Aim(shooter, target);
    // Set by hand to two, so that the release can be seen to take off exactly one.
    target.engaged_by = 2;
    release_target(shooter);
    EXPECT_EQ(target.engaged_by, 1);
    EXPECT_EQ(shooter.target.engaged, 0);
    EXPECT_EQ(shooter.fire_timer, 3000);
    // He rests (a wait, queued as idle) last of all he queued.
    const battle::PendingAction* last = battletest::LastQueued(shooter);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->type, 1);
    // Blind fire never counted him.
    Aim(shooter, target);
    shooter.target.indirect = 1;
    release_target(shooter);
    EXPECT_EQ(target.engaged_by, 1);
}

// Follows the timer through the driver: 1501 - 1500 leaves 1 and nothing happens, then 10 more
// bring it to -9 and the shot goes off.
TEST_F(FireResolution, TheFireActionFiresOnceItsTimerRunsOut) {
    battle::soldier& target = Target(100.0f, 20.0f);
    battle::soldier& shooter = Marksman(100.0f, 100.0f);
    Aim(shooter, target);
    start_fire_cycle(shooter);
    // 500 ms of aim and 1001 of reload: nothing at 1500 ms, the shot in the step that passes 1501.
    run_fire_actions(1500);
    EXPECT_TRUE(log_.draws.empty());
    run_fire_actions(10);
    EXPECT_FALSE(log_.draws.empty());
    // A burst of one: the target released, and a pause of 3000 ms before another engagement.
    EXPECT_EQ(shooter.target.engaged, 0);
    // Exactly 3000: the release sets the timer outright and does not carry over the -9.
    EXPECT_EQ(shooter.fire_timer, 3000);
}

} // namespace
} // namespace combat::test
