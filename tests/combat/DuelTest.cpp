#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/AnimationPlayback.h"
#include "combat/FireResolution.h"
#include "combat/ShotLaunch.h"
#include "combat/Shots.h"
#include "combat/UnitAnimationLoad.h"
#include "combat/WeaponData.h"
#include "gamedata/AnimationTable.h"
#include "tests/combat/ShotsFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace combat::test {
namespace {

constexpr std::int32_t kRifleRow = 2;
constexpr std::int32_t kMortarRow = 3;

// Three riflemen of side 0 fire at a tank of side 1 while that side's mortar lobs a round onto them.
class DuelTest : public ShotsTest {
protected:
    battle::soldier& Armed(battle::Side side, float x, float z, std::int32_t row) {
        battle::soldier& man = Man(side, x, z);
        man.life_state = battle::kFit;
        man.facts.ratings[3] = 500;
        man.facts.ratings[7] = 500;
        Give(man, 0, row, 0, 5);
        battle::weapon_instance_at(man.weapons[0])->loaded_rounds = 10;
        battle::TargetRecord& record = man.target;
        record.slot = 0;
        record.kind = 0;
        record.weapon_class = weapon_class_of(row);
        record.engaged = 1;
        man.burst_length = 1;
        return man;
    }
    void AimAt(battle::soldier& shooter, const engine::Vector3& point) {
        shooter.target_point = point;
        shooter.aim_vector = engine::Vector3Sub(point, shooter.position);
        shooter.aim_distance = engine::Vector3Length(shooter.aim_vector);
    }
};

TEST_F(DuelTest, RifleSquadTankAndMortarDrawInTheContractsOrder) {
    Gun(kRifleRow, {.weaponClass = 4, .range = 300, .penetration = {60, 0, 0, 0}});
    Gun(kMortarRow, {.weaponClass = 9, .fireMode = 1, .range = 300});
    for (int kind = 0; kind < 5; ++kind) {
        weapons_.Set(kMortarRow, {{weapon_col::kBlastRadius + kind, 12}, {weapon_col::kExplosionSize + kind, 3}});
        for (int band = 0; band < weapon_col::kBlastBands; ++band) {
            weapons_.Set(kMortarRow, {{weapon_col::kBlastDamage + 5 * band + kind, 200}});
        }
    }
    battle::team_record& tank = Tank(1, 100.0f, 40.0f);
    SetArmour(tank, 20);
    for (int c = 120; c <= 133; ++c) {
        tank.vehicle[static_cast<std::size_t>(c)] = 10;
    }
    std::vector<battle::soldier*> squad;
    for (const float x : {94.0f, 100.0f, 106.0f}) {
        battle::soldier& rifleman = Armed(0, x, 100.0f, kRifleRow);
        rifleman.location_protection = {20, 10, 0};
        rifleman.target.target_vehicle = tank.index;
        rifleman.target.target_side = 1;
        rifleman.target.penetration = 60;
        AimAt(rifleman, tank.position);
        squad.push_back(&rifleman);
    }
    battle::soldier& mortar = Armed(1, 100.0f, 10.0f, kMortarRow);
    mortar.target.indirect = 1;
    AimAt(mortar, {100.0f, kGround, 100.0f});

    QN_Util::SeedCRand(1944);
    TakeDraws();
    for (battle::soldier* rifleman : squad) {
        fire_at_target(*rifleman);
    }
    fire_at_area(mortar);
    // The mortar's round leaves at his firing animation's fire frame (frame 3 of 15 over a second).
    constexpr std::int32_t kMortarFire = 24000;
    RV_GameSystem::AnimationEntry& firing = RV_GameSystem::AnimationTable[kMortarFire];
    firing = {};
    firing[1] = 3;
    firing[2] = 2;
    firing[4] = 15;
    firing[5] = 1;
    firing[8] = 1001;
    start_playback(mortar, kMortarFire, 1.0f);
    mortar.animation.step_factor = 1.0f;
    std::int32_t steps = 0;
    for (; steps < 20 && mortar.animation.fired == 0; ++steps) {
        ASSERT_TRUE(shot_list.empty());
        play_animation_step(mortar, 0.0f, 0.035f);
    }
    firing = {};
    EXPECT_EQ(steps, 7) << "0.245 s: the frame that passes 3 x 1/14 s, the counter in frame 3";
    ASSERT_EQ(shot_list.size(), 1u);
    for (int step = 0; step < 400 && !shot_list.empty(); ++step) {
        update_shots(35);
    }
    // Worked by hand from the contract (values mod 1000 in the notes). Rifleman 1: hit 386; top 0.405 not above
    // t = -0.25; rear, as his shot travels the way the tank faces (0.107 < |cos 0|); component 583 mod 60 = 43:
    // component 4; armour 371 against 60 / 20 x 0.5: through; losses 416 (row 4: 1), code 658 (row 4: 9); the one
    // crew loss draws its victim and knocks the tank out. Riflemen 2 and 3 find their target out of the fight and
    // draw nothing. The mortar: 110, then four scatter draws. Landing, in soldier order: rifleman 1 location 931
    // (lower, armour 0 and cover 0: no save draw), severity 645; rifleman 2 location 897 (lower), severity 235;
    // rifleman 3 location 496 (middle: armour 10), save 971 against 200 / 10 x 0.5: through, severity 511; then the
    // nine cells of the fire spread (radius 12: n = 1), none flammable, no mines.
    const std::vector<std::string> golden{
        "F 6386",  "F 29405", "F 15107", "G 21583", "F 6371",  "G 10416", "G 29658", "G 10527", "F 29110", "F 6320",
        "F 13236", "F 15423", "F 14733", "G 20931", "G 6645",  "G 2897",  "G 9235",  "G 29496", "F 22971", "G 2511",
        "G 28782", "G 13042", "G 14191", "G 30795", "G 29551", "G 3785",  "G 1178",  "G 16635", "G 4620"};
    EXPECT_EQ(TakeDraws(), golden);
    EXPECT_EQ(tank.knocked_out, 1);
    EXPECT_EQ(tank.destroyed, 0);
    EXPECT_EQ(tank.immobilized, 1);
    EXPECT_EQ(squad[1]->target.engaged, 0);
    EXPECT_EQ(squad[2]->target.engaged, 0);
}

} // namespace
} // namespace combat::test
