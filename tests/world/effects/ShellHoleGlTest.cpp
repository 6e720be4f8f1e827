#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/world/toolkits/Bmp.h"
#include "platform/d3d/RenderState.h"
#include "shell/base/SharedState.h"
#include "tests/world/effects/SpritePoolsGlFixture.h"
#include "tools/datakit/screens/OverlayPictures.h"
#include "world/effects/ShellHole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace worldtest {
namespace {

namespace d3d = platform::d3d;

// Sixteen-bit textures keep four or five bits of a channel.
constexpr int kColourTolerance = 12;
constexpr float kScale = 47.0f;

bool NearColour(std::uint32_t pixel, std::uint32_t colour) {
    return std::abs(Red(pixel) - static_cast<int>(colour >> 16 & 0xFF)) <= kColourTolerance &&
           std::abs(Green(pixel) - static_cast<int>(colour >> 8 & 0xFF)) <= kColourTolerance &&
           std::abs(Blue(pixel) - static_cast<int>(colour & 0xFF)) <= kColourTolerance;
}

struct Centroid {
    float x = 0.0f;
    float y = 0.0f;
    int count = 0;
};

// Where the pixels of a colour lie on a frame: how many, and their mean column and row.
Centroid ColourCentroid(const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
    Centroid c;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (NearColour(pixels[i], colour)) {
            c.x += static_cast<float>(i % 1024);
            c.y += static_cast<float>(i / 1024);
            ++c.count;
        }
    }
    if (c.count > 0) {
        c.x /= static_cast<float>(c.count);
        c.y /= static_cast<float>(c.count);
    }
    return c;
}

// The data kit's mark pictures in the folder, the camera above the target looking down, a battle on.
class ShellHoleGlTest : public SpritePoolsGlTest {
protected:
    void SetUp() override {
        SpritePoolsGlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        engine::BmpRegisterFileFormat();
        for (const datakit::TextureFile& file : datakit::OverlayPictureFiles()) {
            folder_.WriteFile("textures/effects/" + file.name, file.bytes);
        }
        holes_ = std::make_unique<ShellHole>();
        Look({kTarget.x, 60.0f, kTarget.z}, {0.0f, -1.0f, 0.001f});
        shell::BattleCreated = true;
    }
    void TearDown() override {
        shell::BattleCreated = false;
        holes_.reset();
        SpritePoolsGlTest::TearDown();
    }

    // The centroid of the scorched blast's sunlit wall with one mark at the target turned by the angle.
    Centroid SunlitWallOfMarkTurnedBy(float angle) {
        holes_ = std::make_unique<ShellHole>();
        EXPECT_EQ(holes_->AddHole(kTarget, 1, angle, kScale, true), 0);
        return ColourCentroid(StepAndDrawFrame(0.0f),
                              datakit::OverlaySunlitColour(datakit::OverlayPictureColour("Blast_C")));
    }

    std::unique_ptr<ShellHole> holes_;
};

// A mark turns by its angle in radians: seen from above, a quarter turn moves its sunlit wall from one axis of the
// screen to the other round the mark's middle, a half turn to the other side.
TEST_F(ShellHoleGlTest, AMarkTurnsByItsAngleInRadians) {
    const Centroid middle{512.0f, 384.0f, 1};
    const Centroid still = SunlitWallOfMarkTurnedBy(0.0f);
    const Centroid quarter = SunlitWallOfMarkTurnedBy(std::numbers::pi_v<float> / 2.0f);
    const Centroid half = SunlitWallOfMarkTurnedBy(std::numbers::pi_v<float>);
    ASSERT_GT(still.count, 20);
    ASSERT_GT(quarter.count, 20);
    ASSERT_GT(half.count, 20);
    const float ax = still.x - middle.x;
    const float ay = still.y - middle.y;
    const float bx = quarter.x - middle.x;
    const float by = quarter.y - middle.y;
    // The screen's two axes may be scaled apart, so each offset is judged by the axis it lies along.
    EXPECT_GT(std::fabs(ax), 10.0f) << "unturned, the wall lies off the middle along one axis";
    EXPECT_LT(std::fabs(ay), 0.1f * std::fabs(ax));
    EXPECT_GT(std::fabs(by), 10.0f) << "a quarter turn puts it on the other axis";
    EXPECT_LT(std::fabs(bx), 0.1f * std::fabs(by));
    EXPECT_NEAR(half.x - middle.x, -ax, 3.0f);
    EXPECT_NEAR(half.y - middle.y, -ay, 3.0f);
}

// Each kind of mark shows its picture where it lies: a blast one of two, a scorched one the third blast, a fire's its
// burn. Seen from above, a mark a few units along +x from the target moves its body along one screen axis.
TEST_F(ShellHoleGlTest, EachKindOfMarkShowsItsPictureWhereItLies) {
    struct Case {
        const char* what;
        std::int32_t effectType;
        bool scorched;
        // The pictures one of which shows.
        std::vector<const char*> pictures;
    };
    for (const Case& c :
         {Case{"a blast", 1, false, {"Blast_A", "Blast_B"}}, Case{"a scorched blast", 1, true, {"Blast_C"}},
          Case{"a fire's burn", ShellHole::kFireEffect, true, {"Burn_a"}}}) {
        SCOPED_TRACE(c.what);
        std::vector<Centroid> seen;
        for (const float along : {0.0f, 4.0f}) {
            holes_ = std::make_unique<ShellHole>();
            const std::int32_t slot =
                holes_->AddHole({kTarget.x + along, kTarget.y, kTarget.z}, c.effectType, 0.0f, kScale, c.scorched);
            ASSERT_EQ(slot, 0);
            const std::vector<std::uint32_t> pixels = StepAndDrawFrame(0.0f);
            Centroid found;
            for (const char* picture : c.pictures) {
                const Centroid spot = ColourCentroid(pixels, datakit::OverlayPictureColour(picture));
                found = spot.count > found.count ? spot : found;
            }
            EXPECT_GT(found.count, 20);
            seen.push_back(found);
        }
        ASSERT_EQ(seen.size(), 2u);
        const float moved = std::hypot(seen[1].x - seen[0].x, seen[1].y - seen[0].y);
        EXPECT_GT(moved, 10.0f) << "the moved mark's body moves with it";
        EXPECT_TRUE(std::fabs(seen[1].x - seen[0].x) < 2.0f || std::fabs(seen[1].y - seen[0].y) < 2.0f)
            << "along one screen axis";
    }
}

// The marks draw blended over the ground without touching the depth buffer, and every state they change is put back.
TEST_F(ShellHoleGlTest, TheMarksPutBackTheStatesTheyChange) {
    d3d::Device& device = *TheEnvironment.device;
    holes_->AddHole(kTarget, 2, 0.0f, kScale, true);
    ASSERT_TRUE(rig_.Begin(0xFF000000));
    device.SetRenderState(d3d::RenderState::CullMode, d3d::Cull::CounterClockwise);
    device.SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::Zero);
    device.SetRenderState(d3d::RenderState::Lighting, 1);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 1);
    holes_->Render();
    std::uint32_t cull = 0;
    std::uint32_t destBlend = 0;
    std::uint32_t lighting = 0;
    std::uintptr_t zWrite = 0;
    device.GetRenderState(d3d::RenderState::CullMode, cull);
    device.GetRenderState(d3d::RenderState::DestBlend, destBlend);
    device.GetRenderState(d3d::RenderState::Lighting, lighting);
    engine::RenderStateGet(engine::RenderStateZWriteEnable, &zWrite);
    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    EXPECT_TRUE(rig_.End());
    EXPECT_EQ(cull, d3d::Cull::CounterClockwise);
    EXPECT_EQ(destBlend, d3d::Blend::Zero);
    EXPECT_EQ(lighting, 1u);
    EXPECT_EQ(zWrite, 1u);
    EXPECT_GT(ColourCentroid(pixels, datakit::OverlayPictureColour("Burn_a")).count, 20) << "a fire's burn mark";
}

// Before the first explosion, and without a battle, nothing is drawn.
TEST_F(ShellHoleGlTest, NothingShowsWithoutMarksOrBattle) {
    EXPECT_EQ(ColourCentroid(StepAndDrawFrame(0.0f), datakit::OverlayPictureColour("Blast_C")).count, 0);
    holes_->AddHole(kTarget, 1, 0.0f, kScale, true);
    shell::BattleCreated = false;
    EXPECT_EQ(ColourCentroid(StepAndDrawFrame(0.0f), datakit::OverlayPictureColour("Blast_C")).count, 0);
}

} // namespace
} // namespace worldtest
