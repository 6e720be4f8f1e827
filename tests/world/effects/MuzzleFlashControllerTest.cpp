/*
 * Tests a pool of muzzle flashes: when it refuses one, where and how large a flash is placed, and
 * how updates carry it through its frames. The tests add flashes against a shared barrel frame,
 * step the pool with a fixed time and read slots back by the index the add call returned. A new
 * flash stays hidden and its clock stands still until the caller sets its slot visible, so the
 * timing tests do that before updating. One-shot flashes give their slot back when done, while
 * repeating ones keep it.
 */
#include "world/effects/MuzzleFlashController.h"

#include "engine/core/frame/Frame.h"
#include "tests/world/effects/EffectPoolFixture.h"
#include "tests/world/support/FrozenNet.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

constexpr float kStep = 0.035f;

// Owns the barrel frame that the flashes are placed from. It stands at (10, 2, 20), and the
// positions expected in the tests are worked out from there.
class MuzzleFlashControllerTest : public EffectPoolTest {
protected:
    void SetUp() override {
        // This override replaces the base's SetUp, so the base's part runs only because it is
        // called here.
        EffectPoolTest::SetUp();
        barrel = engine::FrameCreate();
        ASSERT_NE(barrel, nullptr);
        const engine::Vector3 at{10.0f, 2.0f, 20.0f};
        engine::FrameTranslate(barrel, &at, engine::MatrixCombineReplace);
    }
    void TearDown() override { engine::FrameDestroy(barrel); }

    // A one-shot flash made visible as the fire code does.
    std::int32_t Fire() {
        const std::int32_t slot = flashes.AddFlash(barrel, 0.0f, 10, true);
        // A refused flash has no slot, so kRefused must not be used as an index.
        if (slot != MuzzleFlashController::kRefused) {
            flashes.Slot(slot).repeatPeriod = 0.0125f;
            flashes.Slot(slot).visible = true;
        }
        return slot;
    }

    MuzzleFlashController flashes;
    engine::EngineFrame* barrel = nullptr;
    // Only its address matters: it serves as the non-null object a flash is added on.
    int object = 0;
};

TEST_F(MuzzleFlashControllerTest, AFullPoolOrAMissingSourceRefusesAFlash) {
    for (int i = 0; i < MuzzleFlashController::kPoolSize; ++i) {
        ASSERT_EQ(flashes.AddFlashOnObject(barrel, &object, true, 10), i);
    }
    // A copy, not a reference, so that a refused add overwriting slot 0 would show up as a
    // difference.
    const MuzzleFlash before = flashes.Slot(0);
    EXPECT_EQ(flashes.AddFlash(barrel, 1.0f, 10, true), MuzzleFlashController::kRefused);
    EXPECT_EQ(flashes.AddFlashOnObject(barrel, &object, true, 10), MuzzleFlashController::kRefused);
    EXPECT_EQ(flashes.Slot(0).transform, before.transform);
    // The pool must be emptied first: while it is full an add is refused anyway, and the null
    // arguments below would prove nothing.
    flashes.ClearAll();
    EXPECT_EQ(flashes.AddFlash(nullptr, 1.0f, 10, true), MuzzleFlashController::kRefused);
    EXPECT_EQ(flashes.AddFlashOnObject(barrel, nullptr, true, 10), MuzzleFlashController::kRefused);
    EXPECT_EQ(flashes.AddFlashOnObject(nullptr, &object, true, 10), MuzzleFlashController::kRefused);
    EXPECT_EQ(flashes.AddFlashOnWrapper(nullptr, true), MuzzleFlashController::kRefused);
    // Getting slot 0 shows that the refused calls above took no slot.
    EXPECT_EQ(flashes.AddFlash(barrel, 1.0f, 10, true), 0);
}

// The flash mesh scaled by its size: at scale s it is 0.05 s wide and 0.3 s long, pointing out of the barrel (the
// frame's at axis, +z here) from the muzzle.
TEST_F(MuzzleFlashControllerTest, AFlashIsScaledByItsSizeFromTheMuzzle) {
    struct Case {
        std::int32_t size;
        float scale;
    };
    // Up to size 20 the scales are half the size (20 gives 10); the two larger cases divide by 3.5
    // instead (21 gives 6, 28 gives 8), so size 21 draws smaller than size 20.
    for (const Case c : {Case{10, 5.0f}, Case{20, 10.0f}, Case{21, 6.0f}, Case{28, 8.0f}}) {
        EXPECT_NEAR(MuzzleFlashController::ScaleOfSize(c.size), c.scale, 1e-5f) << c.size;
        const std::int32_t slot = flashes.AddFlash(barrel, 2.0f, c.size, true);
        const RowMatrix& m = flashes.Slot(slot).transform;
        // The mesh's origin lands 2 units along the barrel's +z, from 20 to 22, and 0.05 above its
        // height of 2.
        const engine::Vector3 muzzle = Placed(m, {0, 0, 0});
        EXPECT_NEAR(Distance(muzzle, {10.0f, 2.05f, 22.0f}), 0.0f, 1e-4f) << c.size;
        // For size 10 the scale of 5 stretches the 0.3 tip to 1.5, so it ends at z 23.5.
        const engine::Vector3 tip = Placed(m, {0, 0, 0.3f});
        EXPECT_NEAR(Distance(tip, {10.0f, 2.05f, 22.0f + 0.3f * c.scale}), 0.0f, 1e-3f) << c.size;
        EXPECT_NEAR(Distance(Placed(m, {-0.025f, 0, 0}), Placed(m, {0.025f, 0, 0})), 0.05f * c.scale, 1e-4f);
        flashes.ClearAll();
    }
    const std::int32_t onObject = flashes.AddFlashOnObject(barrel, &object, true, 10);
    // A flash added on an object sits exactly at the frame's position, without the 0.05 lift that
    // AddFlash gives.
    EXPECT_NEAR(Distance(Placed(flashes.Slot(onObject).transform, {0, 0, 0}), {10.0f, 2.0f, 20.0f}), 0.0f, 1e-4f);
}

// At 35 ms steps each flash frame lasts two steps: phase 1 at the second update, freed at the fourth.
TEST_F(MuzzleFlashControllerTest, AOneShotFlashShowsTwoFramesThenFreesItsSlot) {
    const std::int32_t slot = Fire();
    struct After {
        std::int32_t phase;
        bool inUse;
    };
    // The updates end at 35, 70, 105 and 140 ms. Freeing the slot also puts its phase back to 0
    // and hides it.
    const After afterUpdate[] = {{0, true}, {1, true}, {1, true}, {0, false}};
    for (const After& expected : afterUpdate) {
        flashes.Update(kStep);
        EXPECT_EQ(flashes.Slot(slot).phase, expected.phase);
        EXPECT_EQ(flashes.Slot(slot).inUse, expected.inUse);
    }
    EXPECT_FALSE(flashes.Slot(slot).visible);
}

TEST_F(MuzzleFlashControllerTest, ARepeatingFlashWaitsItsPeriodAndShowsAgain) {
    const std::int32_t slot = flashes.AddFlash(barrel, 0.0f, 10, false);
    flashes.Slot(slot).visible = true;
    flashes.Slot(slot).repeatPeriod = 0.1f;
    // Phase -1 is the wait between showings. It begins at the fourth update; two more steps make
    // 70 ms, short of the 0.1 s period, and the third makes 105 ms, so phase 0 returns at the
    // seventh.
    const std::int32_t phases[] = {0, 1, 1, -1, -1, -1, 0};
    for (const std::int32_t phase : phases) {
        flashes.Update(kStep);
        EXPECT_EQ(flashes.Slot(slot).phase, phase);
    }
    EXPECT_TRUE(flashes.Slot(slot).inUse);
}

TEST_F(MuzzleFlashControllerTest, AnUnshownFlashOrAFrozenNetworkHoldsTheFlash) {
    const std::int32_t hidden = flashes.AddFlash(barrel, 0.0f, 10, true);
    const std::int32_t shown = Fire();
    // The timer must hold for both values of the flag, even over a whole second, which would
    // otherwise outlast the flash.
    for (const bool stalled : {false, true}) {
        FrozenNet frozen(stalled);
        QN_Util::ScopedInstall frozenNet(shell::netServices, static_cast<shell::NetServices&>(frozen));
        flashes.Update(1.0f);
        EXPECT_EQ(flashes.Slot(shown).timer, 0.0f) << stalled;
    }
    // With the frozen network gone, ten steps make 350 ms, well past the 140 ms a one-shot flash
    // lasts. The hidden flash gets the same updates, yet keeps its slot and a timer of 0 until
    // ClearAll.
    for (int i = 0; i < 10; ++i) {
        flashes.Update(kStep);
    }
    EXPECT_FALSE(flashes.Slot(shown).inUse);
    EXPECT_TRUE(flashes.Slot(hidden).inUse);
    EXPECT_EQ(flashes.Slot(hidden).timer, 0.0f);
    flashes.ClearAll();
    EXPECT_FALSE(flashes.Slot(hidden).inUse);
}

} // namespace
} // namespace worldtest
