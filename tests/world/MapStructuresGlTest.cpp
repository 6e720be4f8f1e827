#include "platform/timer/Clock.h"
#include "shell/base/Renderable.h"
#include "shell/base/SharedState.h"
#include "tests/world/support/EnvironmentGlTest.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/world/WaterPictures.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/ModelEngine.h"
#include "util/TimeDeltaClock.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/collide/LineHitList.h"
#include "world/dividers/DividerClass.h"
#include "world/lines/LineOverlay.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/water/WaterAnimClass.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace worldtest {
namespace {

using enginetest::PixelAt;

constexpr const char* kWorldPath = "models\\world\\Hill 108.wld";
// Where Hill 108 places its pond; the scenery chunk lowers every model it places by 0.1.
constexpr engine::Vector3 kPond{60.0f, 1.0f, 305.0f};
constexpr float kPlacedPondY = kPond.y - 0.1f;

// Hill 108 with its wall texture, its pond's model and frames, in a folder of its own, on the game's engine with its
// plugins and the environment started on the camera. The water clock stands still until a test moves it.
class MapStructuresGlTest : public EnvironmentGlTest {
protected:
    void SetUp() override {
        EnvironmentGlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        folder_.WriteFile("models/world/hill 108.wld", datakit::Hill108World());
        folder_.WriteFile("textures/detail.bmp", datakit::Bmp24File(datakit::Picture(64, 64, 0x808080)));
        const auto wall = datakit::WallTextureFile();
        folder_.WriteFile(wall.first, wall.second);
        for (const auto& [name, bytes] : datakit::WaterFrameFiles(datakit::kKitWaterSet, datakit::kKitWaterFrames)) {
            folder_.WriteFile(name, bytes);
        }
        engine::Clump* pond = modelkit::MakeWaterSurface();
        ASSERT_NE(pond, nullptr);
        folder_.WriteFile("models/wrenns_objects/water_2.dff", modelkit::ClumpFile(pond));
        folder_.WriteFile("models/wrenns_objects/water_3.dff", modelkit::ClumpFile(pond));
        engine::ClumpDestroy(pond);
        ASSERT_TRUE(StartEnvironment({}));
        QN_Util::ResetTimeDeltaClocks();
    }
    void TearDown() override {
        shell::FRAME_DIVIDE = 2;
        shell::FRAME_NUMBER = 100;
        ResetEnvironment();
        EnvironmentGlTest::TearDown();
    }

    std::vector<std::uint32_t> Draw() {
        shell::Updateable::UpdateAll(0.035f, 1);
        EXPECT_TRUE(rig_.Begin(TheEnvironment.settings->FogColourArgb()));
        shell::Renderable::RenderBeforeWorld();
        shell::Renderable::RenderAfterWorld();
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        return pixels;
    }

    platform::timer::ManualClock clock_{5000};
    platform::timer::ScopedClock useClock_{clock_};
};

TEST_F(MapStructuresGlTest, TheWallStandsAsATexturedBandThatLineQueriesHit) {
    ASSERT_TRUE(LoadEnvironment(kWorldPath));
    DividerClass* wall = DividerClass::First();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->Next(), nullptr);
    // Two points 60 units apart run straight; 2 x 1.5 + 0.3 a segment.
    EXPECT_EQ(wall->SegmentCount(), 18);
    ASSERT_NE(wall->Texture(), nullptr);
    const float ground = datakit::Hill108Height(120.0f, 230.0f);
    EXPECT_NEAR(wall->Positions()[8 * 9].y, ground, 0.5f) << "laid on the ground";
    EXPECT_TRUE(Collideable::AnyHitOnLine({110, ground + 0.7f, 230.3f}, {130, ground + 0.7f, 230.3f},
                                          Collideable::CategoryDividerSegment));
    EXPECT_EQ(TheLineHitList.Count(), 2) << "in at one side, out at the other";

    const engine::Vector3 eye{112.0f, ground + 1.0f, 231.0f};
    Look(eye, {1.0f, -0.05f, 0.0f});
    const std::uint32_t seen = PixelAt(Draw(), 512, 384);
    EXPECT_GT(Red(seen) - 40, Green(seen)) << std::hex << seen;
    EXPECT_GT(Red(seen) - 40, Blue(seen)) << std::hex << seen;
    FreeAllDividers();
    const std::uint32_t without = PixelAt(Draw(), 512, 384);
    EXPECT_FALSE(Red(without) - 40 > Green(without) && Red(without) - 40 > Blue(without)) << std::hex << without;
}

TEST_F(MapStructuresGlTest, WaterTakesItsModelsAndAnimatesTheirFrames) {
    // The map's scenery chunk hands its pond to the water.
    ASSERT_TRUE(LoadEnvironment(kWorldPath));
    ASSERT_NE(TheWaterAnim, nullptr);
    WaterAnimClass& water = *TheWaterAnim;
    const WaterModelRecord& record = WaterAnimClass::records[2];
    ASSERT_TRUE(record.used);
    ASSERT_EQ(record.placementCount, 1);
    EXPECT_FALSE(water.AddWaterModel("Water_2.DFF", kPond, 0.0f)) << "names are compared with their case";
    EXPECT_FALSE(water.AddWaterModel("water_30.DFF", kPond, 0.0f));
    EXPECT_EQ(record.frameCount, datakit::kKitWaterFrames);
    EXPECT_EQ(record.setIndex, 2);
    EXPECT_FLOAT_EQ(record.modelOffset.y, modelkit::kWaterSurfaceLift);
    EXPECT_FLOAT_EQ(WaterLevel, kPlacedPondY + modelkit::kWaterSurfaceLift) << "the offset's sign as the placement's";
    EXPECT_FLOAT_EQ(record.headings[0], 180.0f);
    EXPECT_FALSE(water.AddWaterModel("water_3.DFF", kPond, 0.0f)) << "a model without frames goes back";
    EXPECT_TRUE(water.AddWaterModel("water_4.DFF", kPond, 0.0f)) << "a model that cannot be read is dropped";
    EXPECT_FALSE(WaterAnimClass::records[4].used);

    const float ground = datakit::Hill108Height(kPond.x, kPond.z);
    Look({kPond.x, ground + 12.0f, kPond.z - 6.0f}, {0.0f, -2.0f, 1.0f});
    // Two ticks a frame: the first frame shows until the second tick has passed.
    const std::uint32_t first = PixelAt(Draw(), 512, 384);
    EXPECT_GT(Blue(first), Red(first)) << std::hex << first;
    for (std::int32_t tick = 0; tick < 2; ++tick) {
        clock_.Advance(100);
        EXPECT_EQ(PixelAt(Draw(), 512, 384), first);
    }
    const std::uint32_t second = PixelAt(Draw(), 512, 384);
    EXPECT_NE(second, first);
    EXPECT_GT(Blue(second), Blue(first)) << "the lighter frame";
    // Eight frames of two ticks: sixteen ticks bring the first frame back.
    for (std::int32_t tick = 2; tick < 16; ++tick) {
        clock_.Advance(100);
        Draw();
    }
    EXPECT_EQ(PixelAt(Draw(), 512, 384), first);

    // The console lowers the divide with the counter near its end: the frame is brought into range first.
    WaterAnimClass::records[2].frameCounter = 15;
    shell::FRAME_DIVIDE = 1;
    EXPECT_EQ(PixelAt(Draw(), 512, 384), first);
    EXPECT_EQ(WaterAnimClass::records[2].frameCounter, 0);
}

TEST_F(MapStructuresGlTest, WaterPlacementsPastTwentyAndFramesPastTheLimitAreLeftOut) {
    shell::FRAME_NUMBER = 5;
    ASSERT_TRUE(LoadEnvironment(kWorldPath));
    WaterAnimClass& water = *TheWaterAnim;
    // The map's pond is the first placement.
    for (std::int32_t n = 1; n <= 25; ++n) {
        EXPECT_TRUE(water.AddWaterModel("water_2.DFF", {static_cast<float>(n), 0.0f, 0.0f}, 0.0f));
    }
    const WaterModelRecord& record = WaterAnimClass::records[2];
    EXPECT_EQ(record.frameCount, 5);
    EXPECT_EQ(record.placementCount, WaterModelRecord::kMaxPlacements);
    EXPECT_FLOAT_EQ(record.placements[19].x, 19.0f);
    Draw();

    // The next world starts afresh: only its own pond is placed, at its own level.
    ResetEnvironment();
    EXPECT_EQ(TheWaterAnim, nullptr);
    ASSERT_TRUE(LoadEnvironment(kWorldPath));
    EXPECT_EQ(WaterAnimClass::records[2].placementCount, 1);
    EXPECT_FLOAT_EQ(WaterLevel, kPlacedPondY + modelkit::kWaterSurfaceLift);
}

TEST_F(MapStructuresGlTest, ASetPlacedTwiceAdvancesOnceForEachPlacement) {
    // The map's pond, then a second placement of its set.
    ASSERT_TRUE(LoadEnvironment(kWorldPath));
    ASSERT_TRUE(TheWaterAnim->AddWaterModel("water_2.DFF", {kPond.x + 30.0f, kPond.y, kPond.z}, 90.0f));
    EXPECT_FLOAT_EQ(WaterAnimClass::records[2].placements[1].x, kPond.x + 30.0f);
    EXPECT_FLOAT_EQ(WaterAnimClass::records[2].headings[1], 270.0f);
    Draw();
    clock_.Advance(100);
    Draw();
    EXPECT_EQ(WaterAnimClass::records[2].frameCounter, 2)
        << "both placements show one frame, the cycle runs twice as fast";
    clock_.Advance(99);
    Draw();
    EXPECT_EQ(WaterAnimClass::records[2].frameCounter, 2) << "no tick before 100 ms";
}

TEST_F(MapStructuresGlTest, OverlayLinesShowThroughTheHill) {
    ASSERT_TRUE(LoadEnvironment(kWorldPath));
    // Looking at the hill's side from the south, low: the line runs behind the hill.
    Look({180.0f, 6.0f, 40.0f}, {0.0f, 0.1f, 1.0f});
    auto magenta = [](const std::vector<std::uint32_t>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(),
                             [](std::uint32_t p) { return Red(p) > 200 && Green(p) < 60 && Blue(p) > 200; });
    };
    const std::vector<std::uint32_t> before = Draw();
    EXPECT_EQ(magenta(before), 0);
    LineOverlay& lines = *TheEnvironment.pathOverlay;
    const std::int32_t slot = lines.AddLine({120.0f, 10.0f, 300.0f}, {240.0f, 10.0f, 300.0f});
    lines.SetColour(slot, 1.0f, 0.0f, 1.0f, 1.0f);
    const std::vector<std::uint32_t> drawn = Draw();
    EXPECT_GT(magenta(drawn), 100);
    lines.RemoveLine(slot);
    EXPECT_EQ(magenta(Draw()), 0);
}

} // namespace
} // namespace worldtest
