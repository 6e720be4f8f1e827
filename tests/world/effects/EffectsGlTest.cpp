#include "engine/core/frame/Frame.h"
#include "engine/world/toolkits/Bmp.h"
#include "tests/world/support/EnvironmentGlTest.h"
#include "tests/world/support/FrozenNet.h"
#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/painting/Picture.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/MuzzleFlashController.h"
#include "world/effects/TracerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace worldtest {
namespace {

using enginetest::PixelAt;

constexpr std::uint32_t kClear = 0x203040;
// The camera stands at the origin looking along +z.
constexpr std::int32_t kCentreX = 512;
constexpr std::int32_t kCentreY = 384;
constexpr std::int32_t kWidth = 1024;

constexpr std::int32_t kSide = 32;

// A picture of one colour and its mask, opaque over the columns from `opaqueFrom` up to `opaqueTo`.
void WriteMaskedPicture(const testsupport::FixtureFolder& folder, const std::string& name, const std::string& mask,
                        std::uint32_t colour, std::int32_t opaqueFrom, std::int32_t opaqueTo) {
    datakit::Picture alpha(kSide, kSide, 0x000000);
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = opaqueFrom; x < opaqueTo; ++x) {
            alpha.Set(x, y, 0xFFFFFF);
        }
    }
    folder.WriteFile("textures/effects/" + name + ".bmp", datakit::Bmp24File(datakit::Picture(kSide, kSide, colour)));
    folder.WriteFile("textures/effects/" + mask + ".bmp", datakit::Bmp24File(alpha));
}

// The game's engine with the environment on its device, in a folder holding the rifle tracer's picture (an orange
// streak down its middle half) and the three flash pictures (opaque but for a border), which draw in the render passes
// around the world.
class EffectsGlTest : public EnvironmentGlTest {
protected:
    void SetUp() override {
        EnvironmentGlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // As the game's start-up does.
        ASSERT_EQ(engine::BmpRegisterFileFormat(), 1);
        WriteMaskedPicture(folder_, "tracer0_rifle", "tracer0mask_rifle", 0xFFA020, kSide / 4, kSide * 3 / 4);
        for (const char* flash : {"muzzleflashsmall", "muzzleflash", "muzzleflashfront"}) {
            const std::string name = std::string("qn_us_") + flash + "_qz";
            WriteMaskedPicture(folder_, name, name + "mask", 0xFFFFC0, 1, kSide - 1);
        }
        EnvironmentInitParams params;
        params.createSky = false;
        ASSERT_TRUE(StartEnvironment(params));
    }

    std::vector<std::uint32_t> Draw() { return DrawUnlitPasses(kClear); }
};

// A rifle tracer across the view, halfway along: its streak trails behind the head at the centre towards the muzzle,
// on one side of the centre only, added onto the background (brighter in every channel, most in red).
TEST_F(EffectsGlTest, ATracerStreakTrailsItsHeadAdditively) {
    TracerControllerClass& tracers = *TheEnvironment.tracers;
    ASSERT_NE(tracers.Texture(1), nullptr);
    const std::int32_t slot = tracers.AddTracer({-20.0f, 0.0f, 40.0f}, {20.0f, 0.0f, 40.0f}, 100.0f, 1, -1, false);
    tracers.Update(20.0f / 75.0f);
    tracers.Update(0.0f);
    ASSERT_FLOAT_EQ(tracers.Record(slot).progress, 0.5f);
    const std::vector<std::uint32_t> pixels = Draw();
    std::int32_t left = 0;
    std::int32_t right = 0;
    for (std::int32_t x = 0; x < kWidth; ++x) {
        const std::uint32_t p = PixelAt(pixels, x, kCentreY);
        if (Red(p) > 0xC0 && Green(p) > Green(kClear) && Blue(p) >= Blue(kClear)) {
            (x < kCentreX ? left : right) += 1;
        }
    }
    EXPECT_GT(std::max(left, right), 20) << left << " " << right;
    EXPECT_LT(std::min(left, right), 3) << left << " " << right;
    EXPECT_EQ(PixelAt(pixels, kCentreX, kCentreY - 100) & 0xFFFFFF, kClear) << "nothing but the streak";
}

// A flash at a barrel 10 units ahead pointing at the camera: its front square shows additively (near white over
// the background) for two flash frames and is gone once the flash is freed; a frozen network holds it shown.
TEST_F(EffectsGlTest, AMuzzleFlashShowsUntilItsTwoFramesHavePassed) {
    engine::EngineFrame* barrel = engine::FrameCreate();
    const engine::Vector3 up{0.0f, 1.0f, 0.0f};
    engine::FrameRotate(barrel, &up, 180.0f, engine::MatrixCombineReplace);
    const engine::Vector3 at{0.0f, 0.0f, 10.0f};
    engine::FrameTranslate(barrel, &at, engine::MatrixCombinePostConcat);
    MuzzleFlashController& flashes = *TheEnvironment.muzzleFlashes;
    const std::int32_t slot = flashes.AddFlashOnObject(barrel, barrel, true, 10);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(PixelAt(Draw(), kCentreX, kCentreY) & 0xFFFFFF, kClear) << "not yet made visible";
    flashes.Slot(slot).visible = true;
    flashes.Slot(slot).repeatPeriod = 0.0125f;
    const auto shown = [&] {
        const std::uint32_t p = PixelAt(Draw(), kCentreX, kCentreY);
        return Red(p) > 0xE0 && Green(p) > 0xE0 && Blue(p) > 0xA0;
    };
    EXPECT_TRUE(shown());
    {
        FrozenNet frozen(false);
        QN_Util::ScopedInstall paused(shell::netServices, static_cast<shell::NetServices&>(frozen));
        for (int i = 0; i < 10; ++i) {
            flashes.Update(0.035f);
        }
        EXPECT_TRUE(shown()) << "drawn but frozen while paused";
    }
    for (int i = 0; i < 4; ++i) {
        flashes.Update(0.035f);
    }
    EXPECT_EQ(PixelAt(Draw(), kCentreX, kCentreY) & 0xFFFFFF, kClear);
    engine::FrameDestroy(barrel);
}

} // namespace
} // namespace worldtest
