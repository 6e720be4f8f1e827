/*
 * Fires rifles, main guns and a flamer through fire_weapon, fire_at_target and launch_round, and
 * checks what is left behind: recorded effects, changed squares, logged draws or a round in
 * shot_list. The fixture builds the links between crewman, gun, vehicle and team record that
 * main-gun fire depends on. Weapon columns are set before the shot, and where the log is cleared,
 * this comes after the men are aimed, so that only the firing is compared. With a blast radius a
 * round goes into flight; the main gun without one settles its hit at the firing.
 */
#include "combat/ShotLaunch.h"

#include "battle/records/BattleTables.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/FireResolution.h"
#include "combat/Shots.h"
#include "combat/WeaponData.h"
#include "tests/combat/FireFixture.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace combat::test {
namespace {

constexpr std::int32_t kMainGun = 5;
constexpr std::int32_t kTank = 2;
constexpr std::int32_t kTowedGun = 1;

class ShotLaunch : public FireTest {
protected:
    ShotLaunch() {
        Gun(kMainGun, {.weaponClass = 6, .range = 800, .penetration = {90, 0, 0, 0}});
        // Sound 450 lies above the 400 from which a report carries far, and flash type 10 is not
        // above 20, so the gun fires in the fire step. Tests override single columns later; Set
        // leaves the others as they are.
        weapons_.Set(kMainGun, {{weapon_col::kFireSound, 450}, {weapon_col::kMuzzleFlash, 10}});
    }

    // A vehicle of the kind at (100, 100) whose main gun (mount 0 of set 0) a crewman mans; the mount has a model
    // frame. Gives the crewman.
    battle::soldier& Crewman(std::int32_t vehicleKind) {
        const battle::TeamRecordIndex index = Battle().new_team_record();
        battle::team_record& record = *battle::team_record_at(index);
        record.index = index;
        record.vehicle[battle::team_record::kMainSetColumn] = 0;
        record.mount_frames[0][0] = 1;
        battle::soldier& vehicle = Man(0, 100.0f, 100.0f);
        vehicle.kind = vehicleKind;
        // Vehicle, crewman and gun all carry the same record index, and the record points back to
        // the vehicle. The gun's set 0 matches the main set chosen above, and its mount 0 the one
        // given a frame.
        vehicle.own_record = index;
        record.vehicle_object = &vehicle;
        battle::soldier& crewman = Marksman(100.0f, 100.0f);
        crewman.riding = 1;
        crewman.identity.team_record_index = index;
        battle::weapon_instance& gun = *battle::weapon_instance_at(crewman.weapons[0]);
        gun.weapon_row = kMainGun;
        gun.team_record = index;
        gun.set = 0;
        gun.mount = 0;
        return crewman;
    }

    // Covers the squares alone, so a change elsewhere in the grids does not show in it.
    std::uint64_t SquaresHash() const {
        QN_Util::StateHasher hasher;
        grids_.squares.AddToStateHash(hasher);
        return hasher.Value();
    }
};

TEST_F(ShotLaunch, AShotWithoutABlastRaisesTheSquaresDangerButACrewmanWithoutAWeaponDoesNothing) {
    battle::soldier& target = Target(100.0f, 40.0f);
    battle::soldier& rifleman = Marksman(120.0f, 100.0f);
    Aim(rifleman, target);
    rifleman.aim_point = target.position;
    // Taken after the aiming, so that a difference can only come from the shot.
    const std::uint64_t before = SquaresHash();
    fire_weapon(rifleman);
    EXPECT_NE(SquaresHash(), before);

    battle::soldier& crewman = Crewman(kTank);
    Aim(crewman, target);
    crewman.aim_point = {100.0f, kGround, 200.0f};
    // The entry is an index into the weapon instances; kNone leaves him aimed and aboard but with
    // no gun to look up.
    crewman.weapons[0] = battle::kNone;
    const std::uint64_t quiet = SquaresHash();
    fire_weapon(crewman);
    EXPECT_EQ(SquaresHash(), quiet);
    EXPECT_TRUE(effects_.calls.empty());
}

TEST_F(ShotLaunch, TheReportCarriesFarAbove400AndSlotThreeIsSilent) {
    battle::soldier& crewman = Crewman(kTank);
    play_fire_sound(crewman, false);
    crewman.forced_slot = 3;
    play_fire_sound(crewman, false);
    // Both calls write to one log, so the single entry shows that the second, with slot 3 forced,
    // added nothing.
    EXPECT_EQ(effects_.calls, (std::vector<std::string>{"sound 450 far"}));
}

// One row of the fire-step table. Empty effects mean that the gun stayed silent, and the loop then
// also expects the crewman to keep his target.
struct GunCase {
    std::string name;
    std::int32_t vehicleKind;
    std::int32_t flashType;
    std::int32_t modelFrame;
    std::vector<std::string> effects;
};

TEST_F(ShotLaunch, ATankCrewFiresItsGunInTheFireStepUnlessItsAnimationDoes) {
    const std::vector<GunCase> cases{
        {"tank gun", kTank, 10, 1, {"main flash 10", "sound 450 far"}},
        {"flash type above 20: the crew's animation fires it", kTank, 21, 1, {}},
        {"no model frame on the mount", kTank, 10, 0, {}},
        {"a towed gun's crew never fires in the fire step", kTowedGun, 10, 1, {}},
    };
    for (const GunCase& c : cases) {
        SCOPED_TRACE(c.name);
        weapons_.Set(kMainGun, {{weapon_col::kMuzzleFlash, c.flashType}});
        // A new target and crew for each case, so that a target released in one does not affect
        // the next.
        battle::soldier& target = Target(100.0f, 40.0f);
        battle::soldier& crewman = Crewman(c.vehicleKind);
        // Replaces the frame of 1 that Crewman sets; 0 stands for a mount without a model frame.
        battle::team_record_at(crewman.identity.team_record_index)->mount_frames[0][0] = c.modelFrame;
        Aim(crewman, target);
        effects_.calls.clear();
        fire_weapon(crewman);
        EXPECT_EQ(effects_.calls, c.effects);
        // A one-shot burst that fired is over: the target released.
        EXPECT_EQ(crewman.target.engaged, c.effects.empty() ? 1 : 0);
    }
}

TEST_F(ShotLaunch, AMainGunHitWithoutABlastLandsWhenFiredInTheSameDrawOrder) {
    battle::soldier& target = Target(100.0f, 40.0f);
    battle::soldier& crewman = Crewman(kTank);
    Aim(crewman, target);
    SeedForNextDraw(0);
    ASSERT_TRUE(fire_at_target(crewman));
    // The hit (fire), then at the firing the target's location and severity (general).
    EXPECT_EQ(Tallies(), (std::vector<DrawTally>{DrawTally::Fire, DrawTally::General, DrawTally::General}));
    // Nothing is left waiting, because the two general draws above were already spent at the
    // firing.
    EXPECT_EQ(crewman.main_gun_hit_pending, 0);

    // With a blast the round flies: the hit waits for its landing. The first hit felled its target.
    weapons_.Set(kMainGun, {{weapon_col::kBlastRadius, 5}});
    battle::soldier& second = Crewman(kTank);
    Aim(second, Target(100.0f, 40.0f));
    // Drops the first shot's three draws, so that the tallies below belong to the second alone.
    log_.draws.clear();
    SeedForNextDraw(0);
    ASSERT_TRUE(fire_at_target(second));
    EXPECT_EQ(Tallies(), (std::vector<DrawTally>{DrawTally::Fire}));
    EXPECT_EQ(second.main_gun_hit_pending, 1);
}

TEST_F(ShotLaunch, AFlameRoundAt70UnitsFlies3465Ms) {
    // 70 x (1/700) x 1000 gives 99 with the products in double, and class 5 covers 20 units a second: 35 x 99.
    constexpr std::int32_t kFlamer = 6;
    Gun(kFlamer, {.weaponClass = 5, .range = 100});
    // The blast radius makes this a round in flight, whose countdown can be read from shot_list.
    weapons_.Set(kFlamer, {{weapon_col::kBlastRadius, 3}});
    battle::soldier& target = Target(100.0f, 30.0f);
    battle::soldier& flamer = Marksman(100.0f, 100.0f);
    battle::weapon_instance_at(flamer.weapons[0])->weapon_row = kFlamer;
    Aim(flamer, target);
    // Same x as the flamer, and z 30 against his 100: this makes the 70 units.
    flamer.aim_point = {100.0f, kGround + 1.0f, 30.0f};
    launch_round(flamer);
    ASSERT_EQ(shot_list.size(), 1u);
    EXPECT_EQ(shot_list.back().countdown, 3465);
    EXPECT_EQ(shot_list.back().shooter, flamer.identity.soldier_index);
    EXPECT_EQ(effects_.calls, (std::vector<std::string>{"tracer"}));
}

} // namespace
} // namespace combat::test
