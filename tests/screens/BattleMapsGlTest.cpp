#include "ai/MapManager.h"
#include "battleview/WorldBounds.h"
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/MarkerElementController.h"
#include "engine/core/camera/Camera.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "gamedata/Campaign.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "screens/CameraArrowPass.h"
#include "screens/MapPictures.h"
#include "shell/Application.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/BattleMapsFixture.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/BattleMapPictures.h"
#include "tools/datakit/MarkerPictures.h"
#include "tools/datakit/WorldFileKit.h"
#include "util/2d/Texture.h"
#include "util/2d/TextureFlags.h"
#include "world/EnvironmentSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace screenstest {
namespace {

namespace d3d = platform::d3d;
using enginetest::PixelAt;
using platform::d3d::testing::ColourNear;

constexpr std::int32_t kWaitForVerticalBlank = 1;
// The textures keep 5 or 6 bits of each channel, which widen back to 8 a few levels off.
constexpr std::uint32_t kTolerance = 8;

// A point and where it turns to on a square picture of the side at each quarter turn.
struct Turned {
    std::int32_t x;
    std::int32_t y;
};
Turned TurnedOnPicture(const QN_Util::BitmapRect& picture, std::int32_t x, std::int32_t y, std::int32_t turns) {
    const std::int32_t right = picture.right - 1 - (x - picture.left);
    const std::int32_t bottom = picture.bottom - 1 - (y - picture.top);
    const std::int32_t across = picture.left + (y - picture.top);
    const std::int32_t down = picture.top + (x - picture.left);
    switch (turns) {
        case 1:
            return {picture.right - 1 - (y - picture.top), down};
        case 2:
            return {right, bottom};
        case 3:
            return {across, picture.bottom - 1 - (x - picture.left)};
        default:
            return {x, y};
    }
}

// Both battle maps of Hill 108 drawn in the engine's frame over a battle of the default data set, which holds the
// data kit's map pictures; the strategic map is 36 x 36 cells.
class BattleMapsGlTest : public BattleMapsFixture {
protected:
    void SetUp() override {
        BattleMapsFixture::SetUp();
        QN_Util::Texture::ForgetImageSizes();
        ASSERT_TRUE(LoadEnvironment("models\\world\\Hill 108.wld"));
        WorldBounds::Initialize();
        shell::WorldPath = "models\\world\\Hill 108";
        ASSERT_NE(RVI::theMapManager, nullptr);
        RVI::theMapManager->SetSize(36, 36);
    }
    // The strategic map's cells and their records of Hill 108 Small, whose locations the maps mark.
    static bool LoadHill108SmallsCells() {
        RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Hill 108 Small");
        const bool loaded =
            RV_GameSystem::CurrentCampaign && RVI::theMapManager->LoadCells() && RVI::theMapManager->LoadCellRecords();
        RV_GameSystem::CurrentCampaign.Reset();
        return loaded;
    }
    void TearDown() override {
        BattleMapsFixture::TearDown();
        shell::WorldPath.clear();
        RVI::theMapManager->Init();
        ResetEnvironment();
        WorldBounds::Initialize(nullptr, nullptr);
    }

    std::vector<std::uint32_t> Drawn(shell::GameWindowClass& window) {
        enginetest::CameraRig& rig = worldtest::Rig();
        EXPECT_TRUE(rig.Begin());
        window.Render();
        EXPECT_TRUE(rig.End());
        EXPECT_NE(engine::CameraShowRaster(rig.Camera(), nullptr, kWaitForVerticalBlank), nullptr);
        return rig.Pixels();
    }
    void Turn(std::int32_t turns) {
        options_->jumpMapRotation = turns;
        jump_.ApplyRotation();
        overlay_.ApplyRotation();
    }
};

// Whether the jump map's 4-pixel dot of that colour lies with its top-left corner on the pixel, and not about it.
bool DotCornerOn(const std::vector<std::uint32_t>& pixels, const screens::MapPoint& at, std::uint32_t key) {
    const std::int32_t x = screens::WholePixel(at.x);
    const std::int32_t y = screens::WholePixel(at.y);
    const std::int32_t side = screens::JumpMapScreen::kDotSide;
    return ColourNear(PixelAt(pixels, x, y), key, kTolerance) &&
           ColourNear(PixelAt(pixels, x + side - 1, y + side - 1), key, kTolerance) &&
           !ColourNear(PixelAt(pixels, x - 1, y - 1), key, kTolerance);
}

// The jump map turns its picture with each quarter turn and puts the dots, their top-left corners, on the groups'
// turned places: blue for an own group, yellow over it once selected, none for an enemy during deployment, red after.
TEST_F(BattleMapsGlTest, TheJumpMapInEachRotation) {
    battle::full_group& own = Group(0, 90.0f, 90.0f);
    battle::full_group& enemy = Group(1, 270.0f, 90.0f);
    options_->allEnemiesVisible = true;
    manager_.phase = QN_Net::Event::kDeploymentPhase;
    jump_.Load();
    stack_.Open(&jump_, 0);
    const QN_Util::BitmapRect map = screens::JumpMapScreen::kMapRect;
    for (std::int32_t turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        Turn(turns);
        QN_AI::CurrentSelection.Clear();
        const std::vector<std::uint32_t> pixels = Drawn(jump_);
        const Turned key = TurnedOnPicture(map, map.left + 8, map.top + 8, turns);
        EXPECT_TRUE(ColourNear(PixelAt(pixels, key.x, key.y), datakit::kJumpMapKey, kTolerance));
        // The frame's key block shows left of the picture.
        EXPECT_TRUE(ColourNear(PixelAt(pixels, 833, 2), datakit::kJumpMapFrameKey, kTolerance));
        // Each group a quarter of the way in: 45 pixels from the picture's edges.
        const Turned ownPlace = TurnedOnPicture(map, map.left + 45, map.top + 45, turns);
        const screens::MapPoint ownDot = jump_.Projection().WorldToMap(90.0f, 90.0f);
        EXPECT_NEAR(ownDot.x, ownPlace.x, 1.0f);
        EXPECT_NEAR(ownDot.y, ownPlace.y, 1.0f);
        EXPECT_TRUE(DotCornerOn(pixels, ownDot, datakit::kDotKeys[0]));
        const screens::MapPoint enemyDot = jump_.Projection().WorldToMap(270.0f, 90.0f);
        EXPECT_FALSE(
            ColourNear(PixelAt(pixels, screens::WholePixel(enemyDot.x) + 1, screens::WholePixel(enemyDot.y) + 1),
                       datakit::kDotKeys[1], 40));
        QN_AI::CurrentSelection.AddGroup(own.group_index);
        EXPECT_TRUE(DotCornerOn(Drawn(jump_), ownDot, datakit::kDotKeys[2]));
    }
    // After deployment the enemy shows in red. Under fire, own dots go out while the blink is on, selected or not;
    // enemy dots never blink.
    manager_.phase = QN_Net::Event::kBattlePhase;
    Turn(0);
    own.under_fire = 1;
    enemy.under_fire = 1;
    const auto dots = [&](bool blinkOn) {
        jump_.blinkOn = blinkOn;
        const std::vector<std::uint32_t> pixels = Drawn(jump_);
        return std::pair{PixelAt(pixels, map.left + 46, map.top + 46), PixelAt(pixels, map.left + 136, map.top + 46)};
    };
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        QN_AI::CurrentSelection.Clear();
        if (selected) {
            QN_AI::CurrentSelection.AddGroup(own.group_index);
        }
        const std::uint32_t ownKey = datakit::kDotKeys[selected ? 2 : 0];
        const auto [ownLit, enemyLit] = dots(false);
        EXPECT_TRUE(ColourNear(ownLit, ownKey, kTolerance));
        EXPECT_TRUE(ColourNear(enemyLit, datakit::kDotKeys[1], kTolerance));
        const auto [ownOut, enemyStill] = dots(true);
        EXPECT_FALSE(ColourNear(ownOut, ownKey, 40));
        EXPECT_TRUE(ColourNear(enemyStill, datakit::kDotKeys[1], kTolerance));
    }
}

// The camera's arrow has its corner on the camera's pixel and leaves every state it set as it found it, the cull
// mode included.
TEST_F(BattleMapsGlTest, TheCameraArrowRestoresTheStatesItFound) {
    QN_Util::RefPtr<QN_Util::Texture> arrow(
        QN_Util::Texture::Load("Gizmos\\Camera_Arrow1.bmp", QN_Util::TextureFlagColorKey, QN_Util::String()));
    ASSERT_TRUE(arrow);
    enginetest::CameraRig& rig = worldtest::Rig();
    ASSERT_TRUE(rig.Begin());
    d3d::Device* device = engine::D3D7GetDevice();
    ASSERT_NE(device, nullptr);
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 6> states = {{
        {d3d::RenderState::CullMode, d3d::Cull::CounterClockwise},
        {d3d::RenderState::ZEnable, 1},
        {d3d::RenderState::ZWriteEnable, 1},
        {d3d::RenderState::AlphaBlendEnable, 0},
        {d3d::RenderState::SrcBlend, d3d::Blend::One},
        {d3d::RenderState::DestBlend, d3d::Blend::Zero},
    }};
    for (const auto& [state, value] : states) {
        device->SetRenderState(state, value);
    }
    device->SetTextureStageState(0, d3d::TextureStageState::AlphaOp, d3d::TextureOp::SelectArg1);
    screens::DrawCameraArrow(*arrow, 512.0f, 384.0f, -45.0f);
    for (const auto& [state, value] : states) {
        std::uint32_t now = 0;
        device->GetRenderState(state, now);
        EXPECT_EQ(now, value) << state;
    }
    std::uint32_t alphaOp = 0;
    device->GetTextureStageState(0, d3d::TextureStageState::AlphaOp, alphaOp);
    EXPECT_EQ(alphaOp, d3d::TextureOp::SelectArg1);
    ASSERT_TRUE(rig.End());
    EXPECT_NE(engine::CameraShowRaster(rig.Camera(), nullptr, kWaitForVerticalBlank), nullptr);
    // The arrow points up the screen from its tip on the pixel, 16 pixels long.
    const std::vector<std::uint32_t> pixels = rig.Pixels();
    const auto bright = [&](std::int32_t x, std::int32_t y) {
        const std::uint32_t p = PixelAt(pixels, x, y);
        return (p >> 16 & 0xFF) >= 0xC0 && (p >> 8 & 0xFF) >= 0xC0 && (p & 0xFF) >= 0xC0;
    };
    std::int32_t ink = 0;
    for (std::int32_t y = 384; y < 400; ++y) {
        for (std::int32_t x = 504; x < 520; ++x) {
            ink += bright(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20);
    EXPECT_FALSE(bright(512, 378));
}

// The overlay map turns its picture, icons, locations and order legs together: own icons, the selector over the
// selected one, enemy icons with all enemies visible even during deployment, deployment boxes in the sides' colours, an
// enemy's location as nobody's, and an order's reticle projected onto the picture.
TEST_F(BattleMapsGlTest, TheOverlayMapInEachRotation) {
    MarkerElementController markers;
    const QN_Util::ScopedInstall<decltype(markerElementController)> useMarkers(markerElementController, markers);
    const battle::full_group& own = Group(0, 90.0f, 90.0f);
    const battle::full_group& selected = Group(0, 90.0f, 270.0f);
    Group(1, 270.0f, 90.0f);
    options_->allEnemiesVisible = true;
    manager_.phase = QN_Net::Event::kDeploymentPhase;
    // An enemy-held minor location in cell (27, 27), near the field's bottom right; side 0's zone in cell (3, 33).
    RVI::CMapManager& strategic = *RVI::theMapManager;
    strategic.SetCellValues({27, 27}, {1, 1, 2});
    strategic.GetMap()->cells[static_cast<std::size_t>(strategic.GetMap()->GetCellIndex(3, 33))].deployZone = 0;
    QN_AI::CurrentSelection.AddGroup(selected.group_index);
    overlay_.Load();
    overlay_.open = true;
    stack_.Open(&overlay_, 0);
    const QN_Util::BitmapRect map = screens::OverlayMapScreen::kMapRect;
    for (std::int32_t turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        Turn(turns);
        overlay_.PlaceGroupIcons();
        // Made while the map is shown, the element lies on the map.
        const QN_Util::RefPtr<MarkerElement> leg(markers.CreateElement(15));
        leg->SetStart({180.0f, 0.0f, 60.0f});
        leg->SetEnd({180.0f, 0.0f, 80.0f});
        const std::vector<std::uint32_t> pixels = Drawn(overlay_);
        const Turned key = TurnedOnPicture(map, map.left + 8, map.top + 8, turns);
        EXPECT_TRUE(ColourNear(PixelAt(pixels, key.x, key.y), datakit::kOverlayMapKey, kTolerance));
        EXPECT_TRUE(ColourNear(PixelAt(pixels, 241, 46), datakit::kOverlayMapFrameKey, kTolerance));
        // The icons' key blocks lie 3 pixels into their rectangles.
        const QN_UI::GadgetRect ownIcon = overlay_.ownSlots[0].icon->rect;
        EXPECT_EQ(overlay_.ownSlots[0].group, own.group_index);
        EXPECT_TRUE(
            ColourNear(PixelAt(pixels, ownIcon.left + 3, ownIcon.top + 3), datakit::GroupIconKey(0, 0), kTolerance));
        const QN_UI::GadgetRect selectedIcon = overlay_.ownSlots[1].icon->rect;
        EXPECT_TRUE(ColourNear(PixelAt(pixels, selectedIcon.left + 3, selectedIcon.top + 3), datakit::kSelectorKey,
                               kTolerance));
        const QN_UI::GadgetRect enemyIcon = overlay_.enemySlots[0].icon->rect;
        EXPECT_TRUE(ColourNear(PixelAt(pixels, enemyIcon.left + 3, enemyIcon.top + 3), datakit::GroupIconKey(1, 0),
                               kTolerance));
        // The icons sit on their groups' turned places, a quarter of the way in.
        const Turned ownPlace = TurnedOnPicture(map, map.left + 133, map.top + 133, turns);
        EXPECT_NEAR(ownIcon.left + 19, ownPlace.x, 1);
        EXPECT_NEAR(ownIcon.top + 15, ownPlace.y, 1);
        // The location's centre: cell 27.5 of 36; the minor picture is 12 square, its key 3 pixels in.
        const std::int32_t cell = map.left + 407;
        const Turned location = TurnedOnPicture(map, cell, map.top + 407, turns);
        EXPECT_TRUE(ColourNear(PixelAt(pixels, location.x - 3, location.y - 3), datakit::kLocationKeys[4], kTolerance));
        // The deployment box of cell (3, 33): blue at half strength over the map.
        // An order leg's reticle about world (180, 70): half-way across, 104 pixels down.
        const Turned reticle = TurnedOnPicture(map, map.left + 266, map.top + 104, turns);
        EXPECT_TRUE(ColourNear(PixelAt(pixels, reticle.x, reticle.y), datakit::kMarkerPictures[15].key, 12));
        const Turned box = TurnedOnPicture(map, map.left + 51, map.top + 496, turns);
        const std::uint32_t boxPixel = PixelAt(pixels, box.x, box.y);
        EXPECT_GT(boxPixel & 0xFF, 0x70u);
        EXPECT_LT(boxPixel >> 16 & 0xFF, 0x60u);
    }
    // Outside deployment the boxes go.
    manager_.phase = QN_Net::Event::kBattlePhase;
    Turn(0);
    EXPECT_LT(PixelAt(Drawn(overlay_), map.left + 51, map.top + 496) & 0xFF, 0x70u);
}

// Hill 108 Small holds a minor location in side 0's zone, which side 0 holds from the start, and a major one in the
// middle of the field, which nobody holds: the overlay map shows both on their cells' centres.
TEST_F(BattleMapsGlTest, TheOverlayMapShowsHill108SmallsTwoLocations) {
    ASSERT_TRUE(LoadHill108SmallsCells());
    overlay_.Load();
    overlay_.open = true;
    stack_.Open(&overlay_, 0);
    const std::vector<std::uint32_t> pixels = Drawn(overlay_);
    const QN_Util::BitmapRect map = screens::OverlayMapScreen::kMapRect;
    // A cell is 533 / 36 pixels across; each picture's key lies 3 pixels into it.
    struct Location {
        const char* what;
        float column;
        float row;
        std::int32_t side;
        std::uint32_t key;
    };
    for (const Location& location : {
             Location{"side 0's minor location", 5.5f, 1.5f, datakit::kMinorLocationSide, datakit::kLocationKeys[0]},
             Location{"nobody's major location", 18.5f, 18.5f, datakit::kMajorLocationSide, datakit::kLocationKeys[5]},
         }) {
        const std::int32_t x = map.left + static_cast<std::int32_t>(location.column * 533.0f / 36.0f);
        const std::int32_t y = map.top + static_cast<std::int32_t>(location.row * 533.0f / 36.0f);
        const std::int32_t key = location.side / 2 - 3;
        EXPECT_TRUE(ColourNear(PixelAt(pixels, x - key, y - key), location.key, kTolerance))
            << location.what << std::hex << " " << PixelAt(pixels, x - key, y - key);
    }
}

// The jump map marks Hill 108 Small's locations held by somebody, side 0's minor one and nobody's major one, with
// the minor pictures centred on their cells' top-left corners.
TEST_F(BattleMapsGlTest, TheJumpMapMarksLocationsAtTheirCellsCorners) {
    ASSERT_TRUE(LoadHill108SmallsCells());
    jump_.Load();
    stack_.Open(&jump_, 0);
    const std::vector<std::uint32_t> pixels = Drawn(jump_);
    const QN_Util::BitmapRect map = screens::JumpMapScreen::kMapRect;
    // A cell is 180 / 36 = 5 pixels across; the 12-pixel picture's key lies 3 pixels into it, 3 pixels wide.
    struct Location {
        const char* what;
        std::int32_t column;
        std::int32_t row;
        std::uint32_t key;
    };
    for (const Location& location : {
             Location{"side 0's minor location", 5, 1, datakit::kLocationKeys[0]},
             Location{"nobody's major location", 18, 18, datakit::kLocationKeys[4]},
         }) {
        const std::int32_t key = -datakit::kMinorLocationSide / 2 + 2;
        const std::int32_t x = map.left + location.column * 5 + key;
        const std::int32_t y = map.top + location.row * 5 + key;
        EXPECT_TRUE(ColourNear(PixelAt(pixels, x, y), location.key, kTolerance))
            << location.what << std::hex << " " << PixelAt(pixels, x, y);
    }
}

// A jump keeps the camera's height above the ground: from 20 units above the hill's top to a point in the valley.
TEST_F(BattleMapsGlTest, AJumpKeepsTheHeightAboveTheGround) {
    jump_.Load();
    TheCameraController.SetPosition({180.0f, datakit::Hill108Height(180.0f, 170.0f) + 20.0f, 170.0f});
    // The map's pixel (849, 15) is 10 pixels, 20 units, in from the top-left corner.
    jump_.JumpCamera(849, 15);
    const engine::Vector3 camera = TheCameraController.GetPosition();
    EXPECT_NEAR(camera.x, 20.0f, 0.01f);
    EXPECT_NEAR(camera.z, 20.0f, 0.01f);
    EXPECT_NEAR(camera.y, datakit::Hill108Height(20.0f, 20.0f) + 20.0f, 0.3f);
}

} // namespace
} // namespace screenstest
