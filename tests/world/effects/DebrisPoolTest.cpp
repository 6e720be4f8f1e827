#include "world/effects/DebrisPool.h"

#include "shell/EnginePlugins.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/EffectPictures.h"
#include "tools/modelkit/EffectModels.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

constexpr float kStep = 0.035f;

// A folder holding the kit's debris models and animations, or nothing; the engine started with the model plugins
// inside it.
class DebrisPoolTest : public enginetest::EngineTest {
protected:
    void Prepare(bool withModels) {
        if (withModels) {
            for (const modelkit::ModelFile& file : modelkit::EffectModelFiles()) {
                fixture_.WriteFile(file.name, file.bytes);
            }
            for (const datakit::TextureFile& file : datakit::EffectAnimationFiles()) {
                fixture_.WriteFile(file.name, file.bytes);
            }
        }
        ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice([] { return shell::AttachEnginePlugins() != 0; }));
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_{fixture_.Path()};
};

TEST_F(DebrisPoolTest, TheThirtyFirstPieceIsRefusedAndEachGoesAfterItsLifetime) {
    Prepare(true);
    DebrisPool debris;
    for (int i = 0; i < DebrisPool::kSlots; ++i) {
        EXPECT_TRUE(debris.Spawn({10.0f, 0.0f, static_cast<float>(i)}, 8.0f, i % DebrisPool::kFiles, i % 3)) << i;
    }
    EXPECT_EQ(debris.InUse(), DebrisPool::kSlots);
    EXPECT_NE(debris.Piece(0).model->GetClump(), nullptr);
    EXPECT_FALSE(debris.Spawn({}, 8.0f, 0, 0));
    EXPECT_EQ(debris.InUse(), DebrisPool::kSlots);
    // 2.01 s have passed at the 58th step of 35 ms, not at the 57th.
    for (int step = 1; step <= 57; ++step) {
        debris.Update(kStep);
    }
    EXPECT_EQ(debris.InUse(), DebrisPool::kSlots);
    debris.Update(kStep);
    EXPECT_EQ(debris.InUse(), 0);
    EXPECT_EQ(debris.Piece(0).model->GetClump(), nullptr);
}

// A missing file is logged, not shown in an error box; the spawns needing it fail, their slots timed out as usual.
TEST_F(DebrisPoolTest, MissingFilesFailTheirSpawnsQuietly) {
    Prepare(false);
    testing::internal::CaptureStderr();
    DebrisPool debris;
    EXPECT_FALSE(debris.Spawn({}, 8.0f, 0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Unable to open"), std::string::npos);
    EXPECT_EQ(debris.InUse(), 1);
    for (int step = 0; step < 58; ++step) {
        debris.Update(kStep);
    }
    EXPECT_EQ(debris.InUse(), 0);
}

TEST_F(DebrisPoolTest, AKindOrVariantOutsideTheFilesSpawnsNothingVisible) {
    Prepare(true);
    DebrisPool debris;
    for (const auto& [kind, variant] : {std::pair{5, 0}, std::pair{-1, 0}, std::pair{0, 5}, std::pair{0, -1}}) {
        EXPECT_FALSE(debris.Spawn({}, 8.0f, kind, variant)) << kind << " " << variant;
    }
}

} // namespace
} // namespace worldtest
