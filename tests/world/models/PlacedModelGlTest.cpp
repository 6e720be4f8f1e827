#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "tests/world/models/PlacedModelGlFixture.h"
#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/ModelEngine.h"
#include "tools/modelkit/TaggedModels.h"
#include "util/VectorAngles.h"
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

// A kit model shows the outside of its boxes: a sun overhead lights the top of a cube seen from above it, a light
// from below lights nothing of it that the camera sees. Inside out, the camera saw the cube's far faces, its
// bottom among them, lit from below and dark under the sun.
TEST_F(PlacedModelGlTest, TheKitsBoxesShowTheirOutsideToTheSun) {
    const std::string cube = WriteModel("models/cube.dff", modelkit::MakeTaggedModel({{{0, 0, 0}, {}}}, 1.0f));
    auto* wrapper = new ClumpWrapperClass();
    ASSERT_EQ(wrapper->LoadClump(cube.c_str(), ClumpWrapperClass::kPartsAtomics), 1);
    wrapper->SetPosition({kAhead.x, kAhead.y - 3, kAhead.z});
    const engine::LightColor dim{0.25f, 0.25f, 0.25f, 1.0f};
    engine::LightSetColor(ambient_, &dim);
    engine::Light* sun = engine::LightCreate(engine::LightDirectional);
    engine::LightSetFrame(sun, engine::FrameCreate());
    const engine::LightColor white{1.0f, 1.0f, 1.0f, 1.0f};
    engine::LightSetColor(sun, &white);
    engine::WorldAddLight(world_, sun);
    // The brightest red of the cube's pixels with the light shining along `direction`.
    const auto brightest = [&](const Vector3& direction) {
        engine::Matrix aim = engine::kMatrixIdentity;
        QN_Util::OrientationFromDirection(&aim, direction);
        engine::FrameTransform(engine::LightGetFrame(sun), &aim, engine::MatrixCombineReplace);
        std::uint32_t red = 0;
        for (const std::uint32_t pixel : Draw()) {
            if ((pixel & 0xFFFFFF) != kClear) {
                red = std::max(red, pixel >> 16 & 0xFF);
            }
        }
        return red;
    };
    // The cube's picture is not in the folder: its material's white shows, times the light.
    EXPECT_GT(brightest({0, -1, 0}), 0xF0u) << "the top faces the sun";
    EXPECT_LT(brightest({0, 1, 0}), 0x50u) << "only the ambient light reaches what the camera sees";
    engine::WorldRemoveLight(world_, sun);
    engine::FrameDestroy(engine::LightGetFrame(sun));
    engine::LightSetFrame(sun, nullptr);
    engine::LightDestroy(sun);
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
        ClumpWrapperClass::PlaceAllClumps();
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

    ClumpWrapperClass::PlaceAllClumps();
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
