/*
 * Draws two white oaks on a real device to see the world file's lights arrive in the pixels, and
 * checks the render states set around that drawing. The fixture starts the engine and the
 * environment, writes tree models and a texture to a temporary folder, and builds a small world
 * file whose lamps and trees the tests choose. Face places camera and viewer, and
 * StepAndDrawCentre runs one step and one frame and returns the middle pixel.
 * PrepareEnvironmentLights saves and sets the ambient state and ApplyEnvironmentLights puts it
 * back, so they work as a pair.
 */
#include "engine/core/frame/Frame.h"
#include "engine/world/sectors/World.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "shell/EnginePlugins.h"
#include "shell/base/Neighbours.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/support/OneBoxTree.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/painting/Picture.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/ModelEngine.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"
#include "world/ShellEnvironment.h"
#include "world/lights/LightSystemClass.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/trees/TreeModels.h"
#include "world/trees/TreeSettings.h"
#include "world/trees/Trees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace worldtest {
namespace {

namespace d3d = platform::d3d;
using engine::Vector3;
using enginetest::CameraRig;
using RS = d3d::RenderState;

// A white oak under a red lamp, and one beside a green lamp that is kept out of the world.
constexpr Vector3 kRedOak{100.0f, 0.0f, 100.0f};
// 140 units from the red oak, well past the red lamp's range of 40, so this tree has just the
// ambient light while its own lamp is out of the world.
constexpr Vector3 kGreenOak{240.0f, 0.0f, 100.0f};
constexpr float kAmbient = 0.25f;

// WriteWorld puts the same Hill108 land into the world file, so lamps and camera placed by this
// height fit the ground that is loaded.
float Ground(const Vector3& at) {
    return datakit::Hill108Height(at.x, at.z);
}

datakit::WldLight Lamp(const Vector3& at, std::array<float, 4> colour, bool inWorld) {
    datakit::WldLight lamp;
    lamp.active = true;
    lamp.inWorld = inWorld;
    lamp.type = 1;
    lamp.range = 40.0f;
    lamp.diffuse = colour;
    // A constant term of 1 and no distance terms: the light does not weaken with distance inside
    // its range, which keeps the expected colours simple.
    lamp.attenuation = {1.0f, 0.0f, 0.0f};
    lamp.position = {at.x, Ground(at) + 20.0f, at.z};
    return lamp;
}

// The shift binds tighter than the mask. For 0xFF7F19FF, shift 16 gives 0x7F, shift 8 gives 0x19
// and shift 0 gives 0xFF.
std::uint32_t Channel(std::uint32_t pixel, int shift) {
    return pixel >> shift & 0xFF;
}

// The game's environment on a real device, reached by the frame as the game reaches it: the shell's render passes
// bracket their drawing with the environment's frame preparation.
class LightsGlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return shell::AttachEnginePlugins() != 0; }));
        world_ = CreateBattleWorld();
        EnvironmentInitParams params;
        params.camera = rig_.Camera();
        params.world = world_;
        ASSERT_TRUE(InitEnvironmentSystem(params));
        shell::environmentServices.Install(environment_);
        // The tree settings are globals, so they are reset before this test changes them and again
        // in TearDown, which keeps one test's values out of the next.
        ResetTreeSettings();
        // Each detail level gets its own file with the same box, so the crown looks alike
        // whichever level is drawn. The clump is destroyed once its bytes are written.
        for (std::int32_t n = 0; n < kTreeLevels; ++n) {
            engine::Clump* clump = OneBoxTree("oak", 8.0f);
            folder_.WriteFile("models/trees/oak_" + std::to_string(n) + ".dff", modelkit::ClumpFile(clump));
            engine::ClumpDestroy(clump);
        }
        // A plain white texture leaves the crown's colour to the lighting.
        folder_.WriteFile("textures/oak.bmp", datakit::Bmp24File(datakit::Picture(64, 64, 0xFFFFFF)));
        TreeAlphaSort = 0;
        TreeSpeciesNames[0] = "oak";
        TreeSettings.lodDistances.fill(1.0e6f);
        ReleaseTrees();
    }
    // Trees go first, then the environment is taken out of the shell's services before it is shut
    // down. The world was lent to the environment through its parameters, so it is destroyed after
    // that, and the engine stops last.
    void TearDown() override {
        ClearTrees();
        ResetTreeSettings();
        shell::environmentServices.Remove(environment_);
        ShutdownEnvironmentSystem();
        engine::WorldDestroy(world_);
        rig_.Stop();
    }

    // Chunk 25 carries the land, 23 the lights and 19 the trees. Each call overwrites the same
    // file, so a test loads the world it wrote last.
    void WriteWorld(const std::vector<datakit::WldLight>& lights) {
        std::string world = datakit::WldHeaderChunk(2);
        world += datakit::WldSettingsChunk(datakit::Hill108Settings());
        world += datakit::WldChunk(25, datakit::WldLandPayload(datakit::Hill108Land()));
        world += datakit::WldChunk(23, datakit::WldLightsPayload(0, {kAmbient, kAmbient, kAmbient, 1.0f}, lights));
        world +=
            datakit::WldChunk(19, datakit::WldTreesPayload({{kRedOak.x, kRedOak.z, 0}, {kGreenOak.x, kGreenOak.z, 0}}));
        world += datakit::WldEndChunk();
        folder_.WriteFile("models/world/lit.wld", world);
    }

    void LoadLitWorld() {
        WriteWorld({Lamp(kRedOak, {1.0f, 0.2f, 0.2f, 1.0f}, true), Lamp(kGreenOak, {0.2f, 1.0f, 0.2f, 1.0f}, false)});
        // A fatal assertion leaves just this helper, not the calling test, which carries on with
        // its own checks.
        ASSERT_TRUE(LoadEnvironment("models\\world\\lit.wld"));
    }

    // The camera `distance` units south of the tree at crown height, looking north.
    void Face(const Vector3& tree, float distance) {
        const Vector3 eye{tree.x, Ground(tree) + 4.0f, tree.z - distance};
        engine::Matrix matrix = engine::kMatrixIdentity;
        QN_Util::OrientationFromDirection(&matrix, {0.0f, 0.0f, 1.0f});
        matrix.position = eye;
        engine::FrameTransform(rig_.Frame(), &matrix, engine::MatrixCombineReplace);
        // The viewer position is kept apart from the camera frame, so both are given the same eye
        // point.
        SetViewerPosition(eye.x, eye.y, eye.z);
    }

    // A step, then the render passes before and after the world, as the game's frame draws them.
    std::uint32_t StepAndDrawCentre() {
        shell::Updateable::UpdateAll(0.035f, 1);
        // The picture is cleared to opaque black, the background a fading crown lets through. The
        // checks are EXPECT because gtest's ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(rig_.Begin(0xFF000000));
        shell::Renderable::RenderBeforeWorld();
        shell::Renderable::RenderAfterWorld();
        const std::uint32_t centre = enginetest::PixelAt(rig_.Pixels(), 512, 384);
        EXPECT_TRUE(rig_.End());
        return centre;
    }

    // Valid between InitEnvironmentSystem and ShutdownEnvironmentSystem, since it dereferences the
    // environment's pointer unchecked.
    LightSystemClass& Lights() { return *static_cast<LightSystemClass*>(TheEnvironment.lights); }

    CameraRig rig_;
    engine::EngineWorld* world_ = nullptr;
    ShellEnvironment environment_;
    testsupport::FixtureFolder folder_;
    // Must stay declared after folder_, whose path it takes as it is built. Members are destroyed
    // in reverse order, so this one also ends first.
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(LightsGlTest, TheWorldsLightsLightTheTreesAndLetThemFadeNearTheViewer) {
    LoadLitWorld();
    ASSERT_TRUE(TreesLoaded());
    struct Case {
        const char* what;
        Vector3 tree;
        float distance;
        std::uint32_t red[2], green[2], blue[2]; // inclusive ranges of the crown's centre
    };
    // Ambient 0.25 everywhere; the red lamp overhead adds 0.75 x (1, 0.2, 0.2) of the crown's diffuse material.
    const Case cases[] = {
        {"under the red lamp", kRedOak, 20.0f, {0xF0, 0xFF}, {0x58, 0x75}, {0x58, 0x75}},
        {"the green lamp is out of the world", kGreenOak, 20.0f, {0x38, 0x48}, {0x38, 0x48}, {0x38, 0x48}},
    };
    for (const Case& c : cases) {
        Face(c.tree, c.distance);
        const std::uint32_t p = StepAndDrawCentre();
        EXPECT_GE(Channel(p, 16), c.red[0]) << c.what << std::hex << " " << p;
        EXPECT_LE(Channel(p, 16), c.red[1]) << c.what << std::hex << " " << p;
        EXPECT_GE(Channel(p, 8), c.green[0]) << c.what << std::hex << " " << p;
        EXPECT_LE(Channel(p, 8), c.green[1]) << c.what << std::hex << " " << p;
        EXPECT_GE(Channel(p, 0), c.blue[0]) << c.what << std::hex << " " << p;
        EXPECT_LE(Channel(p, 0), c.blue[1]) << c.what << std::hex << " " << p;
    }
    // From 10 units (d2 100, inside the near fade of 225) the lit crown lets the black behind it through.
    Face(kRedOak, 20.0f);
    // At 20 units d2 is 400, outside the fade, so this crown is opaque and serves as the measure
    // for the next one.
    const std::uint32_t whole = StepAndDrawCentre();
    Face(kRedOak, 10.0f);
    const std::uint32_t faded = StepAndDrawCentre();
    // Red must fall by more than 0x20. The margin is added on the left because subtracting it from
    // an unsigned channel could wrap below zero.
    EXPECT_LT(Channel(faded, 16) + 0x20, Channel(whole, 16)) << std::hex << faded << " after " << whole;
}

TEST_F(LightsGlTest, PreparingAndApplyingPutTheAmbientStateBack) {
    LoadLitWorld();
    shell::Updateable::UpdateAll(0.035f, 1);
    struct Case {
        const char* what;
        std::array<float, 4> ambient;
        std::uint32_t before;
        std::uint32_t prepared;
    };
    // Colours are packed as alpha, red, green, blue. In the second case 0.6 x 255 = 153 is 0x99,
    // 127.5 becomes 0x7F, 25.5 becomes 0x19 and 1 becomes 0xFF. In the third, 1.5 and 2 stop at
    // 0xFF and -0.2 at 0x00.
    const Case cases[] = {
        {"grey from the file", {kAmbient, kAmbient, kAmbient, 1.0f}, 0x00000000, 0xFF3F3F3F},
        {"each channel x 255, truncated", {0.5f, 0.1f, 1.0f, 0.6f}, 0x12345678, 0x997F19FF},
        {"outside 0 to 1: held to a byte", {1.5f, -0.2f, 2.0f, 1.0f}, 0xFFFFFFFF, 0xFFFF00FF},
    };
    d3d::Device& device = *EnvironmentDevice();
    ASSERT_TRUE(rig_.Begin());
    for (const Case& c : cases) {
        Lights().SetAmbient(c.ambient[0], c.ambient[1], c.ambient[2], c.ambient[3]);
        device.SetRenderState(RS::Ambient, c.before);
        // Lighting starts switched off, so the 1 read back below must come from the preparation.
        device.SetRenderState(RS::Lighting, 0);
        PrepareEnvironmentLights();
        std::uint32_t value = 0;
        device.GetRenderState(RS::Ambient, value);
        EXPECT_EQ(value, c.prepared) << c.what;
        device.GetRenderState(RS::Lighting, value);
        EXPECT_EQ(value, 1u) << c.what;
        // Both active lamps take a device index, but just the one in the world is enabled: the
        // lamp out of it is set at index 1 and left off.
        EXPECT_EQ(Lights().DeviceLightCount(), 2) << c.what;
        bool enabled = false;
        EXPECT_EQ(device.GetLightEnable(0, enabled), d3d::Results::Ok);
        EXPECT_TRUE(enabled) << c.what << ": the lamp in the world";
        EXPECT_EQ(device.GetLightEnable(1, enabled), d3d::Results::Ok);
        EXPECT_FALSE(enabled) << c.what << ": the lamp out of it";
        d3d::Light lamp;
        device.GetLight(0, lamp);
        EXPECT_EQ(lamp.type, d3d::LightType::Point) << c.what;
        EXPECT_EQ(lamp.diffuse.g, 0.2f) << c.what;

        // A marker value: the second preparation must neither overwrite it nor save it as the
        // state to restore. If it were saved, the first application below would bring back the
        // marker and not c.before.
        device.SetRenderState(RS::Ambient, 0x0BADF00D);
        PrepareEnvironmentLights();
        device.GetRenderState(RS::Ambient, value);
        EXPECT_EQ(value, 0x0BADF00Du) << c.what << ": a second preparation before the lights are applied does nothing";
        device.SetRenderState(RS::Ambient, c.prepared);
        ApplyEnvironmentLights();
        device.GetRenderState(RS::Ambient, value);
        EXPECT_EQ(value, c.before) << c.what;
        // The pair has to end switched off, or the next case's preparation would count as a second
        // one and do nothing.
        EXPECT_FALSE(Lights().DeviceLightingOn()) << c.what;
        ApplyEnvironmentLights();
        device.GetRenderState(RS::Ambient, value);
        EXPECT_EQ(value, c.before) << c.what << ": applying twice changes nothing";
    }
    EXPECT_TRUE(rig_.End());
}

TEST_F(LightsGlTest, WithNoActiveRecordOnlyTheAmbientColourLights) {
    WriteWorld({});
    ASSERT_TRUE(LoadEnvironment("models\\world\\lit.wld"));
    Face(kRedOak, 20.0f);
    const std::uint32_t p = StepAndDrawCentre();
    for (const int shift : {16, 8, 0}) {
        EXPECT_GE(Channel(p, shift), 0x38u) << std::hex << p;
        EXPECT_LE(Channel(p, shift), 0x48u) << std::hex << p;
    }
    EXPECT_EQ(Lights().DeviceLightCount(), 0);
    bool enabled = false;
    // Asking about an index that holds no light is an error on the device, unlike the lamp out of
    // the world above, which is set but disabled.
    EXPECT_NE(EnvironmentDevice()->GetLightEnable(0, enabled), d3d::Results::Ok) << "no device light was ever set";
}

} // namespace
} // namespace worldtest
