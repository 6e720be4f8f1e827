#include "battleview/BottomPanelView.h"
#include "battleview/WorldBounds.h"
#include "battleview/markers/OverlayMapView.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "screens/MapGroups.h"
#include "shell/input/MouseState.h"
#include "tests/screens/support/BattleMapsFixture.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace screenstest {
namespace {

using screens::JumpMapScreen;
using screens::MapViewRules;
using screens::OverlayMapScreen;

constexpr float kStep = 0.035f;
constexpr std::int32_t kLeftButton = 0;
constexpr std::int32_t kRightButton = 1;

class ClickedGroups : public BottomPanelView {
public:
    void ClickGroup(battle::GroupIndex group) override { clicked.push_back(group); }
    std::vector<battle::GroupIndex> clicked;
};

// Both battle maps on a field 360 units across and 240 deep, without a world, with a mouse and a panel that records
// the groups clicked.
class BattleMapsTest : public BattleMapsFixture {
protected:
    void SetUp() override {
        BattleMapsFixture::SetUp();
        ASSERT_TRUE(grid_.Allocate(144, 96, {0.0f, 0.0f, 0.0f}));
        EnvironmentTerrainLogic = &grid_;
        WorldBounds::sizeX = 360.0f;
        WorldBounds::sizeZ = 240.0f;
    }
    void TearDown() override {
        BattleMapsFixture::TearDown();
        EnvironmentTerrainLogic = nullptr;
        WorldBounds::sizeX = 0.0f;
        WorldBounds::sizeZ = 0.0f;
    }

    // A press and a release of the button at the point, through the window's input handling; what the release
    // returned.
    bool Click(shell::GameWindowClass& window, std::int32_t x, std::int32_t y, std::int32_t button) {
        mouse_.mouseX = x;
        mouse_.mouseY = y;
        mouse_.buttons[static_cast<std::size_t>(button)] = shell::MouseState::kDownBit;
        window.HandleMouse(kStep);
        mouse_.buttons[static_cast<std::size_t>(button)] = 0;
        return window.HandleMouse(kStep);
    }

    TerrainLogicGrid grid_;
    shell::MouseState mouse_;
    QN_Util::ScopedInstall<decltype(shell::mouseState)> useMouse_{shell::mouseState, mouse_};
    ClickedGroups panel_;
    QN_Util::ScopedInstall<decltype(bottomPanelView)> usePanel_{bottomPanelView, panel_};
};

// Each side fills at most 20 slots, skipping groups without a type, and each slot keeps its group's index, so that a
// click on an icon reaches the panel with the group drawn there.
TEST_F(BattleMapsTest, IconSlotsKeepTheirGroupsTwentyASide) {
    Group(0, 10.0f, 10.0f, false);
    // Own groups along z 20 but the third, alone at z 100; enemies along z 200.
    for (int k = 0; k < 22; ++k) {
        Group(0, 20.0f + 10.0f * static_cast<float>(k), k == 2 ? 100.0f : 20.0f);
        Group(1, 20.0f + 10.0f * static_cast<float>(k), 200.0f);
    }
    overlay_.Load();
    // Group 0 has no type; own groups are 1, 3, 5 ..., enemies 2, 4, 6 ...
    for (std::int32_t slot = 0; slot < OverlayMapScreen::kSlots; ++slot) {
        EXPECT_EQ(overlay_.ownSlots[static_cast<std::size_t>(slot)].group, 1 + 2 * slot);
        EXPECT_EQ(overlay_.GetEnemyGroupIndex(slot), 2 + 2 * slot);
    }
    EXPECT_EQ(overlay_.GetEnemyGroupIndex(20), battle::kNone);
    EXPECT_EQ(overlay_.GetEnemyGroupIndex(-1), battle::kNone);

    stack_.Open(&overlay_, 0);
    overlay_.PlaceGroupIcons();
    // Own group 5 stands at x 40, z 100: the icon's rectangle lies about (245 + 40 * 533 / 360, 50 + 100 * 533 / 240).
    const QN_UI::GadgetRect icon = overlay_.ownSlots[2].icon->rect;
    EXPECT_EQ(icon.left, 245 + 59 - 19);
    EXPECT_EQ(icon.top, 50 + 222 - 15);
    EXPECT_TRUE(Click(overlay_, icon.right, icon.bottom, kLeftButton));
    EXPECT_EQ(panel_.clicked, std::vector<battle::GroupIndex>{5});
    // Enemy icons take no clicks here.
    options_->allEnemiesVisible = true;
    overlay_.PlaceGroupIcons();
    const QN_UI::GadgetRect enemy = overlay_.enemySlots[0].icon->rect;
    EXPECT_FALSE(Click(overlay_, enemy.left, enemy.top, kLeftButton));
    EXPECT_EQ(panel_.clicked.size(), 1u);
}

// The jump map hides every enemy during deployment; the overlay map shows them all when all enemies are visible.
TEST_F(BattleMapsTest, WhichEnemiesEachMapShows) {
    battle::full_group& own = Group(0, 10.0f, 10.0f);
    battle::full_group& enemy = Group(1, 10.0f, 10.0f);
    NewTeam(enemy, 1);
    struct Case {
        bool deployment;
        bool allVisible;
        bool spotted;
        bool dot;
        bool icon;
    };
    const std::array<Case, 6> cases = {{
        {false, false, false, false, false},
        {false, false, true, true, true},
        {false, true, false, true, true},
        {true, true, false, false, true},
        {true, false, true, false, false},
        {true, true, true, false, true},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deployment << c.allVisible << c.spotted);
        MapViewRules rules;
        rules.deployment = c.deployment;
        rules.allEnemiesVisible = c.allVisible;
        enemy.first_soldier->spotted = c.spotted ? 1 : 0;
        EXPECT_EQ(rules.DotShown(enemy), c.dot);
        EXPECT_EQ(rules.IconShown(enemy), c.icon);
        EXPECT_TRUE(rules.DotShown(own));
        EXPECT_TRUE(rules.IconShown(own));
    }
}

// Enemy icons are found under the pointer, edges included, only while their group shows on the map.
TEST_F(BattleMapsTest, FindEnemyGroupAtTheIconsShown) {
    Group(0, 100.0f, 100.0f);
    battle::full_group& enemy = Group(1, 180.0f, 120.0f);
    overlay_.Load();
    options_->allEnemiesVisible = true;
    overlay_.PlaceGroupIcons();
    const QN_UI::GadgetRect icon = overlay_.enemySlots[0].icon->rect;
    EXPECT_EQ(overlay_.FindEnemyGroupAt(icon.left, icon.top), enemy.group_index);
    EXPECT_EQ(overlay_.FindEnemyGroupAt(icon.right, icon.bottom), enemy.group_index);
    EXPECT_EQ(OverlayMap().FindEnemyGroupAt(icon.right, icon.bottom), enemy.group_index);
    EXPECT_EQ(overlay_.FindEnemyGroupAt(icon.right + 1, icon.bottom), battle::kNone);
    options_->allEnemiesVisible = false;
    EXPECT_EQ(overlay_.FindEnemyGroupAt(icon.left, icon.top), battle::kNone);
}

// The map picture takes its edge pixels; beyond them, the order placement's legs hide until the pointer is back.
TEST_F(BattleMapsTest, TheMapPictureAndItsEdges) {
    EXPECT_FALSE(overlay_.IsPointOnMap(500, 300));
    overlay_.Load();
    struct Case {
        std::int32_t x;
        std::int32_t y;
        bool onMap;
    };
    const std::array<Case, 6> cases = {
        {{245, 50, true}, {778, 583, true}, {244, 300, false}, {779, 300, false}, {500, 49, false}, {500, 584, false}}};
    OrderPlacementClass placement;
    const QN_Util::ScopedInstall<decltype(orderPlacement)> usePlacement(orderPlacement, placement);
    stack_.Open(&overlay_, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(overlay_.IsPointOnMap(c.x, c.y), c.onMap);
        mouse_.mouseX = c.x;
        mouse_.mouseY = c.y;
        EXPECT_FALSE(overlay_.HandleMouse(kStep));
        EXPECT_EQ(placement.AreMarkersHidden(), !c.onMap);
    }
    // The middle of the picture is the middle of the field, on the ground.
    const engine::Vector3 middle = OverlayMap().MapToWorld(511, 316);
    EXPECT_NEAR(middle.x, 180.0f, 1.0f);
    EXPECT_NEAR(middle.z, 120.0f, 1.0f);
    EXPECT_EQ(middle.y, 0.0f);
}

// The local side sees its own holdings in its colours and the enemy's as nobody's; only values 2 and 4 are drawn.
TEST_F(BattleMapsTest, LocationPicturesAsTheLocalSideSeesThem) {
    struct Case {
        std::int32_t owner;
        std::int32_t value;
        std::int32_t localSide;
        std::int32_t picture;
    };
    const std::array<Case, 8> cases = {{
        {0, 2, 0, OverlayMapScreen::kAlliedMinor},
        {0, 4, 0, OverlayMapScreen::kAlliedMajor},
        {1, 4, 1, OverlayMapScreen::kAxisMajor},
        {1, 2, 0, OverlayMapScreen::kNeutralMinor},
        {0, 4, 1, OverlayMapScreen::kNeutralMajor},
        {2, 2, 0, OverlayMapScreen::kNeutralMinor},
        {3, 2, 0, OverlayMapScreen::kNoPicture},
        {0, 3, 0, OverlayMapScreen::kNoPicture},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owner << " " << c.value << " " << c.localSide);
        EXPECT_EQ(OverlayMapScreen::LocationPictureFor(c.owner, c.value, c.localSide), c.picture);
    }
}

// The jump map keeps the clicks on its picture, edges included, and lets those on its frame through; only a left
// click on the picture moves the camera, and not while the orders menu lies under the pointer.
TEST_F(BattleMapsTest, JumpMapClicks) {
    jump_.Load();
    stack_.Open(&jump_, 0);
    struct Case {
        std::int32_t x;
        std::int32_t y;
        bool consumed;
    };
    const std::array<Case, 6> cases = {{{838, 100, false},
                                        {839, 100, true},
                                        {1019, 185, true},
                                        {1020, 100, false},
                                        {900, 4, false},
                                        {900, 186, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        TheCameraController.SetPosition({5.0f, 0.0f, 5.0f});
        EXPECT_EQ(Click(jump_, c.x, c.y, kLeftButton), c.consumed);
        const engine::Vector3 camera = TheCameraController.GetPosition();
        EXPECT_EQ(camera.x != 5.0f, c.consumed);
    }
    // The picture's middle is the field's middle.
    EXPECT_TRUE(Click(jump_, 929, 95, kLeftButton));
    EXPECT_NEAR(TheCameraController.GetPosition().x, 180.0f, 2.0f);
    EXPECT_NEAR(TheCameraController.GetPosition().z, 120.0f, 2.0f);
    windows_.menuCovers = true;
    EXPECT_TRUE(Click(jump_, 860, 20, kLeftButton));
    EXPECT_NEAR(TheCameraController.GetPosition().x, 180.0f, 2.0f);
}

// Each right click turns both maps a quarter turn; four bring them back.
TEST_F(BattleMapsTest, FourRightClicksTurnBothMapsRound) {
    jump_.Load();
    overlay_.Load();
    stack_.Open(&jump_, 0);
    for (std::int32_t click = 1; click <= 4; ++click) {
        EXPECT_TRUE(Click(jump_, 900, 100, kRightButton));
        EXPECT_EQ(options_->jumpMapRotation, click % 4);
        const std::int32_t degrees = click % 4 * 90;
        EXPECT_EQ(jump_.GetGadget(JumpMapScreen::kMapGadget)->stateBitmaps[0]->rotation, degrees);
        EXPECT_EQ(overlay_.GetGadget(OverlayMapScreen::kMapGadget)->stateBitmaps[0]->rotation, degrees);
    }
}

// The two maps are never shown together: the overlay map's switch closes the jump map and opens it again after.
TEST_F(BattleMapsTest, TheMapsTakeTurns) {
    jump_.Load();
    overlay_.Load();
    stack_.Open(&jump_, 0);
    overlay_.Toggle();
    stack_.Update(kStep);
    EXPECT_TRUE(overlay_.visible);
    EXPECT_FALSE(jump_.visible);
    EXPECT_TRUE(OverlayMap().Shown());
    // The jump map's switch only flips while the overlay map is shown.
    jump_.Toggle();
    jump_.Toggle();
    stack_.Update(kStep);
    EXPECT_FALSE(jump_.visible);
    overlay_.Toggle();
    stack_.Update(kStep);
    EXPECT_FALSE(overlay_.visible);
    EXPECT_TRUE(jump_.visible);
    jump_.Toggle();
    stack_.Update(kStep);
    EXPECT_FALSE(jump_.visible);
    EXPECT_FALSE(options_->showJumpMap);
    overlay_.Toggle();
    overlay_.Toggle();
    stack_.Update(kStep);
    EXPECT_FALSE(jump_.visible);
}

// Dots of groups under fire blink at 360 ms; every opening starts the blink afresh.
TEST_F(BattleMapsTest, TheBlinkTogglesEvery360Ms) {
    jump_.Load();
    stack_.Open(&jump_, 0);
    jump_.Update(0.35f);
    EXPECT_FALSE(jump_.blinkOn);
    jump_.Update(0.02f);
    EXPECT_TRUE(jump_.blinkOn);
    jump_.Update(0.73f);
    EXPECT_TRUE(jump_.blinkOn);
    jump_.OnOpen();
    EXPECT_FALSE(jump_.blinkOn);
    EXPECT_EQ(jump_.blinkMs, 0);
}

} // namespace
} // namespace screenstest
