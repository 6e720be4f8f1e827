/*
 * Shows a column of order buttons beside the cursor and hands the chosen order to the placement
 * code. SetPosition fixes the corner, and Layout, run on opening and at each Update of the open
 * menu, puts page and buttons there, enables the orders that can be given now and closes the menu
 * when the selection is gone. A mouse click and a shortcut key both end in Choose, which sets the
 * order mode and closes. One table, kButtons, drives pictures, keys and order types, and its index
 * is also the gadget index.
 */
#include "screens/OrdersMenu.h"

#include "battle/CurrentSelection.h"
#include "battleview/InGameWindows.h"
#include "battleview/orders/OrderNeeds.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "battleview/orders/PlacementInput.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/input/MouseState.h"
#include "shell/widgets/Button.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <array>

namespace screens {
namespace {

constexpr const char* kPagePicture = "OrdersMenu\\OrdersMenu.bmp";
constexpr const char* kClickSound = "ClickF.wav";
constexpr std::int32_t kPictureFlags = 0;
constexpr QN_Util::BitmapRect kLoadRect{50, 50, 115, 191};
// Layout of the column: the first button 2 pixels below the top, one every 15; the pictures are 61 wide, the hit
// rectangles the menu's width; the last button is taller.
constexpr std::int32_t kFirstButtonOffset = 2;
constexpr std::int32_t kButtonPitch = 15;
constexpr std::int32_t kPictureWidth = 61;
constexpr std::int32_t kLastPictureBottom = 138;
constexpr std::int32_t kLastHitBottom = 137;
// SetPosition: beside the cursor, kept on the 1024 x 768 screen and clear of the bottom panel.
constexpr std::int32_t kCursorOffsetX = 10;
constexpr std::int32_t kCursorOffsetY = -10;
constexpr std::int32_t kMinimumCorner = 3;
constexpr std::int32_t kCornerFallback = 10;
constexpr std::int32_t kScreenRight = 1023;
// The limits below fit a menu of 65 by 141 pixels: 1023 - 65 = 958, 618 - 141 = 477 and 767 - 141
// = 626. They have to change with its size.
constexpr std::int32_t kRightmostLeft = 958;
constexpr std::int32_t kPanelTop = 618;
constexpr std::int32_t kLowestTopOverPanel = 477;
constexpr std::int32_t kScreenBottom = 767;
constexpr std::int32_t kLowestTop = 626;

struct MenuButton {
    const char* picture;
    // Shown while the order cannot be given; none for the orders every group can take.
    const char* offPicture;
    OrderNeeds needs;
    bool deploymentOnly;
    std::int32_t key;
    std::int32_t orderType;
};

// In gadget order, which is also the order in which keys are tried.
constexpr std::array<MenuButton, OrdersMenu::kButtonCount> kButtons = {{
    {"OrdersMenu\\OM_Assault_1.bmp", "OrdersMenu\\OM_Assault_No.bmp", OrderNeeds::Move, false, shell::KeyZ,
     OrderPlacementClass::kAssault},
    {"OrdersMenu\\OM_March_1.bmp", "OrdersMenu\\OM_March_No.bmp", OrderNeeds::Move, false, shell::KeyX,
     OrderPlacementClass::kMarch},
    {"OrdersMenu\\OM_Caution_1.bmp", "OrdersMenu\\OM_Caution_No.bmp", OrderNeeds::Move, false, shell::KeyC,
     OrderPlacementClass::kCaution},
    {"OrdersMenu\\OM_Defend_1.bmp", nullptr, OrderNeeds::Nothing, false, shell::KeyV, OrderPlacementClass::kDefend},
    {"OrdersMenu\\OM_Ambush_1.bmp", nullptr, OrderNeeds::Nothing, false, shell::KeyB, OrderPlacementClass::kAmbush},
    {"OrdersMenu\\OM_Hide_1.bmp", nullptr, OrderNeeds::Nothing, false, shell::KeyN, OrderPlacementClass::kHide},
    {"OrdersMenu\\OM_Smoke_1.bmp", "OrdersMenu\\OM_Smoke_No.bmp", OrderNeeds::Smoke, false, shell::KeyM,
     OrderPlacementClass::kSmoke},
    {"OrdersMenu\\OM_Fire_1.bmp", "OrdersMenu\\OM_Fire_No.bmp", OrderNeeds::Fire, false, shell::KeyComma,
     OrderPlacementClass::kFire},
    {"OrdersMenu\\OM_deploy_1.bmp", "OrdersMenu\\OM_deploy_No.bmp", OrderNeeds::Nothing, true, shell::KeyPeriod,
     OrderPlacementClass::kDeploy},
}};

// A deployment order depends on the game phase and not on the group, so it is refused when there
// is no net manager to ask.
bool Allowed(const MenuButton& button, const battle::full_group& group) {
    if (button.deploymentOnly) {
        const QN_Net::NetManager* manager = QN_Net::TheNetManager;
        return manager != nullptr && manager->phase == QN_Net::Event::kDeploymentPhase;
    }
    return GroupCanTake(group, button.needs);
}

QN_UI::Button* MakeButton(const MenuButton& entry) {
    auto* button = new QN_UI::Button();
    button->SetStateBitmap(QN_UI::Button::StatePressed, entry.picture, kPictureFlags);
    button->SetStateBitmap(QN_UI::Button::StateHovered, entry.picture, kPictureFlags);
    if (entry.offPicture != nullptr) {
        button->SetStateBitmap(QN_UI::Button::StateDisabled, entry.offPicture, kPictureFlags);
    }
    button->SetClickSound(kClickSound);
    return button;
}

bool BottomPanelOpen() {
    const shell::GameWindowClass* panel = BattleWindows().Find(InGameWindows::kBottomPanel);
    return panel != nullptr && panel->visible;
}

} // namespace

OrdersMenu::OrdersMenu() : Screen("OrdersMenu", true, kInBattle, kLeavesScreenState) {}

// Takes the corner from the cursor and then corrects each axis by itself. With the cursor at 1000,
// 700 the corner starts at 1010, 690; the right edge pulls left to 958, and top becomes 626, or
// 477 while the bottom panel is open. A cursor at height 5 gives a top of -5, which becomes 10.
void OrdersMenu::SetPosition(std::int32_t mouseX, std::int32_t mouseY) {
    left = mouseX + kCursorOffsetX;
    top = mouseY + kCursorOffsetY;
    if (left < kMinimumCorner) {
        left = kCornerFallback;
    }
    if (top < kMinimumCorner) {
        top = kCornerFallback;
    }
    if (left + kWidth > kScreenRight) {
        left = kRightmostLeft;
    }
    if (BottomPanelOpen()) {
        if (top + kHeight > kPanelTop) {
            top = kLowestTopOverPanel;
        }
    } else if (top + kHeight > kScreenBottom) {
        top = kLowestTop;
    }
}

bool OrdersMenu::Covers(std::int32_t x, std::int32_t y) const {
    return left < x && x < left + kWidth && top + kFirstButtonOffset < y && y < top + kHeight;
}

bool OrdersMenu::IsMouseOver() const {
    const shell::MouseState* mouse = shell::mouseState.Get();
    return mouse != nullptr && Covers(mouse->mouseX, mouse->mouseY);
}

// Changes the record in memory without saving it. Switching the option off also closes an open
// menu; switching it on does not open one.
void OrdersMenu::ToggleOption() {
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr) {
        return;
    }
    options->showOrdersMenu = !options->showOrdersMenu;
    if (!options->showOrdersMenu) {
        CloseMenu();
    }
}

void OrdersMenu::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    SetPageBitmap(0, kPagePicture, kPictureFlags);
    if (pages[0]) {
        pages[0]->destination = kLoadRect;
        pages[0]->dirty = true;
    }
    for (const MenuButton& entry : kButtons) {
        AddGadget(MakeButton(entry));
    }
    loaded = true;
}

void OrdersMenu::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
}

// The buttons outlive a closing, and the click that chose an order may still be marked on one; the
// reset keeps it from counting again at the next opening.
void OrdersMenu::OnOpen() {
    GameWindowClass::OnOpen();
    Layout();
    for (const auto& button : gadgets) {
        if (button) {
            button->ResetInputState();
        }
    }
}

void OrdersMenu::CloseMenu() {
    if (visible) {
        Close();
    }
}

// Closes the menu unless both a group and a soldier are selected: the group decides which orders
// are allowed, and the soldier is the one Choose passes on.
void OrdersMenu::Layout() {
    const battle::full_group* group = QN_AI::CurrentSelection.GetSelectedGroup();
    if (group == nullptr || QN_AI::CurrentSelection.GetSelectedSoldier() == nullptr) {
        CloseMenu();
        return;
    }
    if (pages[0]) {
        pages[0]->destination = {left, top, left + kWidth, top + kHeight};
        pages[0]->dirty = true;
    }
    for (std::int32_t index = 0; index < kButtonCount; ++index) {
        QN_UI::Gadget* button = GetGadget(static_cast<std::size_t>(index));
        if (button == nullptr) {
            continue;
        }
        // Button 1 starts at top + 17 and its picture ends at top + 32; the last, at index 8, runs
        // from top + 122 to top + 138, a pixel more than the pitch.
        const bool last = index == kButtonCount - 1;
        const std::int32_t buttonTop = top + kFirstButtonOffset + kButtonPitch * index;
        button->SetRect(
            {left, buttonTop, left + kPictureWidth, last ? top + kLastPictureBottom : buttonTop + kButtonPitch});
        // Hit rectangles end one pixel above the next button's top, so that neighbours do not
        // share a row.
        button->SetHitRect(
            {left, buttonTop, left + kWidth, last ? top + kLastHitBottom : buttonTop + kButtonPitch - 1});
        const bool allowed = Allowed(kButtons[static_cast<std::size_t>(index)], *group);
        if (allowed && !button->enabled) {
            button->Enable();
        } else if (!allowed && button->enabled) {
            button->Disable();
        }
    }
}

// A null result means that no order can be given now. During a pause that holds unless the options
// allow orders then, and a lacking record counts as not allowed; without a net manager the game
// counts as running.
battle::soldier* OrdersMenu::OrderingSoldier() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    const bool paused = manager != nullptr && manager->paused;
    if (paused && (options == nullptr || !options->ordersWhilePaused)) {
        return nullptr;
    }
    return QN_AI::CurrentSelection.GetSelectedSoldier();
}

void OrdersMenu::Choose(std::int32_t button, battle::soldier* soldier) {
    if (OrderPlacementClass* placement = orderPlacement.Get()) {
        placement->SetOrderMode(kButtons[static_cast<std::size_t>(button)].orderType, soldier);
    }
    CloseMenu();
}

bool OrdersMenu::HandleMouse(float step) {
    const shell::MouseState* mouse = shell::mouseState.Get();
    const bool used = mouse != nullptr && mouse->mouseX >= left && mouse->mouseX <= left + kWidth &&
                      mouse->mouseY >= top && mouse->mouseY <= top + kHeight;
    // A right click closes the menu wherever the cursor is, and is reported as used.
    if (ButtonPressed(kRightButton)) {
        CloseMenu();
        return true;
    }
    GameWindowClass::HandleMouse(step);
    battle::soldier* soldier = OrderingSoldier();
    // Allowed is not asked here, unlike in HandleKey: the loop relies on Layout having disabled
    // the buttons of refused orders. It stops at the first click, as Choose closes the menu.
    for (std::int32_t index = 0; soldier != nullptr && index < kButtonCount; ++index) {
        const QN_UI::Gadget* button = GetGadget(static_cast<std::size_t>(index));
        if (button != nullptr && button->clicked) {
            Choose(index, soldier);
            break;
        }
    }
    return used;
}

// Without a soldier who may be given orders, or while the console is shown, the keys are left to
// the base class, Escape included.
bool OrdersMenu::HandleKey(float step) {
    const bool baseUsed = GameWindowClass::HandleKey(step);
    const shell::KeyboardState* keys = shell::CurrentKeyboard();
    battle::soldier* soldier = OrderingSoldier();
    if (keys == nullptr || soldier == nullptr || shell::ConsoleShown) {
        return baseUsed;
    }
    if (keys->IsKeyDown(shell::KeyEscape)) {
        CloseMenu();
        return true;
    }
    const battle::full_group* group = QN_AI::CurrentSelection.GetSelectedGroup();
    if (group == nullptr) {
        return baseUsed;
    }
    for (std::int32_t index = 0; index < kButtonCount; ++index) {
        const MenuButton& entry = kButtons[static_cast<std::size_t>(index)];
        // The first key in table order that is down and allowed wins; the key of an order that is
        // not allowed does nothing. The click is played here because no button was pressed.
        if (keys->IsKeyDown(entry.key) && Allowed(entry, *group)) {
            shell::play_wav(kClickSound);
            Choose(index, soldier);
            return true;
        }
    }
    return baseUsed;
}

void OrdersMenu::Update(float step) {
    GameWindowClass::Update(step);
    // Repeated each step because selection, phase and what the group can do may change while the
    // menu is open; a menu already closing is left alone.
    if (visible && !closePending) {
        Layout();
    }
}

} // namespace screens
