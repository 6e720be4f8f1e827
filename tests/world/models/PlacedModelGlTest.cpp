#include "engine/core/frame/Frame.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "shell/EnginePlugins.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/AnimationChunkWriter.h"
#include "tools/datakit/SoldierSkeleton.h"
#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/ModelEngine.h"
#include "tools/modelkit/TaggedModels.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/collide/LineHitList.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ClumpWrapper.h"
#include "world/models/TranslucentAtomics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace worldtest {
namespace {

using engine::Vector3;
using enginetest::CameraRig;

constexpr std::uint32_t kClear = 0x203040;
constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kMiddleRow = 384;
// The camera stands inside the battle world looking along +z; models are placed ten units ahead of it.
constexpr Vector3 kEye{100, 5, 100};
constexpr Vector3 kAhead{100, 5, 110};

bool AttachGamePlugins() {
    return shell::AttachEnginePlugins() != 0;
}

// The middle row's runs of pixels that are not the background, as (first column, length).
std::vector<std::pair<std::int32_t, std::int32_t>> CoveredRuns(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;
    for (std::int32_t x = 0; x < kScreenWidth; ++x) {
        if ((enginetest::PixelAt(pixels, x, kMiddleRow) & 0xFFFFFF) == kClear) {
            continue;
        }
        if (!runs.empty() && runs.back().first + runs.back().second == x) {
            ++runs.back().second;
        } else {
            runs.emplace_back(x, 1);
        }
    }
    return runs;
}

std::int32_t Covered(const std::vector<std::uint32_t>& pixels) {
    return static_cast<std::int32_t>(
        std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != kClear; }));
}

// The game's engine with its plugins, a battle world lit by a white ambient light around the camera, and the
// environment's world pointing at it: placed models go into it as in a battle.
class PlacedModelGlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, AttachGamePlugins));
        world_ = CreateBattleWorld();
        ASSERT_NE(world_, nullptr);
        TheEnvironment.world = world_;
        engine::FrameTranslate(rig_.Frame(), &kEye, engine::MatrixCombineReplace);
        engine::WorldAddCamera(world_, rig_.Camera());
        ambient_ = engine::LightCreate(engine::LightAmbient);
        const engine::LightColor white{1.0f, 1.0f, 1.0f, 1.0f};
        engine::LightSetColor(ambient_, &white);
        engine::WorldAddLight(world_, ambient_);
    }
    void TearDown() override {
        CleanupAllClumps();
        engine::WorldRemoveLight(world_, ambient_);
        engine::LightDestroy(ambient_);
        engine::WorldRemoveCamera(world_, rig_.Camera());
        engine::WorldDestroy(world_);
        TheEnvironment.world = nullptr;
        rig_.Stop();
    }

    std::string WriteModel(const char* name, engine::Clump* clump) {
        EXPECT_NE(clump, nullptr);
        folder_.WriteFile(name, modelkit::ClumpFile(clump));
        engine::ClumpDestroy(clump);
        return name;
    }

    // The early pass, then the world drawn.
    std::vector<std::uint32_t> Draw() {
        shell::Updateable::UpdateAll(0.035f, 0);
        engine::FrameSyncDirty();
        engine::CameraBuildSectorList(rig_.Camera());
        EXPECT_TRUE(rig_.Begin(0xFF000000 | kClear));
        EXPECT_EQ(engine::WorldRender(world_), world_);
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        return pixels;
    }

    CameraRig rig_;
    engine::EngineWorld* world_ = nullptr;
    engine::Light* ambient_ = nullptr;
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(PlacedModelGlTest, AModelFollowsItsPositionAndHeadingAndALineMeetsItsPart) {
    // Three cubes in a row along the model's x, a unit apart.
    const std::string row = WriteModel(
        "models/row.dff", modelkit::MakeTaggedModel({{{-2, 0, 0}, {}}, {{0, 0, 0}, {}}, {{2, 0, 0}, {}}}, 0.5f));
    auto* wrapper = new ClumpWrapperClass();
    ASSERT_EQ(wrapper->LoadClump(row.c_str(), ClumpWrapperClass::kPartsAtomics), 1);
    wrapper->SetPosition(kAhead);

    const std::vector<std::uint32_t> ahead = Draw();
    const auto runs = CoveredRuns(ahead);
    ASSERT_EQ(runs.size(), 3u) << "three cubes across the view";
    const std::int32_t middle = runs[1].first + runs[1].second / 2;
    EXPECT_NEAR(middle, kScreenWidth / 2, 2) << "the middle cube straight ahead";

    wrapper->SetPosition({kAhead.x + 1, kAhead.y, kAhead.z});
    const auto moved = CoveredRuns(Draw());
    ASSERT_EQ(moved.size(), 3u);
    const std::int32_t shift = moved[1].first - runs[1].first;
    EXPECT_GT(std::abs(shift), 20) << "the model moved with its position";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(moved[i].first - runs[i].first > 0, shift > 0) << "every cube the same way, cube " << i;
    }

    // A quarter turn lines the cubes up along the view: one run, the nearest cube hiding the others.
    wrapper->SetPosition(kAhead);
    wrapper->SetHeading(1.5707964f);
    const auto turned = CoveredRuns(Draw());
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_GT(turned[0].second, runs[1].second) << "the nearest cube, two units closer, looks wider";

    wrapper->SetHeading(0.0f);
    EXPECT_EQ(Draw(), ahead) << "back where it was, drawn as before";

    // A line from the eye straight ahead meets the middle cube: its centre is recorded.
    EXPECT_TRUE(Collideable::AnyHitOnLine(kEye, {kEye.x, kEye.y, kEye.z + 50}, Collideable::CategoryPlacedModel));
    ASSERT_EQ(TheLineHitList.Count(), 1);
    EXPECT_EQ(TheLineHitList[0].object, wrapper);
    EXPECT_NEAR(TheLineHitList[0].point.x, kAhead.x, 1e-4f);
    EXPECT_NEAR(TheLineHitList[0].point.z, kAhead.z, 1e-4f);
    EXPECT_FALSE(Collideable::AnyHitOnLine({kEye.x + 1, kEye.y, kEye.z}, {kEye.x + 1, kEye.y, kEye.z + 50},
                                           Collideable::CategoryPlacedModel))
        << "between the cubes";
}

TEST_F(PlacedModelGlTest, AFigureAnimatesFromItsAnimationFile) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    const std::string figure =
        WriteModel("models/figure.dff", modelkit::MakeFigureBelowBareRoot(skeleton.substr(engine::kChunkHeaderSize)));
    folder_.WriteFile("models/walk.anm", datakit::AnimationChunk(datakit::PlayOrderedAnimation(
                                             datakit::SoldierWalk(), datakit::kSoldierWalkDuration)));
    auto* wrapper = new ClumpWrapperClass();
    ASSERT_EQ(wrapper->LoadClump(figure.c_str(), ClumpWrapperClass::kPartsAtomics), 1);
    // Seen from the side, three units away, the pelvis at the eye's height.
    wrapper->SetPosition({kEye.x, kEye.y - 1, kEye.z + 3});
    wrapper->SetHeading(1.5707964f);
    ASSERT_TRUE(wrapper->LoadAnimation("models/walk.anm"));
    engine::Hierarchy* hierarchy = wrapper->GetHierarchy();
    ASSERT_NE(hierarchy, nullptr);

    // As in a battle step: the early pass places the model, then the animation poses it.
    const auto pose = [&](float time) {
        shell::Updateable::UpdateAll(0.035f, 0);
        EXPECT_EQ(engine::HierarchySetAnimationTime(hierarchy, time), 1);
        EXPECT_EQ(engine::HierarchyUpdateMatrices(hierarchy), 1);
        return Draw();
    };
    const std::vector<std::uint32_t> start = pose(0.0f);
    const std::vector<std::uint32_t> stride = pose(datakit::kSoldierWalkDuration / 4);
    EXPECT_GT(Covered(start), 0) << "the figure stands in view";
    EXPECT_GT(Covered(stride), 0);
    EXPECT_NE(start, stride) << "the walk moved its limbs";
    EXPECT_EQ(pose(0.0f), start) << "the same time, the same pose";

    wrapper->SetPosition({kEye.x + 50, kEye.y - 1, kEye.z + 3});
    EXPECT_EQ(Covered(pose(0.0f)), 0) << "the posed figure follows its position out of view";

    engine::Animation* walk = wrapper->GetAnimation();
    delete wrapper;
    engine::AnimationDestroy(walk);
}

TEST_F(PlacedModelGlTest, ATranslucentModelIsDrawnAfterTheOpaqueOnesBehindIt) {
    // Half-clear blue glass four units ahead of an opaque red wall, the glass added to the world first.
    const auto pane = [](const Vector3& half, engine::Rgba colour) {
        engine::EngineFrame* root = modelkit::FrameAt(nullptr, {0, 0, 0});
        engine::Clump* clump = modelkit::Assemble(root, {{root, {0, 0, 0}, half, "pane", colour}});
        // Drawn in the material's colour and alpha.
        for (engine::Atomic* atomic : ClumpAtomics(clump)) {
            atomic->geometry->flags |= engine::GeometryModulateMaterialColor;
        }
        return clump;
    };
    const std::string glass = WriteModel("models/glass.dff", pane({1, 1, 0.1f}, {0, 0, 255, 128}));
    const std::string wall = WriteModel("models/wall.dff", pane({3, 3, 0.1f}, {255, 0, 0, 255}));
    auto* front = new ClumpWrapperClass();
    ASSERT_EQ(front->LoadClump(glass.c_str(), ClumpWrapperClass::kPartsNone), 1);
    front->SetPosition(kAhead);
    auto* back = new ClumpWrapperClass();
    ASSERT_EQ(back->LoadClump(wall.c_str(), ClumpWrapperClass::kPartsNone), 1);
    back->SetPosition({kAhead.x, kAhead.y, kAhead.z + 4});

    shell::Updateable::UpdateAll(0.035f, 0);
    engine::FrameSyncDirty();
    engine::CameraBuildSectorList(rig_.Camera());
    ASSERT_TRUE(rig_.Begin(0xFF000000 | kClear));
    engine::WorldRender(world_);
    EXPECT_EQ(SortedTranslucentCount(), 1) << "the glass waits for the end of the world render";
    FreeTranslucentAtomics();
    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    ASSERT_TRUE(rig_.End());
    const std::uint32_t middle = enginetest::PixelAt(pixels, kScreenWidth / 2, kMiddleRow);
    EXPECT_GT(middle >> 16 & 0xFF, 0x50u) << "the wall shows through the glass: " << std::hex << middle;
    EXPECT_GT(middle & 0xFF, 0x50u) << "tinted by it: " << std::hex << middle;
    // Beside the glass the wall is red alone.
    std::int32_t redAlone = 0;
    for (std::int32_t x = 0; x < kScreenWidth; ++x) {
        const std::uint32_t p = enginetest::PixelAt(pixels, x, kMiddleRow);
        redAlone += (p >> 16 & 0xFF) > 0x50 && (p & 0xFF) < 0x20 ? 1 : 0;
    }
    EXPECT_GT(redAlone, 20);
}

} // namespace
} // namespace worldtest
