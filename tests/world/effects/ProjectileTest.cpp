/*
 * Launches projectiles from a local ProjectileController and checks their flight against worked
 * ballistics. Launch hands back a reference into the controller's pool, so the tests read
 * velocity, position and active straight from the record as Update advances it. A launch into a
 * full pool overwrites slot zero, which makes a reference kept from an earlier launch show the new
 * flight.
 */
#include "tests/world/effects/EffectFixture.h"
#include "tests/world/support/FrozenNet.h"
#include "world/effects/ProjectileController.h"
#include "world/terrain/TerrainHeight.h"

#include <cmath>

namespace worldtest {
namespace {

TEST_F(EffectTest, ALaunchRisesToItsTopAndReachesTheTargetAcrossInItsFlightTime) {
    struct Case {
        const char* name;
        engine::Vector3 from;
        engine::Vector3 to;
        float arc;
        float rise;
        float flightTime;
        float speedX;
    };
    const float tenAbove = std::sqrt(2.0f * 9.8f * 10.0f);
    // Rise speed is sqrt(2 * 9.8 * arc) and flight time is twice that over 9.8: an arc of 8 gives
    // 12.522 and 2.5555 s, so 20 units across need 7.826. A target 10 up lifts the arc of 8 to 10,
    // giving 14 and 2.857 s. With no rise the time is zero, and the speed must stay finite instead
    // of dividing by it.
    const Case cases[] = {
        {"level ground", {0.0f, 1.5f, 0.0f}, {20.0f, 0.0f, 0.0f}, 8.0f, 12.522f, 2.5555f, 7.826f},
        {"target above the arc",
         {0.0f, 0.0f, 0.0f},
         {10.0f, 10.0f, 0.0f},
         8.0f,
         tenAbove,
         2.0f * tenAbove / 9.8f,
         10.0f / (2.0f * tenAbove / 9.8f)},
        {"no rise lands at once", {5.0f, 3.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ProjectileController projectiles;
        const Projectile& thrown = projectiles.Launch(1, c.arc, c.from.x, c.from.y, c.from.z, c.to.x, c.to.y, c.to.z);
        EXPECT_NEAR(thrown.velocity.y, c.rise, 1e-3f) << c.name;
        EXPECT_NEAR(thrown.flightTime, c.flightTime, 1e-3f) << c.name;
        EXPECT_NEAR(thrown.velocity.x, c.speedX, 1e-3f) << c.name;
        EXPECT_TRUE(std::isfinite(thrown.velocity.x) && std::isfinite(thrown.velocity.z)) << c.name;
        EXPECT_EQ(thrown.destination.x, c.to.x) << c.name;
        projectiles.Update(0.035f);
        EXPECT_EQ(thrown.active, c.flightTime > 0.035f) << c.name;
    }
}

TEST_F(EffectTest, AGrenadeSlidesAlongTheGroundAfterTouchingDownUntilItsTimeIsUp) {
    ProjectileController projectiles;
    // Thrown uphill: the ground rises along x above the arc's end at its start height of 0.5.
    Projectile& thrown = projectiles.Launch(0, 1.0f, 0.0f, 0.5f, 0.0f, 20.0f, 0.0f, 0.0f);
    // A middle rate of 1 makes that angle equal the elapsed seconds, so it shows the spin going on
    // through the slide, while touching down zeroes the third rate and angle.
    thrown.spinRate = {0.5f, 1.0f, 3.0f};
    const float speed = thrown.velocity.x;
    bool touched = false;
    float seconds = 0.0f;
    while (thrown.active) {
        const float x = thrown.position.x;
        projectiles.Update(0.01f);
        seconds += 0.01f;
        EXPECT_NEAR(thrown.position.x - x, speed * 0.01f, 1e-4f);
        const float ground = TerrainHeight(thrown.position.x, thrown.position.z, -1.0f);
        EXPECT_GE(thrown.position.y + 1e-4f, ground) << "never below the ground";
        touched = touched || std::abs(thrown.position.y - ground) < 1e-4f;
    }
    EXPECT_TRUE(touched);
    // The flight ends on the first step at or past its time, so it may run over by one step of
    // 0.01.
    EXPECT_NEAR(seconds, thrown.flightTime, 0.011f);
    EXPECT_EQ(thrown.spinRate[2], 0.0f);
    EXPECT_NEAR(thrown.spinAngle[1], seconds, 1e-3f);
    EXPECT_EQ(thrown.spinAngle[2], 0.0f);
}

TEST_F(EffectTest, ProjectilesStandStillWhileFrozenAndAFullPoolReusesSlotZero) {
    ProjectileController projectiles;
    for (std::size_t k = 0; k < ProjectileController::kPoolSize; ++k) {
        projectiles.Launch(0, 8.0f, 0.0f, 1.5f, 0.0f, 20.0f, 0.0f, 0.0f);
    }
    Projectile& reused = projectiles.Launch(1, 8.0f, 50.0f, 1.5f, 0.0f, 60.0f, 0.0f, 0.0f);
    EXPECT_EQ(&reused, &projectiles.Records()[0]);
    EXPECT_EQ(reused.side, 1);
    for (const bool stalled : {true, false}) {
        FrozenNet frozen(stalled);
        // Declared after the net it installs, so it is destroyed first and the global does not
        // outlive its target.
        QN_Util::ScopedInstall<decltype(shell::netServices)> useNet(shell::netServices, frozen);
        projectiles.Update(0.5f);
        EXPECT_EQ(reused.position.x, 50.0f);
        EXPECT_EQ(reused.elapsed, 0.0f);
    }
    projectiles.ClearAll();
    EXPECT_FALSE(reused.active);
}

} // namespace
} // namespace worldtest
