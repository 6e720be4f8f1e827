#include "combat/Shots.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponTable.h"
#include "combat/Casualties.h"
#include "combat/CellWord.h"
#include "combat/ChebyshevDistance.h"
#include "combat/WeaponData.h"
#include "tests/combat/ShotsFixture.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace combat::test {
namespace {

using Strings = std::vector<std::string>;

constexpr std::int32_t kRifleRow = 2;
constexpr std::int32_t kShellRow = 3;
constexpr std::int32_t kFlameRow = 5;
constexpr std::int32_t kPlainRow = 6;

TEST(ChebyshevDistanceTest, TruncatesAsEachMeasureSays) {
    const engine::Vector3 a{0.0f, 0.0f, 0.0f};
    const engine::Vector3 b{-3.9f, 40.0f, 2.6f};
    EXPECT_EQ(chebyshev_distance(a, b), 3);
    EXPECT_FLOAT_EQ(chebyshev_distance_f(a, b), 3.9f);
    EXPECT_FLOAT_EQ(chebyshev_distance_f(a, {0.5f, 0.0f, 4.7f}), 4.0f);
    EXPECT_EQ(chebyshev_distance_cells(2, 7, 5, 1), 6);
}

TEST(ChebyshevDistanceTest, BlastBandsAreIntegerThirds) {
    struct Case {
        std::int32_t e, r, band;
    };
    for (const Case c : std::vector<Case>{{0, 10, 2}, {3, 10, 2}, {4, 10, 1}, {6, 10, 1}, {7, 10, 0}, {2, 2, 0}}) {
        EXPECT_EQ(blast_band(c.e, c.r), c.band) << c.e << " of " << c.r;
    }
}

TEST_F(ShotsTest, FlightTimesFollowTheClassSpeedInWholeStepsOf1Over700) {
    Blast(kRifleRow, {.weaponClass = 4});
    Blast(kFlameRow, {.weaponClass = 5});
    Blast(kShellRow, {.weaponClass = 9});
    struct Case {
        std::int32_t row;
        float distance;
        std::int32_t countdown;
    };
    // 70 units are 99 steps, not 100: the factor is the single-precision 1/700.
    for (const Case c : std::vector<Case>{
             {kFlameRow, 70.0f, 3465}, {kRifleRow, 70.0f, 2310}, {kShellRow, 70.0f, 924}, {kShellRow, 0.0f, 0}}) {
        EXPECT_EQ(create_shot(c.row, {10.0f, 5.0f, 10.0f}, {10.0f + c.distance, 5.0f, 10.0f}, 0, true, 4), c.countdown)
            << c.row << " at " << c.distance;
        EXPECT_EQ(shot_list.back().countdown, c.countdown);
    }
}

TEST_F(ShotsTest, TheShotsInFlightAreBattleState) {
    Blast(kShellRow, {.weaponClass = 9});
    const auto digest = [this] {
        QN_Util::StateHasher hasher;
        grids_.AddToStateHash(hasher);
        return hasher.Value();
    };
    const std::uint64_t empty = digest();
    create_shot(kShellRow, {0.0f, 5.0f, 0.0f}, {70.0f, 5.0f, 0.0f}, 1, false, battle::kNone);
    const std::uint64_t flying = digest();
    EXPECT_NE(flying, empty);
    update_shots(35);
    EXPECT_NE(digest(), flying);
}

TEST_F(ShotsTest, AGrenadeIsTimedByItsOwnArcAndOnlyDrawnByTheEffects) {
    battle::soldier& thrower = Man(1, 10.0f, 10.0f);
    // Thrown from the hand 1.5 up, rising 8 and falling back: 2.5555 s whatever the effects can show.
    EXPECT_EQ(create_shot(battle::kGrenadeRow, thrower.position, {30.0f, kGround, 10.0f}, 0, false,
                          thrower.identity.soldier_index),
              2555);
    // A target higher than the arc's top is reached at its own height.
    EXPECT_EQ(create_shot(battle::kGrenadeRow, thrower.position, {30.0f, 20.0f, 10.0f}, 0, false,
                          thrower.identity.soldier_index),
              3319);
    EXPECT_EQ(effects_.calls, (Strings{"grenade of side 1 to 30,10", "grenade of side 1 to 30,10"}));
}

TEST_F(ShotsTest, NoShotStartsFromAMissingWeaponRow) {
    EXPECT_EQ(create_shot(-1, {0.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}, 0, false, battle::kNone), 0);
    EXPECT_EQ(create_shot(500, {0.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}, 0, false, battle::kNone), 0);
    // The mine's shot of a table without id 1018.
    weapons_.Set(8, {{weapon_col::kId, 0}});
    grids_.StartMineShot({20.0f, kGround, 20.0f});
    EXPECT_TRUE(shot_list.empty());
    weapons_.Set(8, {{weapon_col::kId, battle::kMineShotId}});
    grids_.StartMineShot({20.0f, kGround, 20.0f});
    ASSERT_EQ(shot_list.size(), 1u);
    EXPECT_EQ(shot_list.front().weapon_row, 8);
}

TEST_F(ShotsTest, ShotsFlyWhileTheirCountdownHoldsAndLandInCreationOrder) {
    Blast(kShellRow, {.weaponClass = 9, .impactSound = 3, .explosionSize = 4});
    Blast(kPlainRow, {.weaponClass = 9, .impactSound = 1, .explosionSize = 2});
    // 10 steps of 700 / 75 ms.
    create_shot(kShellRow, {0.0f, 5.0f, 0.0f}, {7.5f, 5.0f, 0.0f}, 1, false, battle::kNone);
    create_shot(kPlainRow, {40.0f, 5.0f, 40.0f}, {40.0f, 5.0f, 40.0f}, 0, false, battle::kNone);
    create_shot(kShellRow, {0.0f, 5.0f, 0.0f}, {70.0f, 5.0f, 0.0f}, 3, false, battle::kNone);
    ASSERT_EQ(shot_list.front().countdown, 93);

    // A countdown of 0 still flies; the zero-distance shot lands once a step makes it negative.
    update_shots(0);
    EXPECT_TRUE(effects_.calls.empty());
    update_shots(35);
    EXPECT_EQ(effects_.calls, (Strings{"sound 1 at 40,40", "explosion 6 size 2 type 0 at 40,40"}));
    effects_.calls.clear();
    update_shots(1000);
    // The shell of kind 1 lands first, then the smoke round (kind 3) with its cloud.
    EXPECT_EQ(effects_.calls, (Strings{"sound 3 at 8,0", "explosion 3 size 4 type 1 at 8,0", "sound 3 at 70,0",
                                       "explosion 3 size 4 type 3 at 70,0", "smoke 16 type 1 at 70,0"}));
    EXPECT_TRUE(shot_list.empty());
}

TEST_F(ShotsTest, ABlastHitsInsideItsRadiusAndMakesThoseWithinTwiceItTakeCover) {
    Blast(kShellRow, {.weaponClass = 9, .radius = 10, .damage = 500});
    const engine::Vector3 point{100.0f, kGround, 100.0f};
    battle::soldier& near = Man(0, 109.0f, 100.0f);
    battle::soldier& atRadius = Man(1, 100.0f, 110.0f);
    battle::soldier& outside = Man(0, 120.5f, 100.0f);
    battle::soldier& crew = Man(0, 100.0f, 100.0f);
    crew.riding = 1;
    battle::soldier& dead = Man(0, 100.0f, 101.0f);
    dead.life_state = 4;
    for (battle::soldier* each : {&near, &atRadius, &outside}) {
        each->life_state = battle::kFit;
    }

    QN_Util::SeedCRand(39);
    apply_impact(point, battle::kNone, kShellRow, 0);

    // Both groups come under fire; the near man, hit from seed 39, is put out of the fight (his group takes losses)
    // before the next is looked at.
    EXPECT_EQ(TakeMessages(), MessagesOf([&](battle::BattleMessageQueue& queue) {
                  queue.PostGroupEvent(battle::battle_message::kGroupUnderFire, near.identity.group_index);
                  queue.PostSoldierEvent(near.life_state == 3 ? battle::battle_message::kIncapacitated
                                                              : battle::battle_message::kDead,
                                         near.identity.soldier_index);
                  queue.PostGroupEvent(battle::battle_message::kGroupTakingLosses, near.identity.group_index);
                  queue.PostGroupEvent(battle::battle_message::kGroupUnderFire, atRadius.identity.group_index);
              }));
    EXPECT_GE(near.life_state, 3);
    // Only the soldier inside the radius takes the location draw (and, uncovered, no save draw).
    const Strings draws = TakeDraws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].front(), 'G');
    EXPECT_EQ(atRadius.hits_taken, 0);
    EXPECT_EQ(battle::group_at(near.identity.group_index)->under_fire, 2);
    EXPECT_EQ(battle::group_at(atRadius.identity.group_index)->under_fire, 0);
}

TEST_F(ShotsTest, ABlastWithoutRadiusStillTriesFireAndMinesInItsOwnCell) {
    Blast(kPlainRow, {.weaponClass = 9});
    Blast(kFlameRow, {.weaponClass = 9, .id = 1002});
    weapons_.Set(8, {{weapon_col::kId, battle::kMineShotId}});
    std::vector<std::string> map = OpenMap(100);
    map[40][40] = 'M';
    map[60][60] = 'h';
    UseMap(map);
    // Ordinary ground, no radius: no fire chance and no mine, so no draw at all.
    TakeDraws();
    apply_impact({51.0f, kGround, 51.0f}, battle::kNone, kPlainRow, 0);
    EXPECT_TRUE(TakeDraws().empty());
    // The incendiary weapon draws for its own cell; the mined cell takes the mine's draw.
    apply_impact({151.0f, kGround, 151.0f}, battle::kNone, kFlameRow, 0);
    EXPECT_EQ(TakeDraws().size(), 1u);
    apply_impact({101.0f, kGround, 101.0f}, battle::kNone, kPlainRow, 0);
    const Strings mine = TakeDraws();
    ASSERT_EQ(mine.size(), 1u);
    const bool blown = std::stoi(mine[0].substr(2)) % 1000 < 750;
    EXPECT_EQ(cell_word::Element(grids_.cells.word(grids_.cells.index_of(40, 40))) == kind::kCrater, blown);
    EXPECT_EQ(shot_list.size(), blown ? 1u : 0u);
}

TEST_F(ShotsTest, SupportFireHitsFromAboveAndBlastsOnlyWithARadius) {
    Blast(kPlainRow, {.weaponClass = 9});
    Blast(kShellRow, {.weaponClass = 9, .radius = 6, .damage = 100});
    battle::team_record& tank = Tank(0, 50.0f, 50.0f);
    const engine::Vector3 point{50.0f, kGround, 50.0f};

    // The top test always passes but is still drawn (fire), then the component (general).
    apply_support_impact(kPlainRow, 1, point, tank.vehicle_object);
    const Strings draws = TakeDraws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].front(), 'F');
    EXPECT_EQ(draws[1].front(), 'G');
    EXPECT_TRUE(shot_list.empty());

    // A crew member is inside his vehicle: nothing happens, not even the blast.
    battle::soldier* crew = tank.vehicle_object->next_in_group;
    apply_support_impact(kShellRow, 1, point, crew);
    EXPECT_TRUE(TakeDraws().empty());
    EXPECT_TRUE(shot_list.empty());

    apply_support_impact(kShellRow, 1, point, nullptr);
    ASSERT_EQ(shot_list.size(), 1u);
    EXPECT_FLOAT_EQ(shot_list.front().from.y, kGround + 1.0f);
    EXPECT_EQ(shot_list.front().shooter, battle::kNone);
}

TEST_F(ShotsTest, FireKillsSoldiersDestroysGunsAndReachesLightVehiclesFurther) {
    const engine::Vector3 centre{100.0f, kGround, 100.0f};
    battle::soldier& inside = Man(0, 104.0f, 100.0f);
    battle::soldier& edge = Man(0, 105.0f, 100.0f);
    inside.life_state = battle::kFit;
    edge.life_state = battle::kFit;
    struct Case {
        std::int32_t kind;
        float offset;
        bool destroyed;
    };
    // Radius 4.6: soldiers and class 2 within 5 (strictly), class 1 within 7, class 3 never.
    for (const Case c :
         std::vector<Case>{{2, 4.0f, true}, {2, 5.0f, false}, {1, 6.9f, true}, {1, 7.0f, false}, {3, 0.0f, false}}) {
        battle::team_record& record = Tank(1, 100.0f + c.offset, 100.0f);
        record.vehicle_object->kind = c.kind;
        apply_area_effect(centre, 4.6f);
        EXPECT_EQ(record.destroyed != 0, c.destroyed) << c.kind << " at " << c.offset;
    }
    EXPECT_EQ(inside.life_state, 4);
    EXPECT_EQ(edge.life_state, battle::kFit);
}

// A man lying incapacitated is killed once by whatever finds him, and once dead nothing takes him again: a blast,
// credited to its shooter, support fire from above and a fire, neither credited to anyone.
TEST_F(ShotsTest, AManDownIsKilledOnceByEveryKindOfHit) {
    const engine::Vector3 point{100.0f, kGround, 100.0f};
    struct Case {
        const char* name;
        std::function<void(battle::soldier& man, const battle::soldier& shooter)> hit;
        std::int32_t credit;
    };
    const Case cases[] = {
        {"a blast",
         [&](battle::soldier&, const battle::soldier& shooter) {
             apply_impact(point, shooter.identity.soldier_index, kShellRow, 0);
         },
         1},
        {"support fire",
         [&](battle::soldier& man, const battle::soldier&) { apply_support_impact(kPlainRow, 1, point, &man); }, 0},
        {"a fire", [&](battle::soldier&, const battle::soldier&) { apply_area_effect(point, 4.6f); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        Blast(kShellRow, {.weaponClass = 9, .radius = 10, .damage = 500});
        Blast(kPlainRow, {.weaponClass = 9});
        battle::soldier& man = Man(0, point.x, point.z);
        man.set_name("Sanders");
        battle::soldier& shooter = Man(1, 200.0f, 200.0f);
        take_incapacitating_hit(man);
        // His fall is over: he lies where he fell.
        man.status = battle::kDead;
        const auto deaths = [this] {
            const Strings shown = TakeMessages();
            return std::count(shown.begin(), shown.end(), "Sanders is dead.");
        };
        ASSERT_EQ(deaths(), 0);

        c.hit(man, shooter);
        EXPECT_EQ(man.life_state, battle::kDead);
        EXPECT_EQ(deaths(), 1);
        c.hit(man, shooter);
        EXPECT_EQ(man.life_state, battle::kDead);
        EXPECT_EQ(deaths(), 0);
        EXPECT_EQ(shooter.facts.action_counts[3], c.credit);
    }
}

} // namespace
} // namespace combat::test
