#include "engine/core/frame/Frame.h"
#include "tests/support/StateHashOf.h"
#include "tests/world/effects/EffectFixture.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/MuzzleFlashController.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/SmokeController.h"
#include "world/effects/TracerController.h"

namespace worldtest {
namespace {

constexpr float kStep = 0.035f;

using testsupport::StateHashOf;

// A battle's end clears the pools; the next battle must find them as a machine that never played one has them, for an
// idle record's values are hashed and carry into the next use of its slot.
TEST_F(EffectTest, APoolClearedAtABattlesEndIsAsNew) {
    TracerControllerClass tracers;
    const std::uint64_t newTracers = StateHashOf(tracers);
    tracers.AddTracer({}, {0.0f, 0.0f, 500.0f}, 100.0f, 1, -1, false);
    tracers.Update(kStep);
    tracers.ClearAll();
    EXPECT_EQ(StateHashOf(tracers), newTracers) << "tracers";

    engine::EngineFrame* barrel = engine::FrameCreate();
    ASSERT_NE(barrel, nullptr);
    MuzzleFlashController flashes;
    const std::uint64_t newFlashes = StateHashOf(flashes);
    flashes.Slot(flashes.AddFlash(barrel, 0.5f, 10, false)).visible = true;
    flashes.Update(kStep);
    flashes.ClearAll();
    EXPECT_EQ(StateHashOf(flashes), newFlashes) << "muzzle flashes";
    engine::FrameDestroy(barrel);

    ProjectileController projectiles;
    const std::uint64_t newProjectiles = StateHashOf(projectiles);
    projectiles.Launch(0, 8.0f, 0.0f, 1.5f, 0.0f, 20.0f, 0.0f, 0.0f).spinRate = {0.5f, 1.0f, 3.0f};
    projectiles.Update(kStep);
    projectiles.ClearAll();
    EXPECT_EQ(StateHashOf(projectiles), newProjectiles) << "projectiles";

    DirtKickupController dirt;
    const std::uint64_t newDirt = StateHashOf(dirt);
    dirt.Record(dirt.Add(1.0f, 0.0f, 1.0f, 1.0f, 0, DirtKickup::kDefaultFrameDuration)).trailCount = 3;
    dirt.Update(kStep);
    dirt.ClearAll();
    EXPECT_EQ(StateHashOf(dirt), newDirt) << "dirt";

    // An emitter begun in a slot whose last one burned has no particle alive yet.
    SmokeController used;
    SmokeController unused;
    used.AddSmoke(4, 10.0f, 0.0f, 10.0f, 2.0f, 8, 1.0f, 2.0f, 0);
    used.Update(1.0f);
    ASSERT_GT(used.Emitter(0).LiveCount(), 0);
    used.ClearAll();
    for (SmokeController* smoke : {&used, &unused}) {
        smoke->AddSmoke(4, 30.0f, 0.0f, 30.0f, 2.0f, 8, 1.0f, 2.0f, 0);
    }
    EXPECT_EQ(StateHashOf(used), StateHashOf(unused)) << "smoke";
}

} // namespace
} // namespace worldtest
