#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/input/KeyCodes.h"
#include "shell/widgets/Button.h"
#include "tests/screens/support/BattleWindowRig.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

namespace screens {
namespace {

using Menu = OrdersMenu;

class OrdersMenuTest : public test::BattleWindowTest {
protected:
    // The menu opened beside the cursor at (x, y), as the bottom panel opens it, and one pass run.
    void OpenAt(std::int32_t x, std::int32_t y) {
        rig_.MoveTo(x, y);
        ordersMenu.SetPosition(x, y);
        rig_.stack.Open(&ordersMenu, 0);
        rig_.Pass();
    }
    // The keys pressed together for one pass.
    void PressKeys(std::initializer_list<std::int32_t> keys) {
        for (const std::int32_t key : keys) {
            keyboard_.input.Keyboard()->Press(key);
        }
        rig_.Pass();
        for (const std::int32_t key : keys) {
            keyboard_.input.Keyboard()->Release(key);
        }
        keyboard_.input.Keyboard()->ResetStep();
    }
    // The middle of button k's hit rectangle.
    std::array<std::int32_t, 2> ButtonCentre(std::int32_t k) const {
        return {ordersMenu.left + 30, ordersMenu.top + 9 + 15 * k};
    }
    bool Enabled(std::int32_t k) const { return ordersMenu.GetGadget(static_cast<std::size_t>(k))->enabled; }
};

// The menu opens beside the cursor and stays on the screen and clear of the bottom panel.
TEST_F(OrdersMenuTest, SitsBesideTheCursorWithinTheScreen) {
    struct Case {
        std::int32_t x;
        std::int32_t y;
        bool panelOpen;
        std::int32_t left;
        std::int32_t top;
    };
    for (const Case c :
         {Case{1023, 767, true, 958, 477}, Case{1023, 767, false, 958, 626}, Case{0, 0, true, 10, 10},
          Case{500, 300, true, 510, 290}, Case{-8, 12, false, 10, 10}, Case{-7, 13, false, 3, 3},
          Case{948, 480, true, 958, 470}, Case{949, 500, true, 958, 477}, Case{100, 636, false, 110, 626}}) {
        windows_.Find(InGameWindows::kBottomPanel)->visible = c.panelOpen;
        ordersMenu.SetPosition(c.x, c.y);
        EXPECT_EQ(ordersMenu.left, c.left) << c.x << ", " << c.y;
        EXPECT_EQ(ordersMenu.top, c.top) << c.x << ", " << c.y;
    }
    ordersMenu.left = 100;
    ordersMenu.top = 200;
    struct Point {
        std::int32_t x;
        std::int32_t y;
        bool over;
    };
    for (const Point p :
         {Point{100, 250, false}, Point{101, 250, true}, Point{164, 250, true}, Point{165, 250, false},
          Point{130, 202, false}, Point{130, 203, true}, Point{130, 340, true}, Point{130, 341, false}}) {
        rig_.MoveTo(p.x, p.y);
        EXPECT_EQ(ordersMenu.IsMouseOver(), p.over) << p.x << ", " << p.y;
        EXPECT_EQ(ordersMenu.Covers(p.x, p.y), p.over) << p.x << ", " << p.y;
    }
}

// The page and the nine buttons follow the menu's corner; each order button is on while the primary group can take
// the order, deploy only in deployment.
TEST_F(OrdersMenuTest, LaysOutTheColumnAndEnablesWhatTheGroupCanDo) {
    OpenAt(90, 110);
    ASSERT_TRUE(test::ScreenRig::IsOpen(ordersMenu));
    EXPECT_EQ(ordersMenu.pages[0]->destination, (QN_Util::BitmapRect{100, 100, 165, 241}));
    EXPECT_EQ(ordersMenu.GetGadget(0)->rect, (QN_Util::BitmapRect{100, 102, 161, 117}));
    EXPECT_EQ(ordersMenu.GetGadget(0)->hitRect, (QN_Util::BitmapRect{100, 102, 165, 116}));
    EXPECT_EQ(ordersMenu.GetGadget(7)->rect, (QN_Util::BitmapRect{100, 207, 161, 222}));
    EXPECT_EQ(ordersMenu.GetGadget(8)->rect, (QN_Util::BitmapRect{100, 222, 161, 238}));
    EXPECT_EQ(ordersMenu.GetGadget(8)->hitRect, (QN_Util::BitmapRect{100, 222, 165, 237}));
    EXPECT_EQ(ordersMenu.GetGadget(3)->GetStateBitmap(QN_UI::Button::StateDisabled), nullptr)
        << "defend is never greyed";
    EXPECT_EQ(ordersMenu.GetGadget(0)->stateBitmaps[3]->fileName.ToChars(),
              std::string("OrdersMenu\\OM_Assault_No.bmp"));

    struct Case {
        std::uint8_t canMove;
        std::uint8_t canFire;
        std::uint8_t canSmoke;
        std::int32_t phase;
        std::array<bool, 9> enabled;
    };
    constexpr std::int32_t kDeployment = QN_Net::Event::kDeploymentPhase;
    constexpr std::int32_t kBattle = QN_Net::Event::kBattlePhase;
    for (const Case& c :
         {Case{1, 1, 1, kDeployment, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, Case{1, 1, 1, kBattle, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
          Case{0, 1, 0, kBattle, {0, 0, 0, 1, 1, 1, 0, 1, 0}},
          Case{0, 0, 0, kDeployment, {0, 0, 0, 1, 1, 1, 0, 0, 1}}}) {
        group_->can_move = c.canMove;
        group_->can_fire = c.canFire;
        group_->can_fire_smoke = c.canSmoke;
        Manager().phase = c.phase;
        rig_.Pass();
        for (std::int32_t k = 0; k < Menu::kButtonCount; ++k) {
            EXPECT_EQ(Enabled(k), c.enabled[static_cast<std::size_t>(k)]) << "button " << k << " phase " << c.phase;
        }
    }
}

// The keys choose in the order of the column, the first one down whose order the group can take; a key whose order
// is out of reach falls through. Escape closes without an order.
TEST_F(OrdersMenuTest, KeysChooseTheFirstOrderTheGroupCanTake) {
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> keys;
        std::uint8_t canMove;
        std::int32_t phase;
        std::int32_t order;
        bool stays;
    };
    constexpr std::int32_t kDeployment = QN_Net::Event::kDeploymentPhase;
    constexpr std::int32_t kBattle = QN_Net::Event::kBattlePhase;
    const Case cases[] = {
        {"X for a group that cannot move", {shell::KeyX}, 0, kBattle, OrderPlacementClass::kNoOrder, true},
        {"X falls to N", {shell::KeyX, shell::KeyN}, 0, kBattle, OrderPlacementClass::kHide, false},
        {"Z before N", {shell::KeyN, shell::KeyZ}, 1, kBattle, OrderPlacementClass::kAssault, false},
        {"comma", {shell::KeyComma}, 1, kBattle, OrderPlacementClass::kFire, false},
        {"period after deployment", {shell::KeyPeriod}, 1, kBattle, OrderPlacementClass::kNoOrder, true},
        {"period in deployment", {shell::KeyPeriod}, 1, kDeployment, OrderPlacementClass::kDeploy, false},
        {"Escape", {shell::KeyEscape}, 1, kBattle, OrderPlacementClass::kNoOrder, false},
        {"a key of no order", {shell::KeyQ}, 1, kBattle, OrderPlacementClass::kNoOrder, true},
    };
    for (const Case& c : cases) {
        placement_.ClearMarkers();
        group_->can_move = c.canMove;
        Manager().phase = c.phase;
        rig_.stack.CloseAll();
        OpenAt(300, 300);
        PressKeys(c.keys);
        EXPECT_EQ(placement_.GetOrderType(), c.order) << c.what;
        EXPECT_EQ(test::ScreenRig::IsOpen(ordersMenu), c.stays) << c.what;
    }
}

// A click on an order button sets the placement for the selected soldier and closes the menu; a greyed button does
// nothing; the second mouse button closes the menu anywhere without an order.
TEST_F(OrdersMenuTest, ButtonsChooseAndTheSecondButtonCloses) {
    OpenAt(300, 300);
    const auto march = ButtonCentre(1);
    rig_.Click(march[0], march[1]);
    EXPECT_EQ(placement_.GetOrderType(), OrderPlacementClass::kMarch);
    EXPECT_EQ(placement_.GetOrderingSoldier(), QN_AI::CurrentSelection.GetSelectedSoldierIndex());
    EXPECT_FALSE(test::ScreenRig::IsOpen(ordersMenu));

    placement_.ClearMarkers();
    OpenAt(300, 300);
    const auto deploy = ButtonCentre(8);
    rig_.Click(deploy[0], deploy[1]);
    EXPECT_EQ(placement_.GetOrderType(), OrderPlacementClass::kNoOrder) << "deploy is greyed in the battle phase";
    EXPECT_TRUE(test::ScreenRig::IsOpen(ordersMenu));

    rig_.MoveTo(800, 100);
    EXPECT_FALSE(ordersMenu.HandleMouse(test::ScreenRig::kStep)) << "the mouse away from the menu is not its own";
    RightClick();
    rig_.Pass();
    EXPECT_FALSE(test::ScreenRig::IsOpen(ordersMenu));
    EXPECT_EQ(placement_.GetOrderType(), OrderPlacementClass::kNoOrder);
}

// Paused without orders while paused, buttons and keys do nothing and the menu stays; with them, orders go.
TEST_F(OrdersMenuTest, PausedItOrdersOnlyWhenOrdersWhilePausedAreAllowed) {
    Manager().paused = true;
    for (const bool allowed : {false, true}) {
        options_->ordersWhilePaused = allowed;
        placement_.ClearMarkers();
        rig_.stack.CloseAll();
        OpenAt(300, 300);
        const auto defend = ButtonCentre(3);
        rig_.Click(defend[0], defend[1]);
        PressKeys({shell::KeyB});
        EXPECT_EQ(placement_.GetOrderType(), allowed ? OrderPlacementClass::kDefend : OrderPlacementClass::kNoOrder);
        EXPECT_EQ(test::ScreenRig::IsOpen(ordersMenu), !allowed);
    }
}

// Nothing can be ordered once the selection has no primary group or no soldier: the open menu closes at its next
// update instead of reading a group that is not there.
TEST_F(OrdersMenuTest, ClosesWithoutAPrimaryGroupOrASelectedSoldier) {
    enum Loss { kEmptied, kGroupLeft, kNoneAtOpening };
    for (const Loss loss : {kEmptied, kGroupLeft, kNoneAtOpening}) {
        SCOPED_TRACE(loss);
        QN_AI::CurrentSelection = QN_AI::SelectList(group_->group_index);
        rig_.stack.CloseAll();
        if (loss == kNoneAtOpening) {
            QN_AI::CurrentSelection.Clear();
        }
        OpenAt(300, 300);
        if (loss == kEmptied) {
            QN_AI::CurrentSelection.Clear();
        } else if (loss == kGroupLeft) {
            // The soldier stays when the last group leaves.
            QN_AI::CurrentSelection.RemoveGroup(group_->group_index);
            ASSERT_NE(QN_AI::CurrentSelection.GetSelectedSoldier(), nullptr);
        }
        PressKeys({shell::KeyV});
        rig_.Pass();
        EXPECT_FALSE(test::ScreenRig::IsOpen(ordersMenu));
        EXPECT_EQ(placement_.GetOrderType(), OrderPlacementClass::kNoOrder);
    }
}

// The option's switch flips the options' flag; switched off, the open menu closes.
TEST_F(OrdersMenuTest, TheOptionSwitchedOffClosesTheMenu) {
    OpenAt(300, 300);
    ordersMenu.ToggleOption();
    EXPECT_FALSE(options_->showOrdersMenu);
    rig_.Pass();
    EXPECT_FALSE(test::ScreenRig::IsOpen(ordersMenu));
    ordersMenu.ToggleOption();
    EXPECT_TRUE(options_->showOrdersMenu);
}

} // namespace
} // namespace screens
