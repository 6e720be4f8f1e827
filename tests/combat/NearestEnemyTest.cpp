/*
 * Checks how a shooter weighs and picks enemies, when a vehicle's crew shows itself, and how the
 * team flag is read. The weight and exposure tests run through tables of cases, adding fresh units
 * to the same battle for each case and handing them straight to the function under test. The
 * picking test instead fills one battlefield with candidates that must be passed over and lets the
 * search choose among them.
 */
#include "combat/NearestEnemy.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "tests/combat/EngageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace combat::test {
namespace {

class NearestEnemy : public EngageTest {
protected:
    // Arms the soldier's slot 0 with a weapon whose class is `weaponClass`.
    void Arm(battle::soldier& man, std::int32_t weaponClass) {
        // Each call uses weapon number 2, so soldiers armed this way in one test cannot be counted
        // on to hold different classes at once.
        Gun(2, {.weaponClass = weaponClass});
        Give(man, 0, 2, 0, 1);
        man.forced_slot = 0;
    }
    // Links a new record to the vehicle by index and returns it, so that a test can preset the
    // crew's state and read it back.
    battle::team_record& GiveRecord(battle::soldier& vehicle) {
        const battle::TeamRecordIndex index = Battle().new_team_record();
        vehicle.own_record = index;
        return *battle::team_record_at(index);
    }
};

struct WeightCase {
    std::string name;
    std::int32_t shooterKind;
    std::int32_t candidateKind;
    // For a candidate on foot: -1 unarmed, 3 the thrown slot, else the class of his slot-0 weapon.
    std::int32_t weapon;
    // Expected result for a distance of 60; a lower weight makes a better target.
    float weight;
};

// The weight is the distance times factors for both sides. For a man, 60 becomes 600 against an
// unarmed man (times 10), 20 against a machine gunner (a third) and 15 against a vehicle (a
// quarter).
TEST_F(NearestEnemy, TargetWeightByWhatBothAre) {
    const std::vector<WeightCase> cases{
        {"man at an unarmed man", 0, 0, -1, 600.0f},
        {"man at a machine gunner", 0, 0, 7, 20.0f},
        {"man at a class-13 weapon", 0, 0, 13, 30.0f},
        {"man at a rifleman", 0, 0, 4, 60.0f},
        {"man at a grenadier", 0, 0, 3, 60.0f},
        {"man at a vehicle", 0, 2, 0, 15.0f},
        {"man at a gun", 0, 1, 0, 7.5f},
        {"man at a kind-3 unit", 0, 3, 0, 7.5f},
        {"vehicle at a machine gunner: no weapon factor", 2, 0, 7, 60.0f},
        {"vehicle at a vehicle", 2, 2, 0, 6.0f},
        {"vehicle at a gun", 2, 1, 0, 3.0f},
        {"gun at a machine gunner", 1, 0, 7, 20.0f},
        {"gun at a vehicle", 1, 2, 0, 6.0f},
        {"gun at a kind-3 unit", 3, 3, 0, 3.0f},
    };
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& shooter = Man(0, 10.0f, 10.0f);
        battle::soldier& candidate = Man(1, 20.0f, 10.0f);
        shooter.kind = c.shooterKind;
        candidate.kind = c.candidateKind;
        // With the slots emptied, a candidate is unarmed unless the case arms him below; -1 and 0
        // leave him so.
        candidate.weapons.fill(battle::kNone);
        // Here 3 stands for the slot, not a weapon class, so this case must be caught before Arm.
        if (c.weapon == 3) {
            candidate.forced_slot = 3;
        } else if (c.weapon > 0) {
            Arm(candidate, c.weapon);
        }
        // The two stand 10 apart, yet 60 is passed: the weight goes by the distance given, not by
        // the positions.
        EXPECT_FLOAT_EQ(target_weight(shooter, 60.0f, candidate), c.weight);
    }
}

// The friend, the unspotted enemy, the rider and the dead man are all closer than the tied pair
// and must be skipped. So must the enemy at z 160, who is 35 away but on the other side of the
// shooter.
TEST_F(NearestEnemy, TheLightestVisibleEnemyAndTheFirstOfATie) {
    battle::soldier& shooter = Man(0, 125.0f, 125.0f);
    Man(0, 125.0f, 110.0f);
    battle::soldier& unspotted = Man(1, 125.0f, 100.0f);
    unspotted.spotted = 0;
    battle::soldier& crewman = Man(1, 124.0f, 100.0f);
    crewman.riding = 1;
    battle::soldier& dead = Man(1, 126.0f, 100.0f);
    dead.life_state = 4;
    Man(1, 125.0f, 160.0f);
    battle::soldier& first = Man(1, 145.0f, 125.0f - 40.0f);
    Man(1, 105.0f, 125.0f - 40.0f);
    // Both tied enemies are 20 off in x and 40 in z, about 44.7 units away; the one added first
    // must win.
    const float tied = engine::Vector3Length(engine::Vector3Sub(first.position, shooter.position));
    EXPECT_EQ(nearest_visible_enemy(false, shooter), first.identity.soldier_index);

    ASSERT_EQ(aim_at_nearest_enemy(shooter), &first);
    EXPECT_EQ(shooter.nearest_enemy, first.identity.soldier_index);
    EXPECT_FLOAT_EQ(engine::Vector3Length(shooter.nearest_enemy_offset), tied);
    // The offset runs from the enemy to the shooter: 125 - 145 = -20.
    EXPECT_FLOAT_EQ(shooter.nearest_enemy_offset.x, -20.0f);

    // Nobody in sight: nothing changes.
    Battle().freeze = 1;
    // The stored enemy outlives a failed search, so only the returned null tells that nobody was
    // found.
    EXPECT_EQ(aim_at_nearest_enemy(shooter), nullptr);
    EXPECT_EQ(shooter.nearest_enemy, first.identity.soldier_index);
}

struct ExposureCase {
    std::string name;
    float distance;
    std::int32_t enemyKind;
    std::uint8_t exposedBefore;
    std::int32_t timer;
    std::uint8_t exposedAfter;
    std::int32_t timerAfter;
};

// Against a kind-0 enemy the crew shows itself from 50 units on, against kind 2 from 100. Showing
// itself starts a wait of 3000 and closing up one of 10000; while a wait runs, nothing changes,
// and without a change no wait starts.
TEST_F(NearestEnemy, AGunCrewShowsItselfOrClosesUp) {
    const std::vector<ExposureCase> cases{
        {"far enough: exposed", 50.0f, 0, 0, 0, 1, 3000},         {"too near: closed up", 49.0f, 0, 1, 0, 0, 10000},
        {"an enemy gun must be 100 off", 99.0f, 2, 0, 0, 0, 0},   {"an enemy gun at 100", 100.0f, 2, 0, 0, 1, 3000},
        {"the wait holds the change", 200.0f, 0, 0, 500, 0, 500}, {"no change, no wait", 60.0f, 0, 1, 0, 1, 0},
    };
    for (const ExposureCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& gun = Man(0, 10.0f, 10.0f);
        gun.kind = 2;
        battle::team_record& record = GiveRecord(gun);
        record.crew_exposed = c.exposedBefore;
        record.exposure_timer = c.timer;
        // The enemy's kind is read from the values stored on the unit, so the test sets it by hand
        // instead of running the search.
        gun.nearest_enemy_values[0] = c.enemyKind;
        update_crew_exposure(gun, {c.distance, 0.0f, 0.0f});
        EXPECT_EQ(record.crew_exposed, c.exposedAfter);
        EXPECT_EQ(record.exposure_timer, c.timerAfter);
    }
    // Only kind-2 vehicles change.
    battle::soldier& towed = Man(0, 10.0f, 10.0f);
    towed.kind = 1;
    battle::team_record& record = GiveRecord(towed);
    // A kind-2 crew would show itself to a kind-0 enemy at 80 units.
    update_crew_exposure(towed, {80.0f, 0.0f, 0.0f});
    EXPECT_EQ(record.crew_exposed, 0);
}

TEST_F(NearestEnemy, TeamFlag) {
    battle::soldier& man = Man(0, 10.0f, 10.0f);
    battle::team_at(man.identity.team_index)->armed = 1;
    EXPECT_EQ(team_flag(man), 1);
    // This index names no team, and the answer must be 0 rather than a read from the team table.
    man.identity.team_index = battle::kMaxTeams;
    EXPECT_EQ(team_flag(man), 0);
}

} // namespace
} // namespace combat::test
