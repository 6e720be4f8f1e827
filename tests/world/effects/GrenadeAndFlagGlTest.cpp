#include "engine/core/frame/Frame.h"
#include "engine/core/image/Image.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/raster/Raster.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "engine/world/toolkits/Bmp.h"
#include "gamedata/Campaign.h"
#include "shell/EnginePlugins.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/gamedata/support/ScenarioFolder.h"
#include "tools/datakit/units/ModelTextures.h"
#include "tools/datakit/world/EffectFramePictures.h"
#include "tools/modelkit/world/EffectModels.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/VictoryFlagLinks.h"
#include "world/effects/VictoryFlagPool.h"
#include "world/lights/LightSystemClass.h"
#include "world/models/ClumpWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace worldtest {
namespace {

using enginetest::CameraRig;
using enginetest::PixelAt;

constexpr std::uint32_t kClear = 0x203040;
constexpr std::int32_t kCentreX = 512;
constexpr std::int32_t kCentreY = 384;
constexpr std::int32_t kWidth = 1024;
constexpr std::int32_t kHeight = 768;

std::int32_t Channel(std::uint32_t p, int shift) {
    return static_cast<std::int32_t>(p >> shift & 0xFF);
}

// Inside the default data set with the model kit's effect models: the game's engine on its device, a battle world
// holding the camera, and the environment made on both, its lights lighting the device's drawing and the world.
class GrenadeAndFlagGlTest : public gamedatatest::ScenarioFolderTest {
protected:
    void SetUp() override {
        for (const modelkit::ModelFile& file : modelkit::EffectModelFiles()) {
            fixture_.WriteFile(file.name, file.bytes);
        }
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return shell::AttachEnginePlugins() != 0; }));
        ASSERT_EQ(engine::BmpRegisterFileFormat(), 1);
        world_ = CreateBattleWorld();
        ASSERT_NE(world_, nullptr);
        engine::WorldAddCamera(world_, rig_.Camera());
        EnvironmentInitParams params;
        params.camera = rig_.Camera();
        params.world = world_;
        params.createSky = false;
        ASSERT_TRUE(InitEnvironmentSystem(params));
    }
    void TearDown() override {
        RV_GameSystem::CurrentCampaign.Reset();
        ShutdownEnvironmentSystem();
        CleanupAllClumps();
        engine::WorldRemoveCamera(world_, rig_.Camera());
        engine::WorldDestroy(world_);
        rig_.Stop();
    }

    void LookFrom(const engine::Vector3& eye) {
        engine::FrameTranslate(rig_.Frame(), &eye, engine::MatrixCombineReplace);
    }

    // The world, then the passes drawn after it, as a frame of the game draws them.
    std::vector<std::uint32_t> Draw() {
        engine::FrameSyncDirty();
        engine::CameraBuildSectorList(rig_.Camera());
        EXPECT_TRUE(rig_.Begin(0xFF000000 | kClear));
        EXPECT_EQ(engine::WorldRender(world_), world_);
        shell::Renderable::RenderAfterWorld();
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        return pixels;
    }

    CameraRig rig_;
    engine::EngineWorld* world_ = nullptr;
};

// An Allied grenade hanging two units ahead shows its green picture lit by the world's ambient light: four times the
// light, about four times as bright.
TEST_F(GrenadeAndFlagGlTest, AGrenadeIsLitByTheWorldsLights) {
    ProjectileController& grenades = *TheEnvironment.projectiles;
    grenades.Add(0, {0.0f, -0.05f, 2.0f}, {}, 10.0f);
    const auto centre = [&](float light) {
        EnvironmentLights->SetAmbient(light, light, light, 1.0f);
        return PixelAt(Draw(), kCentreX, kCentreY);
    };
    const std::uint32_t dim = centre(0.25f);
    const std::uint32_t bright = centre(1.0f);
    const std::uint32_t picture = datakit::kModelTextures[8].colour;
    ASSERT_EQ(datakit::kModelTextures[8].name, "qn_us_grenade_qz");
    for (const int shift : {16, 8, 0}) {
        EXPECT_NEAR(Channel(bright, shift), Channel(picture, shift), 12) << std::hex << bright;
        EXPECT_NEAR(Channel(dim, shift), Channel(picture, shift) / 4, 12) << std::hex << dim;
    }
}

// Each side's grenade shows its own picture; a grenade of any other side (an unseen thrower's) flies on undrawn.
TEST_F(GrenadeAndFlagGlTest, OnlyTheTwoSidesGrenadesAreDrawnThoughEveryOneFlies) {
    struct Case {
        std::int32_t side;
        // Where the model's widest part (the egg, the stick grenade's head) comes before the camera.
        float height;
        std::uint32_t shown;
    };
    const Case cases[] = {
        {0, -0.05f, datakit::kModelTextures[8].colour},
        {1, -0.105f, datakit::kModelTextures[9].colour},
        {2, -0.05f, kClear},
        {-1, -0.05f, kClear},
    };
    ASSERT_EQ(datakit::kModelTextures[9].name, "qn_ge_grenade_qz");
    EnvironmentLights->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
    ProjectileController& grenades = *TheEnvironment.projectiles;
    for (const Case& c : cases) {
        grenades.ClearAll();
        const engine::Vector3 start{0.0f, c.height, 2.0f};
        const Projectile& thrown = grenades.Add(c.side, start, {1.0f, 0.0f, 0.0f}, 10.0f);
        const std::uint32_t centre = PixelAt(Draw(), kCentreX, kCentreY);
        for (const int shift : {16, 8, 0}) {
            EXPECT_NEAR(Channel(centre, shift), Channel(c.shown, shift), 12)
                << "side " << c.side << ": " << std::hex << centre;
        }
        grenades.Update(0.5f);
        EXPECT_NEAR(thrown.position.x, 0.5f, 1e-4f) << "side " << c.side;
        EXPECT_LT(thrown.position.y, start.y) << "side " << c.side;
    }
}

// The cloth's pixels: the neutral flag's wall-coloured cloth, nearly white, where the background is dark blue.
struct Cloth {
    std::int32_t pixels = 0;
    std::int32_t meanX = 0;
};
Cloth ClothOf(const std::vector<std::uint32_t>& pixels) {
    Cloth cloth;
    std::int64_t sumX = 0;
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const std::uint32_t p = PixelAt(pixels, x, y);
            if (Channel(p, 16) > 0xC0 && Channel(p, 8) > 0xC0 && Channel(p, 0) > 0xA0) {
                ++cloth.pixels;
                sumX += x;
            }
        }
    }
    cloth.meanX = cloth.pixels > 0 ? static_cast<std::int32_t>(sumX / cloth.pixels) : -1;
    return cloth;
}

// Hill 108's flag on map cell (18, 18) stands at (185, -1, 185) without a land; seen from ten units south, its
// neutral cloth swings round the pole as the flag turns and sways with the steps, and comes back with the steps of a
// whole sway while the turn goes on.
TEST_F(GrenadeAndFlagGlTest, AFlagTurnsAndSwaysWithTheSteps) {
    RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Hill 108 Small");
    ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    EnvironmentLights->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
    VictoryFlagPool flags;
    flags.LoadLocations();
    ASSERT_EQ(flags.Count(), 2);
    flags.MarkOnGrid();
    const VictoryFlag& flag = flags.Flag(1);
    ASSERT_EQ(flag.position.x, 185.0f);
    ASSERT_NE(flag.hierarchy, nullptr);
    LookFrom({185.0f, 4.0f, 175.0f});
    // As in a battle step: the models placed, then the flags posed.
    const auto step = [&](float seconds) {
        shell::Updateable::UpdateAll(seconds, 0);
        ClumpWrapperClass::PlaceAllClumps();
        flags.Update(seconds);
    };
    step(0.0f);
    const Cloth start = ClothOf(Draw());
    ASSERT_GT(start.pixels, 100) << "the cloth in view";
    step(0.25f);
    const Cloth swayed = ClothOf(Draw());
    ASSERT_GT(swayed.pixels, 0);
    // An eighth of a turn brings the cloth, about a unit from the pole, some 0.3 units across: 15 pixels at 10 units.
    EXPECT_GT(std::abs(swayed.meanX - start.meanX), 8) << "an eighth of a turn of sway and one step's turn";
    for (int i = 0; i < 3; ++i) {
        step(0.25f);
    }
    const Cloth again = ClothOf(Draw());
    EXPECT_NEAR(again.meanX, start.meanX, 4) << "a whole sway later, turned by four steps only";
}

// Every victory location in the hands of one side, on no battle grid.
class HeldBy : public VictoryFlagLinks {
public:
    explicit HeldBy(std::int32_t side) : side_(side) {}
    std::int32_t CellOwner(std::int32_t, std::int32_t) const override { return side_; }
    std::int32_t GridRows() const override { return 0; }
    std::int32_t GridColumns() const override { return 0; }
    std::int32_t SquareCount() const override { return 0; }
    void SetSquareOwner(std::int32_t, std::int32_t) override {}
    void MarkOccupancy(std::int32_t, std::int32_t, std::uint8_t) override {}
    std::int32_t UpdateSquareOwner(std::int32_t) override { return side_; }
    bool BattleRunning() const override { return false; }
    void PostSideEvent(std::int32_t, std::int32_t) override {}

private:
    std::int32_t side_;
};

// The cloth's pixels by their hue: the Allies' blue, the Germans' red, the neutral wall colour.
struct ClothHues {
    std::int32_t blue = 0;
    std::int32_t red = 0;
    std::int32_t pale = 0;
};
ClothHues HuesOf(const std::vector<std::uint32_t>& pixels) {
    ClothHues hues;
    for (const std::uint32_t p : pixels) {
        const std::int32_t r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
        hues.blue += b > 0x80 && b > r + 0x50 ? 1 : 0;
        hues.red += r > 0x80 && r > g + 0x50 && r > b + 0x50 ? 1 : 0;
        hues.pale += r > 0xA0 && g > 0xA0 && b > 0x80 ? 1 : 0;
    }
    return hues;
}

// Hill 108's flag on map cell (18, 18) seen from ten units south shows the side that holds it: a blue cloth for side
// 0, red for side 1, the pale neutral one for nobody.
TEST_F(GrenadeAndFlagGlTest, AFlagShowsTheColourOfTheSideHoldingIt) {
    RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Hill 108 Small");
    ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    EnvironmentLights->SetAmbient(1.0f, 1.0f, 1.0f, 1.0f);
    LookFrom({185.0f, 4.0f, 175.0f});
    constexpr std::int32_t kSeen = 100;
    for (const std::int32_t side : {0, 1, 2}) {
        HeldBy links(side);
        const QN_Util::ScopedInstall<decltype(victoryFlagLinks)> installed{victoryFlagLinks, links};
        VictoryFlagPool flags;
        flags.LoadLocations();
        flags.MarkOnGrid();
        ASSERT_EQ(flags.Flag(1).shownOwner, side);
        shell::Updateable::UpdateAll(0.0f, 0);
        ClumpWrapperClass::PlaceAllClumps();
        flags.Update(0.0f);
        const ClothHues hues = HuesOf(Draw());
        EXPECT_EQ(hues.blue > kSeen, side == 0) << "side " << side << ": " << hues.blue << " blue pixels";
        EXPECT_EQ(hues.red > kSeen, side == 1) << "side " << side << ": " << hues.red << " red pixels";
        EXPECT_EQ(hues.pale > kSeen, side == 2) << "side " << side << ": " << hues.pale << " pale pixels";
    }
}

// The first and last frame of every sequence, by the names and masks the effects ask for (in the game's case and
// with its backslashes), each a masked 16-pixel square.
TEST_F(GrenadeAndFlagGlTest, TheKitsSpriteFramesAreReadByTheNamesTheEffectsAsk) {
    struct Frame {
        std::string name;
        std::string mask;
    };
    const Frame frames[] = {
        {"DirtKick\\Dirt_a_0000", "DirtKick\\Dirt_a_0000mask"},
        {"DirtKick\\Dirt_a_0014", "DirtKick\\Dirt_a_0014mask"},
        {"AP_exp\\exp_ap1_0000", "AP_exp\\exp_ap1_0000Mask"},
        {"HE_exp\\exp_he2_0044", "HE_exp\\exp_he2_0044Mask"},
        {"fire_exp\\exp_fe1_0044", "fire_exp\\exp_fe1_0044Mask"},
        {"SM_exp\\exp_he2_0000", "SM_exp\\exp_he2_0000Mask"},
        {"AP_exp\\smk_ap1_0015", "AP_exp\\smk_ap1_0015Mask"},
        {"HE_exp\\smk_he1_0000", "HE_exp\\smk_he1_0000Mask"},
        {"fire_exp\\smk_fe2_0015", "fire_exp\\smk_fe2_0015Mask"},
        {"SM_exp\\smk_he1_0015", "SM_exp\\smk_he1_0015Mask"},
        {"qn_us_brownsmoke_qz0007", "qn_us_greysmokenew_qz0007mask"},
        {"qn_us_whitesmoke_qz0015", "qn_us_greysmokenew_qz0015mask"},
        {"fire_wy0000", "fire_wy0000mask"},
        {"fire_wy0015", "fire_wy0015mask"},
    };
    for (const Frame& frame : frames) {
        engine::EngineTexture* texture = engine::TextureRead(frame.name.c_str(), frame.mask.c_str());
        ASSERT_NE(texture, nullptr) << frame.name;
        EXPECT_EQ(texture->raster->width, datakit::kEffectFrameSide) << frame.name;
        const std::int32_t pixels = engine::RasterFormatWord(texture->raster) & engine::RasterFormatPixelMask;
        EXPECT_TRUE(pixels == engine::RasterFormat1555 || pixels == engine::RasterFormat4444 ||
                    pixels == engine::RasterFormat8888)
            << frame.name << " has alpha from its mask, format " << pixels;
        engine::TextureDestroy(texture);
    }
    EXPECT_EQ(engine::TextureRead("DirtKick\\Dirt_a_0015", "DirtKick\\Dirt_a_0015mask"), nullptr) << "15 frames";
}

// Every frame of the sequences a barrage, a fire and a smoke screen show, with its mask as the engine applies it: a
// soft round sprite, whole in its core, clear all round the picture's edge and fading toward its rim without a hard
// step between neighbouring pixels, so that a sprite drawn large shows neither its square nor a cut-out outline.
// The smoke's and the flames' sprites stand centred on the ground: the half they show below it (the picture's first
// rows) and the middle row, where the ground cuts them, are clear too.
TEST_F(GrenadeAndFlagGlTest, TheKitsSpriteMasksAreSoftDiscsClearAtThePicturesEdge) {
    struct Sequence {
        std::string picture;
        std::string mask;
        std::int32_t frames;
        bool rising;
    };
    const Sequence sequences[] = {
        {"DirtKick\\Dirt_a_00", "DirtKick\\Dirt_a_00", 15, false},
        {"HE_exp\\exp_he1_00", "HE_exp\\exp_he1_00", 45, false},
        {"HE_exp\\smk_he1_00", "HE_exp\\smk_he1_00", 16, false},
        {"qn_us_whitesmoke_qz00", "qn_us_greysmokenew_qz00", 16, true},
        {"qn_us_brownsmoke_qz00", "qn_us_greysmokenew_qz00", 8, true},
        {"fire_wy00", "fire_wy00", 16, true},
    };
    constexpr std::int32_t kHardStep = 128;
    for (const Sequence& sequence : sequences) {
        for (std::int32_t frame = 0; frame < sequence.frames; ++frame) {
            const std::string digits = (frame < 10 ? "0" : "") + std::to_string(frame);
            const std::string name = sequence.picture + digits + ".bmp";
            engine::Image* image =
                engine::ImageReadMaskedImage(name.c_str(), (sequence.mask + digits + "mask.bmp").c_str());
            ASSERT_NE(image, nullptr) << name;
            ASSERT_EQ(image->depth, 32) << name;
            const auto alpha = [&](std::int32_t x, std::int32_t y) {
                return static_cast<std::int32_t>(image->pixels[y * image->stride + x * 4 + 3]);
            };
            const std::int32_t last = image->width - 1;
            std::int32_t most = 0;
            std::int32_t edge = 0;
            std::int32_t step = 0;
            for (std::int32_t y = 0; y < image->height; ++y) {
                for (std::int32_t x = 0; x < image->width; ++x) {
                    const bool onEdge = x == 0 || y == 0 || x == last || y == image->height - 1 ||
                                        (sequence.rising && y <= image->height / 2);
                    most = std::max(most, alpha(x, y));
                    edge = std::max(edge, onEdge ? alpha(x, y) : 0);
                    step = std::max(step, x < last ? std::abs(alpha(x, y) - alpha(x + 1, y)) : 0);
                    step = std::max(step, y > 0 ? std::abs(alpha(x, y) - alpha(x, y - 1)) : 0);
                }
            }
            EXPECT_GE(most, 200) << name << ": the most alpha";
            EXPECT_EQ(edge, 0) << name << ": the most alpha where the picture must be clear";
            EXPECT_LT(step, kHardStep) << name << ": the largest step between neighbouring pixels";
            engine::ImageDestroy(image);
        }
    }
}

} // namespace
} // namespace worldtest
