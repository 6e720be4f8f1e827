/*
 * Drives the flock without drawing anything and checks its birds after each step. A new controller
 * scatters its birds by counted random draws, and the first update that may run gives each bird a
 * leg, a spline over four control points that it follows as its progress grows. Once progress
 * reaches 0.99, an update replaces the leg by one that starts at the bird's place. The random
 * generator, the network service and the land are global, so the tests set them before the calls
 * they affect.
 */
#include "world/animals/AnimalController.h"

#include "engine/world/toolkits/Spline.h"
#include "platform/crt/CrtRandom.h"
#include "shell/base/Neighbours.h"
#include "tests/world/support/FrozenNet.h"
#include "tests/world/support/SlopedLandTest.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <numbers>

namespace worldtest {
namespace {

// The birds' curves come from the started engine; they fly over the sloped land.
using AnimalControllerTest = SlopedLandTest;

TEST_F(AnimalControllerTest, AFlockOf48StartsAtHeight50InsideThe800SquareFromTwoCountedDrawsABird) {
    platform::crt::srand(1234);
    QN_Util::CRandDrawCount = 0;
    const AnimalController flock;
    EXPECT_EQ(QN_Util::CRandDrawCount, 96);
    ASSERT_EQ(flock.BirdCount(), 48u);
    // Seeding again replays the same sequence, so the loop can predict each place. The first draw
    // of a pair is z and the second x; swapping the two lines would mix up the axes.
    platform::crt::srand(1234);
    for (std::size_t k = 0; k < flock.BirdCount(); ++k) {
        const float z = static_cast<float>(platform::crt::rand() % 800);
        const float x = static_cast<float>(platform::crt::rand() % 800);
        const Bird& bird = flock.BirdAt(k);
        EXPECT_EQ(bird.position.x, x) << k;
        EXPECT_EQ(bird.position.z, z) << k;
        EXPECT_EQ(bird.position.y, 50.0f) << k;
        EXPECT_EQ(bird.owner, &flock);
        EXPECT_EQ(bird.leg, nullptr);
    }
}

TEST_F(AnimalControllerTest, TheMeshIsTwoWingsAndATailAndTheFlockHoldsAtMost150) {
    AnimalController flock;
    const auto& mesh = flock.Mesh();
    EXPECT_EQ(mesh[0].x, -0.5f);
    EXPECT_EQ(mesh[1].x, 0.5f);
    EXPECT_FLOAT_EQ(mesh[0].u, 0.0f);
    EXPECT_FLOAT_EQ(mesh[2].v, 0.0f) << "the tail tip at z -0.2";
    EXPECT_FLOAT_EQ(mesh[3].v, 1.0f);
    EXPECT_EQ(mesh[8].ny, 1.0f);
    EXPECT_EQ(flock.Indices(), (std::array<std::uint16_t, 9>{0, 5, 6, 2, 4, 3, 1, 8, 7}));
    // Adding 102 birds to the 48 fills the flock, so the call after the loop is the first to be
    // refused, and it must leave the count alone.
    for (std::int32_t k = 48; k < 150; ++k) {
        EXPECT_TRUE(flock.AddBird({1.0f, 2.0f, 3.0f}));
    }
    EXPECT_FALSE(flock.AddBird({1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(flock.BirdCount(), 150u);
}

TEST_F(AnimalControllerTest, ALegLasts49AndAHalfSecondsAndTheNextStartsWhereTheBirdIs) {
    AnimalController flock;
    // A step of no time still hands out the legs but moves no bird along them.
    flock.Update(0.0f);
    for (std::size_t k = 0; k < flock.BirdCount(); ++k) {
        const Bird& bird = flock.BirdAt(k);
        ASSERT_NE(bird.leg, nullptr);
        EXPECT_EQ(bird.progress, 0.0f);
        EXPECT_EQ(bird.controlPoints[0].x, bird.position.x);
        // The points after the first stay on the land and fly 30 to 40 above its ground.
        for (std::size_t point = 1; point < 4; ++point) {
            const engine::Vector3& p = bird.controlPoints[point];
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 360.0f);
            EXPECT_GE(p.z, 0.0f);
            EXPECT_LE(p.z, 360.0f);
            EXPECT_GE(p.y, p.x / 10.0f + 30.0f - 1e-3f);
            EXPECT_LT(p.y, p.x / 10.0f + 40.0f + 1e-3f);
        }
    }
    const Bird& bird = flock.BirdAt(0);
    const engine::Spline* first = bird.leg;
    // Progress grows by 0.02 a second: 49 s give 0.98, still under 0.99, so the leg stays.
    flock.Update(49.0f);
    EXPECT_EQ(bird.leg, first);
    EXPECT_FLOAT_EQ(bird.progress, 0.98f);
    // The phase turns once a second and isn't wrapped: after 49 s it stands near 307.9.
    EXPECT_NEAR(bird.wingPhase, 49.0f * 2.0f * std::numbers::pi_v<float>, 1e-2f);
    // A new leg from the bird's place, flown in one step of 49.5 s: it ends at the next step.
    flock.Update(1.0f);
    ASSERT_EQ(bird.progress, 0.0f);
    // Copied by value, since bird is a reference and its control points change with the next leg.
    const engine::Vector3 end = bird.controlPoints[3];
    flock.Update(49.5f);
    EXPECT_NEAR(bird.progress, 0.99f, 1e-6f);
    const engine::Vector3 reached = bird.position;
    flock.Update(0.035f);
    EXPECT_EQ(bird.progress, 0.0f) << "at 0.99 a new leg begins at once";
    EXPECT_NEAR(bird.position.x, reached.x, 1e-3f);
    EXPECT_EQ(bird.controlPoints[0].x, bird.position.x);
    EXPECT_EQ(bird.controlPoints[0].z, bird.position.z);
    EXPECT_NEAR(bird.position.x, end.x, 5.0f) << "0.99 of the way to the old leg's end";
    EXPECT_NEAR(bird.world.m[3][0], bird.position.x, 1e-4f);
}

TEST_F(AnimalControllerTest, NoBirdMovesWhileTheNetworkIsPausedOrNoLandExists) {
    AnimalController flock;
    FrozenNet paused(false);
    shell::netServices.Install(paused);
    flock.Update(1.0f);
    shell::netServices.Remove(paused);
    EXPECT_EQ(flock.BirdAt(0).leg, nullptr);
    EXPECT_EQ(flock.BirdAt(0).wingPhase, 0.0f);
    EnvironmentLand = nullptr;
    flock.Update(1.0f);
    EXPECT_EQ(flock.BirdAt(0).leg, nullptr);
}

} // namespace
} // namespace worldtest
