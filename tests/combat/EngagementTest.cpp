/*
 * Places soldiers of two sides on an open map, orders them to engage a soldier or a point, and
 * checks the target record, burst, timers and marks that result. Random draws matter as much as
 * the outcome: a log installed for the whole test records each combat draw, and tests compare its
 * length, order or values. Most cases add fresh soldiers instead of resetting old ones, while the
 * weapon table and grid cells carry over between the cases of one test. The last tests hash the
 * battle state, to show that a replay from one seed repeats itself and that the hash sees the
 * fields an engagement fills.
 */
#include "combat/Engagement.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/CombatDraws.h"
#include "combat/FireResolution.h"
#include "combat/NearestEnemy.h"
#include "combat/WeaponData.h"
#include "platform/crt/CrtRandom.h"
#include "tests/combat/EngageFixture.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace combat::test {
namespace {

// These are row numbers in the test's weapon table, not weapon classes; the class is what the
// constructor gives each row.
constexpr std::int32_t kBareHands = 0;
constexpr std::int32_t kRifle = 2;
constexpr std::int32_t kMachineGun = 3;
constexpr std::int32_t kSubmachineGun = 4;
constexpr std::int32_t kMortar = 5;

class Engagement : public EngageTest {
protected:
    // Runs after the base fixture has built the battle, and writes the rows the tests arm their
    // men from. The fixed seed makes a test draw the same numbers whichever tests ran before it.
    Engagement() {
        Gun(kBareHands, {.weaponClass = 1, .range = 10, .closeUse = 3});
        Gun(1, {.weaponClass = 11, .fireMode = 3, .range = 30});
        Gun(kRifle, {.weaponClass = 4, .range = 300});
        Gun(kMachineGun, {.weaponClass = 8, .range = 200, .penetration = {60, 0, 0, 0}});
        Gun(kSubmachineGun, {.weaponClass = 9, .range = 150, .penetration = {50, 0, 0, 0}});
        Gun(kMortar, {.weaponClass = 7, .fireMode = 1, .range = 600, .minimumRange = 50});
        QN_Util::SeedCRand(36);
    }
    // Lays `type` on the cells halfway between (100, 100) and (130, 60): a deep hedge hides one from the other but
    // lets the fire through.
    void HedgeBetween(std::int32_t type) {
        // Cells are 2.5 units wide (250 units over 100 cells), so the midpoint (115, 80) lies in
        // cell (46, 32). The loops cover four cells to each side of it, 9 x 9 in all.
        for (std::int32_t x = 42; x <= 50; ++x) {
            for (std::int32_t z = 28; z <= 36; ++z) {
                grids_.SetElement(grids_.cells.index_of(x, z), type);
            }
        }
    }
    // Always side 0, with the weapon in slot 0 and the stock as kind 0. A stock unit holds ten
    // rounds, so the default of 5 is 50 rounds.
    battle::soldier& Armed(float x, float z, std::int32_t row, std::int32_t stock = 5) {
        battle::soldier& man = Man(0, x, z);
        Give(man, 0, row, 0, stock);
        return man;
    }
    // Only which generator was drawn from, in order; the values stay in `log_`.
    std::vector<DrawTally> Tallies() const {
        std::vector<DrawTally> tallies;
        for (const CombatDraw& draw : log_.draws) {
            tallies.push_back(draw.tally);
        }
        return tallies;
    }

    // Must stay declared before `logged_`: members are destroyed in reverse order, so the log is
    // uninstalled while it still exists.
    DrawLog log_;
    QN_Util::ScopedInstall<decltype(drawLog)> logged_{drawLog, log_};
};

constexpr DrawTally G = DrawTally::General;
constexpr DrawTally F = DrawTally::Fire;

TEST_F(Engagement, ASquadEngagingASoldierAndAPointDrawsInOrder) {
    battle::soldier& target = Man(1, 100.0f, 60.0f);
    battle::soldier& rifleman = Armed(90.0f, 100.0f, kRifle);
    battle::soldier& gunner = Armed(100.0f, 100.0f, kMachineGun);
    battle::soldier& submachineGunner = Armed(110.0f, 100.0f, kSubmachineGun);
    battle::soldier& pointShooter = Armed(120.0f, 100.0f, kSubmachineGun);
    // The counters are global, so only their growth from here on belongs to the four engagements.
    const std::int32_t general = QN_Util::CRandDrawCount;
    const std::int32_t fire = QN_Util::CRandDrawCount2;

    ASSERT_TRUE(engage_unit(rifleman, target.identity.soldier_index, false, false));
    ASSERT_TRUE(engage_unit(gunner, target.identity.soldier_index, false, false));
    ASSERT_TRUE(engage_unit(submachineGunner, target.identity.soldier_index, false, false));
    ASSERT_TRUE(engage_point(pointShooter, {120.0f, 0.0f, 40.0f}, false, false));

    // Single shots and a full belt draw no burst; other classes draw 1 + r mod 7 at a soldier, 1 + (r AND 3) at a
    // point; then four fire draws for each first aim point.
    EXPECT_EQ(Tallies(), (std::vector<DrawTally>{F, F, F, F, F, F, F, F, G, F, F, F, F, G, F, F, F, F}));
    // The 18 logged draws split into 2 general ones, the burst lengths of the last two men, and 16
    // fire draws, four for each of the four shooters. The generators' own counters must agree, or
    // a draw went past the log.
    EXPECT_EQ(QN_Util::CRandDrawCount - general, 2);
    EXPECT_EQ(QN_Util::CRandDrawCount2 - fire, 16);
    EXPECT_EQ(rifleman.burst_length, 1);
    EXPECT_EQ(gunner.burst_length, 6);
    // Draws 0-3 are the rifleman's and 4-7 the gunner's, so 8 is this man's burst, giving 1 to 7.
    // His four aim draws follow, which makes 13 the point shooter's burst, giving 1 to 4.
    EXPECT_EQ(submachineGunner.burst_length, 1 + log_.draws[8].value % 7);
    EXPECT_EQ(pointShooter.burst_length, 1 + (log_.draws[13].value & 3));

    // The rifleman's first aim point: the target point scattered by (b - a) and (e - c) by his accuracy.
    const auto& d = log_.draws;
    // The scatter grows with distance and shrinks with accuracy. At a factor of 0.5 and a distance
    // of 40 the scale is 1.0 x 0.25 x 40 = 10, and as the two draws differ by at most 999, the
    // point moves less than 10 units along each axis.
    const float scale = (1.5f - hit_chance_factor(rifleman)) * 0.25f * rifleman.aim_distance;
    EXPECT_FLOAT_EQ(rifleman.aim_point.x,
                    100.0f + static_cast<float>(d[1].value % 1000 - d[0].value % 1000) * 0.001f * scale);
    EXPECT_FLOAT_EQ(rifleman.aim_point.z,
                    60.0f + static_cast<float>(d[3].value % 1000 - d[2].value % 1000) * 0.001f * scale);
    for (const battle::soldier* shooter : {&rifleman, &gunner, &submachineGunner}) {
        EXPECT_EQ(shooter->target.target_soldier, target.identity.soldier_index);
        EXPECT_EQ(shooter->target.engaged, 1);
        EXPECT_EQ(shooter->fire_timer, fire_delay(*shooter));
    }
    EXPECT_EQ(pointShooter.target.target_soldier, battle::kNone);
    EXPECT_EQ(pointShooter.target.target_concealment, -1);
}

// `stock` counts whole units still carried and `loadedRounds` the rounds in the weapon, so a case
// can put all his ammunition in one or the other.
struct BurstCase {
    std::string name;
    std::int32_t stock;
    std::int32_t loadedRounds;
    std::int32_t roundsPerShot;
    std::int32_t burst;
};

// At one round per shot the burst is one less than the rounds left, as the engagement itself
// queues the first shot: 6 rounds give 5, and 1 gives 0. It stops at 6, so 7 rounds and a full
// belt come out alike.
TEST_F(Engagement, MachineGunBurstsByRoundsLeft) {
    const std::vector<BurstCase> cases{
        {"a full belt", 1, 0, 1, 6},
        {"seven rounds", 0, 7, 1, 6},
        {"six rounds", 0, 6, 1, 5},
        {"one round left: the queued shot only", 0, 1, 1, 0},
        {"two rounds a shot cap the burst", 0, 5, 2, 2},
    };
    battle::soldier& target = Man(1, 100.0f, 60.0f);
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes this, even when it is 1, because the row is shared and would otherwise
        // keep the previous case's value.
        weapons_.Set(kMachineGun, {{weapon_col::kRoundsPerShot, c.roundsPerShot}});
        battle::soldier& gunner = Armed(100.0f, 100.0f, kMachineGun, c.stock);
        battle::weapon_instance& belt = *battle::weapon_instance_at(gunner.weapons[0]);
        belt.loaded_kind = 0;
        belt.loaded_rounds = c.loadedRounds;
        // Marked loaded even when the count is 0, so the first case has only its one stock unit to
        // draw on.
        belt.flags |= battle::weapon_instance::kLoaded;
        const std::size_t before = log_.draws.size();
        ASSERT_TRUE(engage_unit(gunner, target.identity.soldier_index, false, false));
        EXPECT_EQ(gunner.burst_length, c.burst);
        // Just the four scatter draws of the aim point: this class takes its burst from the rounds
        // left, not from a draw.
        EXPECT_EQ(log_.draws.size() - before, 4u);
    }
}

// Each case departs from an ordinary target in one field only: a building other than -1, `spotted`
// at 0, or a hedge in the line of sight.
struct PointCase {
    std::string name;
    std::int32_t building;
    std::uint8_t spotted;
    bool seen;
};

TEST_F(Engagement, ATargetHeCannotAimAtIsFiredOnAsAPoint) {
    const std::vector<PointCase> cases{
        {"in a building", 2, 1, true},
        {"not spotted", -1, 0, true},
        {"out of his sight", -1, 1, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& target = Man(1, 130.0f, 60.0f);
        target.building_index = c.building;
        target.spotted = c.spotted;
        // The cells outlast the case, so the open cases lay open ground instead of trusting what
        // is there. It has to be done before the engagement, which looks along this line.
        HedgeBetween(c.seen ? kind::kOpen : kind::kHedge);
        battle::soldier& rifleman = Armed(100.0f, 100.0f, kRifle);
        ASSERT_TRUE(engage_unit(rifleman, target.identity.soldier_index, false, false));
        // The order is still accepted, but no soldier is recorded: he fires at the spot where the
        // target stood.
        EXPECT_EQ(rifleman.target.target_soldier, battle::kNone);
        EXPECT_EQ(rifleman.target.engaged, 1);
        EXPECT_FLOAT_EQ(rifleman.target_point.x, 130.0f);
        EXPECT_FLOAT_EQ(rifleman.target_point.z, 60.0f);
        // The offsets of 30 and 40 units make a distance of exactly 50.
        EXPECT_EQ(rifleman.target.distance, 50);
        // Fire at a point does not mark the man standing there as engaged.
        EXPECT_EQ(target.engaged_by, 0);
    }
}

TEST_F(Engagement, TheTargetIsMarkedUnderFire) {
    battle::soldier& target = Man(1, 100.0f, 40.0f);
    battle::soldier& rifleman = Armed(100.0f, 100.0f, kRifle);
    // The true heading to the target is 0, which is also what a new man faces, so a different
    // start value is needed to show that the heading was written.
    rifleman.target_heading = -1.0f;
    // Arbitrary values that differ from each other, so the copies in the shooter's target record
    // can't be mixed up unnoticed.
    target.concealment = 250;
    target.protection = 70;
    ASSERT_TRUE(engage_unit(rifleman, target.identity.soldier_index, false, false));
    EXPECT_EQ(target.engaged_by, 1);
    EXPECT_EQ(target.engaged_timer.period, 120000u);
    EXPECT_EQ(target.threat_source, rifleman.identity.soldier_index);
    const battle::full_group& group = *battle::group_at(target.identity.group_index);
    EXPECT_EQ(group.under_fire, 1);
    EXPECT_EQ(group.under_fire_timer.period, 180000u);
    EXPECT_EQ(rifleman.target.target_concealment, 250);
    EXPECT_EQ(rifleman.target.target_protection, 70);
    EXPECT_EQ(rifleman.target.penetration, 40);
    // Five stock units of ten rounds each.
    EXPECT_EQ(rifleman.rounds_available, 50);
    // He turned toward the target, straight ahead of him.
    EXPECT_FLOAT_EQ(rifleman.target_heading, 0.0f);

    // Indirect fire marks nobody under fire, but he knows who shoots at him.
    battle::soldier& mortarman = Armed(100.0f, 120.0f, kMortar);
    // At 80 units the target lies beyond the mortar's minimum range of 50, so he is accepted. The
    // 1 in `engaged_by` below is still the rifleman's mark, while the threat source moves on to
    // the mortarman.
    ASSERT_TRUE(engage_unit(mortarman, target.identity.soldier_index, false, false));
    EXPECT_EQ(mortarman.target.indirect, 1);
    EXPECT_EQ(target.engaged_by, 1);
    EXPECT_EQ(target.threat_source, mortarman.identity.soldier_index);
}

TEST_F(Engagement, RefusalsLeaveNoEngagement) {
    battle::soldier& target = Man(1, 100.0f, 60.0f);
    struct Refusal {
        std::string name;
        std::function<void(battle::soldier&)> spoil;
    };
    // Each entry spoils one thing about a rifleman who would otherwise be accepted at 40 units.
    // For the range case he is moved 340 units off, against a reach of 300.
    const std::vector<Refusal> refusals{
        {"still firing", [](battle::soldier& m) { m.pending_actions[0].type = 13; }},
        {"still assaulting", [](battle::soldier& m) { m.pending_actions[2].type = 23; }},
        {"not ready", [](battle::soldier& m) { m.fire_timer = 0; }},
        {"out of action", [](battle::soldier& m) { m.life_state = 3; }},
        {"a crewman without his position's weapon",
         [](battle::soldier& m) {
             m.riding = 1;
             m.weapons[0] = battle::kNone;
         }},
        {"out of range", [](battle::soldier& m) { m.position.z = 400.0f; }},
        {"no target", [&target](battle::soldier&) { target.identity.soldier_index = battle::kMaxSoldiers; }},
    };
    // Kept because the last case overwrites the target's own index, which is how it tells the loop
    // to pass an index beyond the last soldier.
    const battle::SoldierIndex targetIndex = target.identity.soldier_index;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        battle::soldier& rifleman = Armed(100.0f, 100.0f, kRifle);
        r.spoil(rifleman);
        const battle::SoldierIndex aimedAt =
            target.identity.soldier_index == targetIndex ? targetIndex : battle::kMaxSoldiers;
        EXPECT_FALSE(engage_unit(rifleman, aimedAt, false, false));
        EXPECT_EQ(rifleman.target.engaged, 0);
        EXPECT_EQ(rifleman.target.target_soldier, battle::kNone);
        // Put back so that the target is whole again for whatever runs next.
        target.identity.soldier_index = targetIndex;
    }
    // A crewman is never the target: his vehicle is.
    battle::soldier& crewman = Man(1, 100.0f, 70.0f);
    crewman.riding = 1;
    EXPECT_FALSE(engage_unit(Armed(100.0f, 100.0f, kRifle), crewman.identity.soldier_index, false, false));
    // Covers the whole test: a refusal must come before any random draw, or a refused order would
    // shift every later draw of the battle.
    EXPECT_TRUE(log_.draws.empty());
}

TEST_F(Engagement, TheFirstAimPointStaysOnTheGrid) {
    // One corner lies in the first cell and one in the last, so scatter to either side could leave
    // the grid.
    for (const float corner : {1.0f, 249.0f}) {
        SCOPED_TRACE(corner);
        // The scatter is random, so a single shot could stay inside by luck; each round uses fresh
        // soldiers.
        for (int shot = 0; shot < 6; ++shot) {
            battle::soldier& target = Man(1, corner, corner);
            battle::soldier& atSoldier = Armed(125.0f, corner, kRifle);
            battle::soldier& atPoint = Armed(125.0f, corner, kRifle);
            // Heading 0 looks along -z and a quarter turn, 1.5707964, along +x. The men stand in
            // mid-map, so they face -x (three quarters) for the low corner and +x for the high
            // one.
            atSoldier.heading = atPoint.heading = corner < 100.0f ? 4.712389f : 1.5707964f;
            // Green and running: the widest scatter.
            atSoldier.speed_level = atPoint.speed_level = 6;
            ASSERT_TRUE(engage_unit(atSoldier, target.identity.soldier_index, false, false));
            ASSERT_TRUE(engage_point(atPoint, {corner, 0.0f, corner}, false, false));
            for (const battle::soldier* shooter : {&atSoldier, &atPoint}) {
                EXPECT_GE(shooter->aim_point.x, 0.0f);
                // Strictly below 250, since 250 / 2.5 would be cell 100 and the last one is 99.
                EXPECT_LT(shooter->aim_point.x, 250.0f);
                EXPECT_GE(shooter->aim_point.z, 0.0f);
                EXPECT_LT(shooter->aim_point.z, 250.0f);
            }
        }
    }
}

TEST_F(Engagement, CloseAssault) {
    // Within 5 units the blow is queued and the target fights back.
    battle::soldier& target = Man(1, 100.0f, 96.0f);
    // He holds no weapon in any slot. At 4 units he fights all the same, and the engagement uses
    // slot 4, outside the slots 0-2 that `Give` fills.
    battle::soldier& attacker = Man(0, 100.0f, 100.0f);
    ASSERT_TRUE(engage_unit(attacker, target.identity.soldier_index, false, false));
    EXPECT_EQ(attacker.target.slot, 4);
    EXPECT_EQ(attacker.burst_length, 6);
    EXPECT_EQ(attacker.fire_timer, fire_delay(attacker));
    EXPECT_EQ(attacker.pending_actions[0].type, 23);
    // Stays 0 because he is near enough to strike at once; the charger below, 8 units away, gets
    // 1.
    EXPECT_EQ(attacker.close_assault, 0);
    // The blow also engages the victim in return, without an order of his own.
    EXPECT_EQ(target.target.target_soldier, attacker.identity.soldier_index);
    // He turns round to the attacker behind him, then strikes.
    EXPECT_TRUE(std::any_of(target.pending_actions.begin(), target.pending_actions.end(),
                            [](const battle::PendingAction& action) { return action.type == 23; }));

    // From 5 to 10 units he charges: up on his feet first, then to cover found halfway (one general draw).
    battle::soldier& far = Man(1, 50.0f, 92.0f);
    battle::soldier& charger = Man(0, 50.0f, 100.0f);
    charger.animation.posture = 1;
    ASSERT_TRUE(engage_unit(charger, far.identity.soldier_index, false, false));
    EXPECT_EQ(charger.close_assault, 1);
    EXPECT_EQ(charger.animation.posture, 2);
    EXPECT_EQ(charger.animation.pending_posture, 2);
    // Halfway between 92 and 100 is 96. The cover he finds may lie off that by the search size in
    // cells of 2.5 units, with at least 2 cells, or 5 units, allowed.
    EXPECT_LE(std::fabs(charger.destination.z - 96.0f),
              2.5f * static_cast<float>(std::max(charger.cover_search_size, 2)));
    EXPECT_FLOAT_EQ(charger.move_target.z, charger.destination.z);
    EXPECT_TRUE(
        std::any_of(charger.pending_actions.begin(), charger.pending_actions.end(),
                    [](const battle::PendingAction& action) { return action.type == 21 && action.value == 1000; }));
    // The log spans both parts of the test, so this also shows that the blow and the answer to it
    // drew nothing.
    ASSERT_EQ(log_.draws.size(), 1u);
    EXPECT_EQ(log_.draws[0].tally, DrawTally::General);
}

TEST_F(Engagement, AVehicleHandsItsTargetToItsCrew) {
    battle::soldier& target = Man(1, 100.0f, 60.0f);
    battle::soldier& tank = Man(0, 100.0f, 100.0f);
    tank.kind = 2;
    tank.waypoint_count = 2;
    // True although the vehicle takes no target itself, so a caller can't read the result as a
    // sign that this unit is now engaged.
    EXPECT_TRUE(engage_unit(tank, target.identity.soldier_index, false, false));
    EXPECT_EQ(tank.waypoint_count, 0) << "the tank stops";
    EXPECT_EQ(tank.target.engaged, 0);
}

TEST_F(Engagement, ACrewmanBringsHisMountOrHullToBear) {
    battle::soldier& gun = Man(0, 100.0f, 100.0f);
    gun.kind = 1;
    battle::soldier& crewman = Man(0, 101.0f, 100.0f);
    crewman.riding = 1;
    const battle::TeamRecordIndex index = Battle().new_team_record();
    battle::team_record& record = *battle::team_record_at(index);
    // The crewman reaches his vehicle through the team record: his index leads to the record, and
    // the record points at the vehicle.
    record.vehicle_object = &gun;
    crewman.identity.team_record_index = index;
    Give(crewman, 0, kRifle, 0, 5);
    battle::weapon_instance& mount = *battle::weapon_instance_at(crewman.weapons[0]);
    // Due +x of the vehicle, a quarter turn from heading 0, so either heading would visibly change
    // when it is aimed.
    crewman.target_point = {150.0f, 0.0f, 100.0f};

    struct TurnCase {
        std::int32_t mount;
        std::int32_t set;
        std::int32_t vehicleKind;
        bool hullTurns;
        bool turretAimed;
    };
    // With `mount` 0 the whole vehicle has to turn, whatever its kind. With `mount` 1 the hull
    // stays put, and the turret is aimed only when `set` is 1.
    const std::vector<TurnCase> cases{
        {0, 0, 1, true, false},
        {0, 0, 2, true, false},
        {1, 0, 2, false, false},
        {1, 1, 2, false, true},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.mount + 4 * c.set);
        constexpr float kUnturned = -1.0f;
        // Both headings are reset for each case to values the aim can't produce here, as the right
        // answer is a quarter turn; otherwise a turn from an earlier case would count for this
        // one.
        gun.target_heading = kUnturned;
        record.wanted_turret_heading = 0.0f;
        mount.mount = c.mount;
        mount.set = c.set;
        gun.kind = c.vehicleKind;
        turn_vehicle_to_target(crewman);
        EXPECT_EQ(gun.target_heading != kUnturned, c.hullTurns);
        EXPECT_EQ(record.wanted_turret_heading != 0.0f, c.turretAimed);
    }
    // The loop cleared this before the last case, so the value is that case's alone.
    EXPECT_FLOAT_EQ(record.wanted_turret_heading, 1.5707964f);
}

// Two sides of four trade fire for a few steps: each man picks his nearest visible enemy and engages him.
std::vector<std::uint64_t> Skirmish(const std::vector<battle::soldier*>& men) {
    std::vector<std::uint64_t> hashes;
    for (int step = 0; step < 5; ++step) {
        for (battle::soldier* man : men) {
            // Stands in for time passing, as nothing else here runs the timers down. A man who has
            // engaged waits out his fire delay and becomes ready again only when this takes the
            // timer below zero.
            man->fire_timer -= 500;
            if (const battle::soldier* enemy = aim_at_nearest_enemy(*man)) {
                // The result is ignored on purpose: a man who isn't ready is simply refused and
                // tries again in the next step.
                engage_unit(*man, enemy->identity.soldier_index, false, false);
            }
        }
        // One hash for each step, so a mismatch tells in which step two runs parted.
        hashes.push_back(QN_Util::ComputeStateHash());
    }
    return hashes;
}

TEST_F(Engagement, AReplayFromOneSeedHashesAlike) {
    auto run = [this] {
        // Seeded inside the run, so both runs start from the same random state whatever was drawn
        // before.
        QN_Util::SeedCRand(1944);
        std::vector<battle::soldier*> men;
        for (int k = 0; k < 4; ++k) {
            battle::soldier& ours =
                Armed(60.0f + 10.0f * static_cast<float>(k), 150.0f, k % 2 ? kRifle : kSubmachineGun);
            battle::soldier& theirs = Man(1, 65.0f + 10.0f * static_cast<float>(k), 60.0f);
            Give(theirs, 0, kMachineGun, 0, 3);
            // Half a turn, so that they face +z, toward the men at z = 150.
            theirs.heading = 3.14159f;
            men.push_back(&ours);
            men.push_back(&theirs);
        }
        return Skirmish(men);
    };
    const std::vector<std::uint64_t> first = run();
    // Removes the first run's soldiers and makes fresh grids; without it the second run would add
    // its men to the old ones.
    Rebuild();
    const std::vector<std::uint64_t> second = run();
    EXPECT_EQ(first, second);
    // Guards the check above: a hash blind to the fighting would also match between runs.
    EXPECT_NE(first.front(), first.back());
}

TEST_F(Engagement, EveryFieldItFillsIsHashed) {
    battle::soldier& man = Man(0, 10.0f, 10.0f);
    // Each entry sets a field to a value other than that of a fresh soldier or battle. A field
    // missing from the hash would let two replays drift apart unseen, so add an entry when an
    // engagement fills a new one.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"concealment", [&] { man.concealment = 1; }},
        {"protection", [&] { man.protection = 1; }},
        {"building", [&] { man.building_index = 1; }},
        {"nearest enemy", [&] { man.nearest_enemy = 1; }},
        {"its offset", [&] { man.nearest_enemy_offset.z = 1.0f; }},
        {"its values", [&] { man.nearest_enemy_values[1] = 1; }},
        {"close assault", [&] { man.close_assault = 1; }},
        {"rounds available", [&] { man.rounds_available = 1; }},
        {"freeze", [&] { Battle().freeze = 1; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Taken anew for each change, because earlier changes stay in place and only this one may
        // account for the difference.
        const std::uint64_t before = QN_Util::ComputeStateHash();
        change();
        EXPECT_NE(QN_Util::ComputeStateHash(), before);
    }
}

} // namespace
} // namespace combat::test
