/*
 * Draws the environment's explosion, smoke and dirt pools and reads the pixels back to check what
 * a player would see at chosen moments. Effects are added through TheEnvironment, advanced by the
 * shared update pass and then drawn over black. With no pictures written, the sprites are plain
 * white, so a pixel's level measures the sprite's alpha. A step of zero draws the current state
 * without ageing it.
 */
#include "tests/world/effects/SpritePoolsGlFixture.h"
#include "tests/world/support/FrozenNet.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/SmokeController.h"
#include "world/effects/SmokeEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace worldtest {
namespace {

TEST_F(SpritePoolsGlTest, AnExplosionFlashesThenItsAdditivePuffFadesAndNothingShowsAfter) {
    TheEnvironment.grenadeExplosions->Add(1, kTarget.x, kTarget.y, kTarget.z, 4.0f, 1, 0.0f, 1,
                                          GrenadeExplosion::kDefaultFrameDuration);
    const std::uint32_t flash = StepAndDraw(0.0f, 20);
    EXPECT_GE(Brightness(flash), 3 * 240u) << std::hex << flash;
    // Frame 67: the flash is over, the puff, risen to 13.4, adds its alpha of 0.51 to the black.
    for (int frame = 0; frame < 67; ++frame) {
        StepAndDraw(GrenadeExplosion::kDefaultFrameDuration);
    }
    // The camera climbs with the puff to keep it at the centre pixel. Its alpha is (90 - 67) / 45
    // = 0.511, about 130 of 255.
    LookNorthFrom(16.0f);
    const std::uint32_t puff = StepAndDraw(0.0f);
    EXPECT_NEAR(static_cast<double>(Green(puff)), 0.511 * 255, 12.0) << std::hex << puff;
    for (int frame = 67; frame < 90; ++frame) {
        StepAndDraw(GrenadeExplosion::kDefaultFrameDuration);
    }
    EXPECT_EQ(Brightness(StepAndDraw(0.0f)), 0u);
}

// One brown puff drawn over the black without its pictures: its white comes in over the first quarter of its life,
// is whole at the quarter, half at five eighths and gone at the end.
TEST_F(SpritePoolsGlTest, ASmokePuffFadesInThenOutOverItsLife) {
    TheEnvironment.smoke->AddSmoke(1, kTarget.x, kTarget.y, kTarget.z, 4.0f, 1, 2.0f, 6.0f, 0);
    const SmokeEmitter& emitter = TheEnvironment.smoke->Emitter(0);
    struct Key {
        float f;
        float alpha;
    };
    const Key keys[] = {{0.125f, 0.5f}, {0.25f, 1.0f}, {0.625f, 0.5f}, {0.99f, 0.0f}};
    std::size_t next = 0;
    // The puff is due after 4 s and lives 4 s, about 800 steps of 0.01, so 1000 leave room to
    // reach the last key.
    for (int step = 0; step < 1000 && next < std::size(keys); ++step) {
        shell::Updateable::UpdateAll(0.01f, 1);
        const auto live = std::find_if(emitter.Particles().begin(), emitter.Particles().end(),
                                       [](const SmokeParticle& p) { return !p.dead; });
        // The end check comes first because there is no live particle to read before the emission.
        if (live == emitter.Particles().end() || live->age / live->lifetime < keys[next].f) {
            continue;
        }
        const std::vector<std::uint32_t> pixels = StepAndDrawFrame(0.0f);
        // The puff drifts as it ages, so the brightest pixel of the whole frame is taken instead
        // of a fixed one.
        const std::uint32_t brightest = *std::max_element(
            pixels.begin(), pixels.end(), [](std::uint32_t a, std::uint32_t b) { return Green(a) < Green(b); });
        EXPECT_NEAR(Green(brightest), keys[next].alpha * 255.0f, 16.0f) << keys[next].f << std::hex << " " << brightest;
        EXPECT_EQ(Red(brightest), Green(brightest)) << "white";
        ++next;
    }
    // Without this the test would pass even if no particle ever reached a key.
    EXPECT_EQ(next, std::size(keys));
}

TEST_F(SpritePoolsGlTest, PausedEffectsAreStillDrawnButDoNotAdvance) {
    TheEnvironment.dirtKickups->Add(kTarget.x, kTarget.y, kTarget.z, 4.0f, 0, DirtKickup::kDefaultFrameDuration);
    TheEnvironment.smoke->AddSmoke(20, kTarget.x, kTarget.y, kTarget.z + 5.0f, 1.5f, 20, 5.0f, 10.0f, 1);
    // One step of 0.1 s takes the dirt to frame 3 and passes the smoke's first interval of 1.5 /
    // 20 = 0.075 s.
    StepAndDraw(0.1f);
    ASSERT_EQ(TheEnvironment.dirtKickups->Records()[0].frame, 3);
    FrozenNet paused(false);
    QN_Util::ScopedInstall<decltype(shell::netServices)> useNet(shell::netServices, paused);
    // Thirty steps make 1.05 s, more than twice a dirt puff's life, so an effect that still
    // advanced would be gone or changed.
    for (int step = 0; step < 30; ++step) {
        const std::uint32_t dirt = StepAndDraw(0.035f, 20);
        EXPECT_GE(Brightness(dirt), 3 * 240u) << step;
    }
    EXPECT_EQ(TheEnvironment.dirtKickups->Records()[0].frame, 3);
    EXPECT_TRUE(TheEnvironment.dirtKickups->Records()[0].active);
    EXPECT_EQ(TheEnvironment.smoke->Emitter(0).LiveCount(), 1);
}

} // namespace
} // namespace worldtest
