#include "world/effects/DebrisPool.h"

#include "engine/core/frame/Frame.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "shell/EnginePlugins.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/world/EffectPictures.h"
#include "tools/modelkit/world/EffectModels.h"

#include <gtest/gtest.h>

#include <cmath>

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

// Debris piece n of the kit is thrown up and out along z, turning over, and lands after two seconds: the frame
// below the model's root follows its animation step by step, whatever the root's placing and scale.
TEST_F(DebrisPoolTest, APieceFollowsItsAnimationWithTheSteps) {
    Prepare(true);
    DebrisPool debris;
    ASSERT_TRUE(debris.Spawn({10.0f, 0.0f, 5.0f}, 8.0f, 0, 1));
    const DebrisPiece& piece = debris.Piece(0);
    ASSERT_NE(piece.hierarchy, nullptr);
    const float out = 2 * datakit::kDebrisThrow;
    struct Pose {
        float seconds;
        float y;
        float z;
        float upZ;
    };
    float elapsed = 0.0f;
    for (const Pose& pose :
         {Pose{0.5f, datakit::kDebrisRise / 2, out / 4, 0.7071f}, Pose{1.0f, datakit::kDebrisRise, out / 2, 1.0f},
          Pose{1.5f, datakit::kDebrisRise / 2, 3 * out / 4, 0.7071f}}) {
        debris.Update(pose.seconds - elapsed);
        elapsed = pose.seconds;
        const engine::Matrix& frame = piece.hierarchy->nodes[0].frame->modelling;
        EXPECT_NEAR(frame.position.x, 0.0f, 1e-4f) << pose.seconds;
        EXPECT_NEAR(frame.position.y, pose.y, 1e-4f) << pose.seconds;
        EXPECT_NEAR(frame.position.z, pose.z, 1e-4f) << pose.seconds;
        EXPECT_NEAR(std::abs(frame.up.z), pose.upZ, 1e-3f) << pose.seconds;
    }
    debris.Update(0.5f);
    EXPECT_EQ(debris.InUse(), 1);
    debris.Update(0.02f);
    EXPECT_EQ(debris.InUse(), 0);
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
