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
#include "tests/support/PictureOnScreen.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/MarkerPictures.h"
#include "util/2d/Texture.h"
#include "util/2d/TextureFlags.h"
#include "world/EnvironmentSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace screenstest {
namespace {

namespace d3d = platform::d3d;
using enginetest::PixelAt;
using platform::d3d::testing::ColourNear;

constexpr std::int32_t kWaitForVerticalBlank = 1;
constexpr const char* kBlueDot = datakit::kDotFiles[0];
constexpr const char* kRedDot = datakit::kDotFiles[1];
constexpr const char* kYellowDot = datakit::kDotFiles[2];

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

// Whether the frame shows the kit's picture of the file turned as the map turns, over the map's rectangle.
bool TurnedMapShown(const std::vector<std::uint32_t>& pixels, const char* file, const QN_Util::BitmapRect& map,
                    std::int32_t turns) {
    const datakit::Picture& picture = testsupport::KitScreenPicture(file);
    const QN_Util::BitmapRect own{0, 0, picture.Width(), picture.Height()};
    datakit::Picture turned(picture.Width(), picture.Height());
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const Turned to = TurnedOnPicture(own, x, y, turns);
            turned.Set(to.x, to.y, picture.At(x, y));
        }
    }
    const testsupport::PicturePlace place{map.left, map.top, 1, map.right - map.left, map.bottom - map.top};
    return testsupport::ShareShown(pixels, turned, place) >= 0.85;
}

// Whether the frame shows the map turned by the quarter turns and by no other: where two turns of the picture differ
// plainly, the frame shows the one of those turns.
bool MapTurnedBy(const std::vector<std::uint32_t>& pixels, const char* file, const QN_Util::BitmapRect& map,
                 std::int32_t turns) {
    constexpr int kPlainly = 40;
    const datakit::Picture& picture = testsupport::KitScreenPicture(file);
    const QN_Util::BitmapRect own{0, 0, picture.Width(), picture.Height()};
    const auto turnedAt = [&](std::int32_t x, std::int32_t y, std::int32_t by) {
        // The picture's pixel that the turn brings to (x, y).
        for (std::int32_t back = 0; back < (4 - by) % 4; ++back) {
            const Turned from = TurnedOnPicture(own, x, y, 1);
            x = from.x;
            y = from.y;
        }
        return picture.At(x, y);
    };
    const auto near = [](std::uint32_t a, std::uint32_t b, int tolerance) {
        return ColourNear(a, b, static_cast<std::uint32_t>(tolerance));
    };
    if (!TurnedMapShown(pixels, file, map, turns)) {
        return false;
    }
    const float scale = static_cast<float>(map.right - map.left) / static_cast<float>(picture.Width());
    for (std::int32_t other = 0; other < 4; ++other) {
        if (other == turns) {
            continue;
        }
        int differing = 0;
        int shown = 0;
        for (std::int32_t y = 1; y < picture.Height(); y += 3) {
            for (std::int32_t x = 1; x < picture.Width(); x += 3) {
                const std::uint32_t wanted = turnedAt(x, y, turns);
                if (near(wanted, turnedAt(x, y, other), kPlainly)) {
                    continue;
                }
                ++differing;
                const auto screenX = map.left + static_cast<std::int32_t>((static_cast<float>(x) + 0.5f) * scale);
                const auto screenY = map.top + static_cast<std::int32_t>((static_cast<float>(y) + 0.5f) * scale);
                shown += near(PixelAt(pixels, screenX, screenY), wanted, 12) ? 1 : 0;
            }
        }
        if (differing > 0 && shown < 0.85 * differing) {
            return false;
        }
    }
    return true;
}

// Whether the kit's picture of the file shows with its top-left corner at (x, y).
bool Shows(const std::vector<std::uint32_t>& pixels, std::string_view file, std::int32_t x, std::int32_t y) {
    return testsupport::PictureShown(pixels, file, {x, y});
}

// The map icon of the side's first sample group type (0 Allied, 1 German).
std::string FirstTypesIcon(std::int32_t side) {
    const std::vector<std::string> names =
        datakit::SampleGroupNames(side == 0 ? datakit::Side::Allied : datakit::Side::German);
    return datakit::GroupIconFile(side, datakit::SampleGroupIconName(names.at(0)));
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

// Whether the jump map's 4-pixel dot of the file lies with its top-left corner on the pixel, and not about it.
bool DotCornerOn(const std::vector<std::uint32_t>& pixels, const screens::MapPoint& at, const char* dot) {
    const std::int32_t x = screens::WholePixel(at.x);
    const std::int32_t y = screens::WholePixel(at.y);
    return Shows(pixels, dot, x, y) && !Shows(pixels, dot, x - 1, y - 1) && !Shows(pixels, dot, x + 1, y + 1);
}

// The colour a dot shows a pixel in from its top-left corner.
std::uint32_t DotColour(const char* dot) {
    return testsupport::KitScreenPicture(dot).At(1, 1);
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
        EXPECT_TRUE(MapTurnedBy(pixels, datakit::kJumpMapFile, map, turns));
        for (const std::int32_t other : {1, 2, 3}) {
            EXPECT_FALSE(MapTurnedBy(pixels, datakit::kJumpMapFile, map, (turns + other) % 4)) << other;
        }
        const QN_Util::BitmapRect frame = screens::JumpMapScreen::kFrameRect;
        EXPECT_TRUE(Shows(pixels, datakit::kJumpMapFrameFile, frame.left, frame.top));
        // Each group a quarter of the way in: 45 pixels from the picture's edges.
        const Turned ownPlace = TurnedOnPicture(map, map.left + 45, map.top + 45, turns);
        const screens::MapPoint ownDot = jump_.Projection().WorldToMap(90.0f, 90.0f);
        EXPECT_NEAR(ownDot.x, ownPlace.x, 1.0f);
        EXPECT_NEAR(ownDot.y, ownPlace.y, 1.0f);
        EXPECT_TRUE(DotCornerOn(pixels, ownDot, kBlueDot));
        const screens::MapPoint enemyDot = jump_.Projection().WorldToMap(270.0f, 90.0f);
        EXPECT_FALSE(
            ColourNear(PixelAt(pixels, screens::WholePixel(enemyDot.x) + 1, screens::WholePixel(enemyDot.y) + 1),
                       DotColour(kRedDot), 40));
        QN_AI::CurrentSelection.AddGroup(own.group_index);
        EXPECT_TRUE(DotCornerOn(Drawn(jump_), ownDot, kYellowDot));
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
        const std::uint32_t ownColour = DotColour(selected ? kYellowDot : kBlueDot);
        const auto [ownLit, enemyLit] = dots(false);
        EXPECT_TRUE(ColourNear(ownLit, ownColour, kTolerance));
        EXPECT_TRUE(ColourNear(enemyLit, DotColour(kRedDot), kTolerance));
        const auto [ownOut, enemyStill] = dots(true);
        EXPECT_FALSE(ColourNear(ownOut, ownColour, 40));
        EXPECT_TRUE(ColourNear(enemyStill, DotColour(kRedDot), kTolerance));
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
        EXPECT_TRUE(MapTurnedBy(pixels, datakit::kOverlayMapFile, map, turns));
        EXPECT_FALSE(MapTurnedBy(pixels, datakit::kOverlayMapFile, map, (turns + 1) % 4));
        const QN_Util::BitmapRect frame = screens::OverlayMapScreen::kFrameRect;
        EXPECT_TRUE(Shows(pixels, datakit::kOverlayMapFrameFile, frame.left, frame.top));
        const QN_UI::GadgetRect ownIcon = overlay_.ownSlots[0].icon->rect;
        EXPECT_EQ(overlay_.ownSlots[0].group, own.group_index);
        EXPECT_TRUE(Shows(pixels, FirstTypesIcon(0), ownIcon.left, ownIcon.top));
        const QN_UI::GadgetRect selectedIcon = overlay_.ownSlots[1].icon->rect;
        EXPECT_TRUE(Shows(pixels, datakit::kSelectorFile, selectedIcon.left, selectedIcon.top));
        const QN_UI::GadgetRect enemyIcon = overlay_.enemySlots[0].icon->rect;
        EXPECT_TRUE(Shows(pixels, FirstTypesIcon(1), enemyIcon.left, enemyIcon.top));
        EXPECT_FALSE(Shows(pixels, FirstTypesIcon(0), enemyIcon.left, enemyIcon.top));
        // The icons sit on their groups' turned places, a quarter of the way in.
        const Turned ownPlace = TurnedOnPicture(map, map.left + 133, map.top + 133, turns);
        EXPECT_NEAR(ownIcon.left + 19, ownPlace.x, 1);
        EXPECT_NEAR(ownIcon.top + 15, ownPlace.y, 1);
        // The location's centre: cell 27.5 of 36; the minor picture is 12 square, centred on it.
        const std::int32_t cell = map.left + 407;
        const Turned location = TurnedOnPicture(map, cell, map.top + 407, turns);
        const std::int32_t half = datakit::kMinorLocationSide / 2;
        EXPECT_TRUE(Shows(pixels, datakit::kLocationFiles[4], location.x - half, location.y - half));
        // The deployment box of cell (3, 33): blue at half strength over the map.
        // An order leg's reticle about world (180, 70): half-way across, 104 pixels down.
        const Turned reticle = TurnedOnPicture(map, map.left + 266, map.top + 104, turns);
        EXPECT_TRUE(ColourNear(PixelAt(pixels, reticle.x, reticle.y), datakit::kMarkerPictures[15].colour, 12));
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

// Order legs and arcs that run off the battlefield are cut at the overlay map's picture: from the middle of the field
// past its bottom edge (where the bottom panel lies below the map), past its right edge (over the 3D view) and past its
// top, they show on the picture and nothing of them on its frame or beyond.
TEST_F(BattleMapsGlTest, TheOverlayMapsLegsStayOnItsPicture) {
    MarkerElementController markers;
    const QN_Util::ScopedInstall<decltype(markerElementController)> useMarkers(markerElementController, markers);
    overlay_.Load();
    overlay_.open = true;
    stack_.Open(&overlay_, 0);
    const std::vector<std::uint32_t> before = Drawn(overlay_);
    const engine::Vector3 middle{180.0f, 0.0f, 180.0f};
    std::vector<QN_Util::RefPtr<MarkerElement>> legs;
    for (const engine::Vector3& far : {engine::Vector3{180.0f, 0.0f, 900.0f}, engine::Vector3{900.0f, 0.0f, 170.0f},
                                       engine::Vector3{190.0f, 0.0f, -500.0f}}) {
        // The defence arc's and the order line's narrow ribbon.
        legs.emplace_back(markers.CreateElement(0));
        legs.back()->SetStart(middle);
        legs.back()->SetEnd(far);
    }
    const std::vector<std::uint32_t> after = Drawn(overlay_);
    const QN_Util::BitmapRect map = screens::OverlayMapScreen::kMapRect;
    std::int32_t onPicture = 0;
    std::int32_t offPicture = 0;
    for (std::int32_t y = 0; y < 768; ++y) {
        for (std::int32_t x = 0; x < 1024; ++x) {
            if (PixelAt(before, x, y) == PixelAt(after, x, y)) {
                continue;
            }
            const bool inside = x >= map.left && x < map.right && y >= map.top && y < map.bottom;
            (inside ? onPicture : offPicture) += 1;
        }
    }
    // Each leg runs about 266 pixels across the picture, 3 or 4 pixels wide.
    EXPECT_GT(onPicture, 3 * 266 * 2);
    EXPECT_EQ(offPicture, 0);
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
    // A cell is 533 / 36 pixels across; each picture is centred on its cell's centre.
    struct Location {
        const char* what;
        float column;
        float row;
        std::int32_t side;
        const char* file;
    };
    for (const Location& location : {
             Location{"side 0's minor location", 11.5f, 4.5f, datakit::kMinorLocationSide, datakit::kLocationFiles[0]},
             Location{"nobody's major location", 18.5f, 18.5f, datakit::kMajorLocationSide, datakit::kLocationFiles[5]},
         }) {
        const std::int32_t x = map.left + static_cast<std::int32_t>(location.column * 533.0f / 36.0f);
        const std::int32_t y = map.top + static_cast<std::int32_t>(location.row * 533.0f / 36.0f);
        EXPECT_TRUE(Shows(pixels, location.file, x - location.side / 2, y - location.side / 2)) << location.what;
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
    // A cell is 180 / 36 = 5 pixels across; the 12-pixel picture is centred on the cell's top-left corner.
    struct Location {
        const char* what;
        std::int32_t column;
        std::int32_t row;
        const char* file;
    };
    for (const Location& location : {
             Location{"side 0's minor location", 11, 4, datakit::kLocationFiles[0]},
             Location{"nobody's major location", 18, 18, datakit::kLocationFiles[4]},
         }) {
        const std::int32_t corner = -datakit::kMinorLocationSide / 2;
        const std::int32_t x = map.left + location.column * 5 + corner;
        const std::int32_t y = map.top + location.row * 5 + corner;
        EXPECT_TRUE(Shows(pixels, location.file, x, y)) << location.what;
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
