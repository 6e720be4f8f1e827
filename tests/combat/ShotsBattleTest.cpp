/*
 * Plays the same mortar barrage twice and requires equal state digests after each of its 120
 * steps, which guards that a battle replays exactly from its seed. Play rebuilds the battle,
 * empties the shot list and seeds the generator before it places anyone, so that the second run
 * starts as the first did. Each step then may add a round, advances those in flight and hashes the
 * outcome.
 */
#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "combat/Shots.h"
#include "tests/combat/ShotsFixture.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace combat::test {
namespace {

constexpr std::int32_t kMortarRow = 3;
constexpr std::int32_t kSteps = 120;
constexpr std::int32_t kStepMs = 35;

struct Played {
    std::vector<std::uint64_t> digests;
    // Steps that ended with a man of the squad wounded.
    std::int32_t wounded = 0;
    std::int32_t dead = 0;
    bool wrecked = false;
};

// A rifle squad and a tank under a mortar barrage: a round every ten steps walks from the squad onto the tank.
class ShotsBattleTest : public ShotsTest {
protected:
    Played Play() {
        Rebuild();
        free_shots();
        QN_Util::SeedCRand(1946);
        Blast(kMortarRow, {.weaponClass = 9, .radius = 12, .damage = 300, .impactSound = 2, .explosionSize = 3});
        std::vector<battle::soldier*> squad;
        for (int k = 0; k < 6; ++k) {
            battle::soldier& man = Man(0, 100.0f + 3.0f * static_cast<float>(k), 100.0f);
            man.life_state = battle::kFit;
            man.location_protection = {40, 20, 10};
            squad.push_back(&man);
        }
        battle::team_record& tank = Tank(1, 130.0f, 100.0f);
        SetArmour(tank, 10);
        // SetArmour fills columns 104 to 119; these eleven hit weights follow directly after them.
        for (int c = 120; c <= 130; ++c) {
            tank.vehicle[static_cast<std::size_t>(c)] = 10;
        }
        SetGroupClass(*battle::group_at(tank.group_index), 14);

        // Seeded again once the men stand, so that their set-up's draws leave the barrage's as they were.
        QN_Util::SeedCRand(1946);
        Played played;
        for (int step = 0; step < kSteps; ++step) {
            if (step % 10 == 0) {
                // Twelve rounds start, at steps 0 to 110, with x going from 100 to 133; the squad
                // stands at 100 to 115 and the tank at 130.
                const float x = 100.0f + 3.0f * static_cast<float>(step / 10);
                create_shot(kMortarRow, {x, 40.0f, 40.0f}, {x, kGround, 100.0f}, 1, true, battle::kNone);
            }
            // Runs after the creation, so a new round loses its first 35 ms in the step that
            // starts it.
            update_shots(kStepMs);
            QN_Util::StateHasher hasher;
            // The grids' hash includes the shots in flight, so a differing countdown shows before
            // the round lands.
            grids_.AddToStateHash(hasher);
            for (const battle::soldier* man : squad) {
                man->AddToStateHash(hasher);
            }
            tank.AddToStateHash(hasher);
            played.digests.push_back(hasher.Value());
            for (const battle::soldier* man : squad) {
                // Adds one per man and step: two men wounded for 30 steps give 60. Counting along
                // the way also catches those who die later.
                played.wounded += man->life_state == 2 ? 1 : 0;
            }
        }
        for (const battle::soldier* man : squad) {
            played.dead += man->life_state == 4 ? 1 : 0;
        }
        played.wrecked = tank.destroyed != 0;
        return played;
    }
};

TEST_F(ShotsBattleTest, AMortarBarrageWoundsKillsAndWrecksAndTwoRunsHashAlike) {
    const Played first = Play();
    // Without these checks two barrages that hit nothing would hash alike and pass.
    EXPECT_GT(first.dead, 0);
    EXPECT_GT(first.wounded, 0);
    EXPECT_TRUE(first.wrecked);
    const Played second = Play();
    ASSERT_EQ(second.digests.size(), first.digests.size());
    for (std::size_t step = 0; step < first.digests.size(); ++step) {
        // Stops at the first step that differs, which is where the runs part.
        ASSERT_EQ(second.digests[step], first.digests[step]) << "step " << step;
    }
    EXPECT_EQ(second.dead, first.dead);
    EXPECT_EQ(second.wounded, first.wounded);
}

} // namespace
} // namespace combat::test
