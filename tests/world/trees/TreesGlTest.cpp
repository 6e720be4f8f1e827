/*
 * Tests the trees by the pixels they leave on a real device: fading near the viewer, swaying,
 * clipping of grass, device states and the loading of species. SetUp writes models, textures and a
 * small world file to a folder and fills the global tree settings; a test then calls ReleaseTrees,
 * so that the species load with those settings, and the drawing tests load the world after it.
 * Place moves the camera and the viewer, and StepAndDraw advances the world one step and returns
 * the picture.
 */
#include "engine/core/frame/Frame.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "shell/base/Renderable.h"
#include "shell/base/SharedState.h"
#include "shell/base/Updateable.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/support/GamePlugins.h"
#include "tests/world/support/OneBoxTree.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/painting/Picture.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/ModelEngine.h"
#include "util/VectorAngles.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/ViewerPosition.h"
#include "world/collide/MeshSnapshot.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/trees/TreeModels.h"
#include "world/trees/TreeSettings.h"
#include "world/trees/Trees.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace worldtest {
namespace {

using engine::Vector3;
using enginetest::CameraRig;

// The two colours differ in blue alone, 0x20 against 0xD0, and that is what IsOak and IsGrass tell
// them apart by.
constexpr std::uint32_t kOak = 0xD02020;
constexpr std::uint32_t kGrass = 0xD020D0;
constexpr Vector3 kTree{100.0f, 0.0f, 100.0f};
constexpr Vector3 kGrassAt{140.0f, 0.0f, 100.0f};

// The world's lights as a frame prepares them: lighting on under a white ambient light, so that a tree's colour is its
// texture's and its material alpha reaches the pixels.
class WhiteAmbient : public FrameLighting {
public:
    void PrepareFrame() override {
        platform::d3d::Device* device = EnvironmentDevice();
        device->SetRenderState(platform::d3d::RenderState::Lighting, 1);
        device->SetRenderState(platform::d3d::RenderState::Ambient, 0xFFFFFFFF);
    }
    void ApplyLights() override {}
};

// The limits lie well away from 0xD0 and 0x20, so a somewhat altered pixel still counts as oak.
// The top byte is not looked at.
bool IsOak(std::uint32_t p) {
    return (p >> 16 & 0xFF) > 0x70 && (p >> 8 & 0xFF) < 0x50 && (p & 0xFF) < 0x50;
}

bool IsGrass(std::uint32_t p) {
    return (p >> 16 & 0xFF) > 0x70 && (p >> 8 & 0xFF) < 0x50 && (p & 0xFF) > 0x70;
}

// The game's engine and environment on a real device, Hill 108's land with an oak and a grass record, and the oak's
// and grass's models and textures in the test's folder.
class TreesGlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, AttachGamePlugins));
        EnvironmentInitParams params;
        params.camera = rig_.Camera();
        ASSERT_TRUE(InitEnvironmentSystem(params));
        TheEnvironment.lights = &lights_;
        // The reset comes before the tree settings made below, which it would otherwise undo.
        ResetTreeSettings();
        for (std::int32_t n = 0; n < kTreeLevels; ++n) {
            // The oak is the same box at each level, so its picture does not depend on the level
            // chosen; the grass model is made for its level.
            WriteModel("models/trees/oak_" + std::to_string(n) + ".dff", OneBoxTree("oak", 8.0f));
            WriteModel("models/trees/grass_" + std::to_string(n) + ".dff",
                       modelkit::MakeTreeSpeciesLevel({"grass", 1.0f}, n));
        }
        folder_.WriteFile("textures/oak.bmp", datakit::Bmp24File(datakit::Picture(64, 64, kOak)));
        folder_.WriteFile("textures/grass.bmp", datakit::Bmp24File(datakit::Picture(64, 64, kGrass)));
        std::string world = datakit::WldHeaderChunk(2);
        world += datakit::WldSettingsChunk(datakit::Hill108Settings());
        world += datakit::WldChunk(25, datakit::WldLandPayload(datakit::Hill108Land()));
        world += datakit::WldChunk(13, datakit::Hill108TerrainLogicPayload());
        world += datakit::WldChunk(19, datakit::WldTreesPayload({{kTree.x, kTree.z, 0}, {kGrassAt.x, kGrassAt.z, 26}}));
        world += datakit::WldEndChunk();
        folder_.WriteFile("models/world/trees.wld", world);
        // The reset turned sorting on, and while it is on no species model loads, as the last test
        // shows.
        TreeAlphaSort = 0;
        TreeSpeciesNames[0] = "oak";
        TreeSpeciesNames[26] = "grass";
        // Left at its start value of 0, this entry would point the grass record at the oak's slot.
        TreeSettings.speciesMap[26] = 26;
        // These distances are squared, so this is 1000 units, far more than the camera ever stands
        // off in these tests.
        TreeSettings.lodDistances.fill(1.0e6f);
    }
    void TearDown() override {
        // The trees go first, while the environment and its device still exist.
        ClearTrees();
        ResetTreeSettings();
        // Tests change these two globals, so they are put back: 225 is 15 squared and 3600 is 60
        // squared.
        shell::DetailDistanceSquared = 225.0f;
        shell::GrassClipDistanceSquared = 3600.0f;
        TheEnvironment.lights = nullptr;
        ShutdownEnvironmentSystem();
        rig_.Stop();
    }

    // Takes over the clump: it is turned into file bytes and then destroyed, so the caller must
    // not use it again. A null clump fails the test and writes no file.
    void WriteModel(const std::string& name, engine::Clump* clump) {
        ASSERT_NE(clump, nullptr);
        folder_.WriteFile(name, modelkit::ClumpFile(clump));
        engine::ClumpDestroy(clump);
    }

    static float Ground(const Vector3& at) { return datakit::Hill108Height(at.x, at.z); }

    // The camera at `eye` looking along `direction`.
    void Place(const Vector3& eye, const Vector3& direction) {
        engine::Matrix matrix = engine::kMatrixIdentity;
        QN_Util::OrientationFromDirection(&matrix, direction);
        matrix.position = eye;
        engine::FrameTransform(rig_.Frame(), &matrix, engine::MatrixCombineReplace);
        // The viewer's position is set apart from the camera's frame, so both have to move
        // together, or fading and clipping would be measured from the old place.
        SetViewerPosition(eye.x, eye.y, eye.z);
    }

    // A step (the land's window, then the trees), then the land before the world and the trees after it.
    std::vector<std::uint32_t> StepAndDraw() {
        // Each call is a further step of the world, so the trees also sway on between two
        // pictures.
        shell::Updateable::UpdateAll(0.035f, 1);
        // The function returns a value, so it cannot use the ASSERT forms, which return without
        // one.
        EXPECT_TRUE(rig_.Begin(TheEnvironment.settings->FogColourArgb()));
        shell::Renderable::RenderBeforeWorld();
        // The white ambient light has to be in place before the trees are drawn by the next call.
        PrepareEnvironmentLights();
        shell::Renderable::RenderAfterWorld();
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        return pixels;
    }

    static std::int32_t Count(const std::vector<std::uint32_t>& pixels, bool (*test)(std::uint32_t)) {
        return static_cast<std::int32_t>(std::count_if(pixels.begin(), pixels.end(), test));
    }

    CameraRig rig_;
    WhiteAmbient lights_;
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(TreesGlTest, ATreeFadesNearTheViewerAndSwaysBetweenSteps) {
    // ReleaseTrees also loads the species again, which is how the names and files provided by
    // SetUp take effect.
    ReleaseTrees();
    ASSERT_TRUE(LoadEnvironment("models\\world\\trees.wld"));
    ASSERT_TRUE(TreesLoaded());
    const float base = Ground(kTree);
    // From 20 units (d2 above the near fade of 225) the oak stands whole; from 10 (d2 116) it is about half clear.
    Place({kTree.x, base + 4.0f, kTree.z - 20.0f}, {0, 0, 1});
    const std::uint32_t whole = enginetest::PixelAt(StepAndDraw(), 512, 384);
    EXPECT_TRUE(IsOak(whole)) << std::hex << whole;
    Place({kTree.x, base + 4.0f, kTree.z - 10.0f}, {0, 0, 1});
    const std::uint32_t faded = enginetest::PixelAt(StepAndDraw(), 512, 384);
    EXPECT_LT((faded >> 16 & 0xFF) + 0x10, whole >> 16 & 0xFF) << std::hex << faded << " over " << whole;
    // The same view without the oak gives the colour of the field behind it, which the comparison
    // below needs.
    shell::DetailDistanceSquared = shell::kDetailFar;
    const std::vector<std::uint32_t> bare = StepAndDraw();
    EXPECT_EQ(Count(bare, IsOak), 0) << "the far setting hides trees within 75 units";
    shell::DetailDistanceSquared = 225.0f;
    // Half clear, the oak's pixel lies nearer the field behind it than the whole oak does.
    const auto apart = [](std::uint32_t a, std::uint32_t b) {
        // Adds up the differences in red, green and blue: 0xD02020 against 0x802040 gives 0x50 +
        // 0x20 = 112.
        std::int32_t sum = 0;
        for (const int shift : {16, 8, 0}) {
            sum +=
                std::abs(static_cast<std::int32_t>(a >> shift & 0xFF) - static_cast<std::int32_t>(b >> shift & 0xFF));
        }
        return sum;
    };
    const std::uint32_t field = enginetest::PixelAt(bare, 512, 384);
    EXPECT_LT(apart(faded, field) + 0x20, apart(whole, field))
        << "the field behind shows through: " << std::hex << faded << " between " << whole << " and " << field;

    // Leaning ten degrees a step toward the side: the crown's pixels move from one step to the next.
    for (TreeInstance* tree = FirstTree(); tree != nullptr; tree = tree->next) {
        // Limits of 60 are wide enough that two steps from 0 do not turn back, so both lean the
        // crown the same way.
        tree->leanSpeed = 20.0f;
        tree->leanMax = 60.0f;
        tree->leanMin = -60.0f;
        tree->lean = 0.0f;
    }
    // At 40 units d2 is 1616, well past the near fade, so the oak keeps its full colour for IsOak.
    Place({kTree.x, base + 4.0f, kTree.z - 40.0f}, {0, 0, 1});
    const auto crownCentre = [](const std::vector<std::uint32_t>& pixels) {
        // The mean x of the oak's pixels in the upper 384 rows, where the crown is. With no such
        // pixel the result is -1, which the assertions below catch before two empty pictures could
        // be compared.
        std::int64_t sum = 0;
        std::int64_t count = 0;
        for (std::int32_t y = 0; y < 384; ++y) {
            for (std::int32_t x = 0; x < 1024; ++x) {
                if (IsOak(enginetest::PixelAt(pixels, x, y))) {
                    sum += x;
                    ++count;
                }
            }
        }
        return count == 0 ? -1.0 : static_cast<double>(sum) / static_cast<double>(count);
    };
    const double first = crownCentre(StepAndDraw());
    const double second = crownCentre(StepAndDraw());
    ASSERT_GE(first, 0.0);
    ASSERT_GE(second, 0.0);
    EXPECT_GT(std::abs(second - first), 5.0) << first << " then " << second;
}

TEST_F(TreesGlTest, DrawingTreesLeavesEveryDeviceStateAsItFoundIt) {
    ReleaseTrees();
    ASSERT_TRUE(LoadEnvironment("models\\world\\trees.wld"));
    Place({kTree.x, Ground(kTree) + 4.0f, kTree.z - 20.0f}, {0, 0, 1});
    StepAndDraw();
    // With an empty draw list the checks below would pass without a single tree having been drawn.
    ASSERT_NE(TreeDrawList[0], nullptr);
    namespace d3d = platform::d3d;
    using RS = d3d::RenderState;
    using TS = d3d::TextureStageState;
    // Values no tree sets, so that a state left changed shows.
    const std::pair<std::uint32_t, std::uint32_t> stage[] = {
        {TS::AlphaArg1, d3d::TextureArg::Diffuse}, {TS::AlphaArg2, d3d::TextureArg::Diffuse},
        {TS::AlphaOp, d3d::TextureOp::SelectArg1}, {TS::MinFilter, d3d::MinFilter::Linear},
        {TS::MagFilter, d3d::MagFilter::Linear},   {TS::Address, d3d::TextureAddress::Clamp}};
    const std::pair<std::uint32_t, std::uint32_t> render[] = {
        {RS::CullMode, d3d::Cull::CounterClockwise}, {RS::AlphaBlendEnable, 0}, {RS::AlphaTestEnable, 0},
        {RS::AlphaFunc, d3d::Compare::Always},       {RS::AlphaRef, 7},         {RS::SrcBlend, d3d::Blend::One}};
    ASSERT_TRUE(rig_.Begin());
    d3d::Device& device = *EnvironmentDevice();
    for (const auto& [state, value] : stage) {
        device.SetTextureStageState(0, state, value);
    }
    for (const auto& [state, value] : render) {
        device.SetRenderState(state, value);
    }
    // Only the trees are drawn between setting the states and reading them back, so a changed
    // value can only be their doing.
    TheTreeRenderer()->Render();
    for (const auto& [state, value] : stage) {
        std::uint32_t now = 0;
        device.GetTextureStageState(0, state, now);
        EXPECT_EQ(now, value) << "stage state " << state;
    }
    for (const auto& [state, value] : render) {
        std::uint32_t now = 0;
        device.GetRenderState(state, now);
        EXPECT_EQ(now, value) << "render state " << state;
    }
    EXPECT_TRUE(rig_.End());
}

TEST_F(TreesGlTest, GrassIsDrawnWithinItsClipDistanceOnly) {
    ReleaseTrees();
    ASSERT_TRUE(LoadEnvironment("models\\world\\trees.wld"));
    const float base = Ground(kGrassAt);
    // The grass is 30 units ahead and 3 below, so d2 is 909: under the clip of 3600 and over the
    // 400 set later.
    Place({kGrassAt.x, base + 3.0f, kGrassAt.z - 30.0f}, {0, -0.1f, 1});
    EXPECT_GT(Count(StepAndDraw(), IsGrass), 50) << "30 units within a clip of 60";
    shell::GrassClipDistanceSquared = 20.0f * 20.0f;
    EXPECT_EQ(Count(StepAndDraw(), IsGrass), 0) << "beyond a clip of 20";
}

TEST_F(TreesGlTest, SpeciesLoadAsFarAsTheCountReachesAndShareTheirSourcesTextures) {
    // 14 gets another name than 13, so a texture shared by the two cannot come from equal names.
    for (std::int32_t species : {13, 14, 24, 25, 26}) {
        TreeSpeciesNames[static_cast<std::size_t>(species)] = species == 14 ? "grass" : "oak";
    }
    // The count acts as the last species loaded, not as one past it: 24 still loads species 24,
    // while 25 stays out although it has a name and files.
    TreeSpeciesCount = 24;
    ReleaseTrees();
    EXPECT_NE(TreeModel(24, 4), nullptr);
    EXPECT_EQ(TreeModel(25, 4), nullptr) << "a count of 24 stops before 25";
    ASSERT_NE(TreeTexture(13), nullptr);
    EXPECT_EQ(TreeTexture(14), TreeTexture(13)) << "14 draws with 13's texture though its own file exists";
    EXPECT_EQ(TreeTexture(0), TreeTexture(13)) << "both oak.bmp";
    EXPECT_EQ(TreeModel(1, 0), nullptr) << "no name, no model";
    for (const MeshSnapshot::Vertex& v : TreeModel(0, 3)->Vertices()) {
        ASSERT_EQ(v.ny, 1.0f) << "every normal points up, so a crown is lit alike on every side";
        ASSERT_EQ(v.nx, 0.0f);
    }

    TreeSpeciesCount = 25;
    ReleaseTrees();
    const MeshSnapshot* once = TreeModel(25, 2);
    EXPECT_NE(once, nullptr);
    EXPECT_EQ(TreeModel(26, 2), nullptr);
    ReleaseTrees();
    EXPECT_NE(TreeModel(25, 2), nullptr) << "released and loaded again";
    ASSERT_NE(TreeTexture(0), nullptr);
    EXPECT_EQ(TreeTexture(14), TreeTexture(13));
    // Unlike ReleaseTrees, ClearTrees drops the models and textures without loading them again.
    ClearTrees();
    EXPECT_EQ(TreeModel(0, 0), nullptr);
    EXPECT_EQ(TreeTexture(0), nullptr);

    TreeAlphaSort = 1;
    ReleaseTrees();
    EXPECT_EQ(TreeModel(0, 0), nullptr) << "nothing loads while sorting is on";
}

} // namespace
} // namespace worldtest
