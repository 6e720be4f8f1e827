#include "combat/SoldierStep.h"
#include "tests/combat/MovementFixture.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace combat::test {
namespace {

constexpr std::int32_t kStepMs = 100;
constexpr int kSteps = 400;

// What a run of the battle below shows: every step's digest, and what the units did on the way.
struct Played {
    std::vector<std::uint64_t> digests;
    float slowestFollower = 1.0f;
    float vehicleHeadingTurned = 0.0f;
    engine::Vector3 leaderEnd, followerEnd, vehicleEnd;
    // Where the leader's second leg ends: the cell his cover search picked around its waypoint.
    engine::Vector3 leaderSecondLegEnd;
    bool leaderSecondLeg = false;
};

class MovementBattleTest : public MovementTest {
protected:
    // A crouching leader on the line a walking man's route was laid along, and a half-track driving round a wall:
    // each follows its route, the walker slows behind the leader, the half-track turns onto its route.
    Played Play() {
        auto map = OpenMap(24);
        for (std::int32_t z = 8; z <= 16; ++z) {
            map[12][static_cast<std::size_t>(z)] = '#';
        }
        UseMap(map);
        QN_Util::SeedCRand(1944);
        QN_Util::SeedEngineRand(1944);

        battle::soldier& follower = Add(0, 0, 2, 3);
        movement.move_towards(follower, follower.position, Centre(16, 3));
        battle::soldier& leader = Add(0, 0, 5, 3);
        leader.animation.posture = 1;
        leader.waypoints[0].point = Centre(12, 6);
        leader.waypoint_count = 1;
        leader.next_waypoint = 0;
        movement.move_towards(leader, leader.position, Centre(9, 3));
        battle::soldier& vehicle = Add(2, 1, 6, 12);
        movement.move_towards(vehicle, vehicle.position, Centre(18, 14));
        for (battle::soldier* unit : {&leader, &follower, &vehicle}) {
            unit->action = 21;
        }
        // The walk upright and the crouched walk.
        Gait(follower, 1.5f);
        Gait(leader, 0.962f);
        const float vehicleHeading = vehicle.heading;

        Played played;
        for (int step = 0; step < kSteps; ++step) {
            // Each unit's own step: its queued actions, then its movement along its route.
            for (battle::soldier* unit : {&leader, &follower, &vehicle}) {
                update_soldier(*unit, kStepMs);
            }
            QN_Util::StateHasher hasher;
            hasher.AddInt64(static_cast<std::int64_t>(QN_Util::ComputeStateHash()));
            for (const battle::soldier* unit : {&leader, &follower, &vehicle}) {
                unit->AddToStateHash(hasher);
            }
            RecordOf(vehicle).AddToStateHash(hasher);
            played.digests.push_back(hasher.Value());
            played.slowestFollower = std::min(played.slowestFollower, follower.animation.speed_factor);
            if (!played.leaderSecondLeg && leader.next_waypoint == 1) {
                played.leaderSecondLeg = true;
                played.leaderSecondLegEnd = leader.move_target;
            }
        }
        played.vehicleHeadingTurned = std::fabs(vehicle.heading - vehicleHeading);
        played.leaderEnd = leader.position;
        played.followerEnd = follower.position;
        played.vehicleEnd = vehicle.position;
        return played;
    }

    void Reset() {
        TearDown();
        enginetest::ShutDownEngine();
        SetUp();
    }
};

TEST_F(MovementBattleTest, UnitsFollowTheirRoutesSlowBehindOthersAndTwoRunsDigestAlike) {
    const Played first = Play();
    const auto near = [](const engine::Vector3& a, const engine::Vector3& b) {
        return std::hypot(a.x - b.x, a.z - b.z) < 2.5f;
    };
    // The walker caught up with the leader and slowed; the leader walked on to the end of his second leg, a cell
    // his cover search chose within the ten-cell square round its waypoint (its move mode's search size).
    EXPECT_LT(first.slowestFollower, 0.8f);
    ASSERT_TRUE(first.leaderSecondLeg);
    const std::int32_t endCell = grids.occupancy.CellOfPoint(first.leaderSecondLegEnd);
    EXPECT_LE(std::abs(endCell / grids.cells.cols - 12), 5);
    EXPECT_LE(std::abs(endCell % grids.cells.cols - 6), 5);
    EXPECT_TRUE(near(first.leaderEnd, first.leaderSecondLegEnd));
    EXPECT_GT(first.followerEnd.x, Centre(2, 3).x + 10.0f);
    // The half-track went round the wall to its target and turned off its first heading.
    EXPECT_TRUE(near(first.vehicleEnd, Centre(18, 14)));
    EXPECT_GT(first.vehicleHeadingTurned, 0.5f);

    Reset();
    const Played second = Play();
    ASSERT_EQ(second.digests.size(), first.digests.size());
    for (std::size_t step = 0; step < first.digests.size(); ++step) {
        ASSERT_EQ(second.digests[step], first.digests[step]) << "step " << step;
    }
}

} // namespace
} // namespace combat::test
