/*
 * Passes the battle view's requests on to the static screens. Most windows toggle themselves; the
 * orders menu is opened through the interface controller's stack. Windows are looked up in a table
 * whose order must match the enumeration's.
 */
#include "program/InGameWindowsLink.h"

#include "screens/StaticScreens.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <array>

namespace {

// By InGameWindows::Window.
const std::array<shell::GameWindowClass*, InGameWindows::kWindowCount> kWindows = {
    &screens::chatPanel,        &screens::gameMessagePanel,     &screens::inGameBriefingScreen,
    &screens::inGamePanel,      &screens::jumpMapScreen,        &screens::overlayMapScreen,
    &screens::ordersMenu,       &screens::surrenderPopUpScreen, &screens::debriefingScreen,
    &screens::multiplayerScreen};

// Shows the window when `shown`, else hides it.
void ShowWhen(shell::GameWindowClass& window, bool shown) {
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    // Without a controller nothing happens, and a window already in the wanted state is left
    // alone, so it is not opened or closed twice.
    if (stack == nullptr || window.visible == shown) {
        return;
    }
    if (shown) {
        stack->Open(&window, 0);
    } else {
        stack->Close(&window);
    }
}

} // namespace

shell::GameWindowClass* InGameWindowsLink::Find(Window window) const {
    // The range is tested before indexing, so a value outside the enumeration gives null.
    return window >= 0 && window < kWindowCount ? kWindows[static_cast<std::size_t>(window)] : nullptr;
}

void InGameWindowsLink::TogglePanel() {
    screens::inGamePanel.Toggle();
}

void InGameWindowsLink::LockPanel() {
    screens::inGamePanel.SetLocked(true);
}

void InGameWindowsLink::OpenOrdersMenuAt(std::int32_t x, std::int32_t y) {
    // The position is set before opening, so the menu does not appear at its old place; a menu
    // already open only gets the new position.
    screens::ordersMenu.SetPosition(x, y);
    ShowWhen(screens::ordersMenu, true);
}

void InGameWindowsLink::ToggleJumpMap() {
    screens::jumpMapScreen.Toggle();
}

void InGameWindowsLink::ToggleMessagePanel() {
    screens::gameMessagePanel.Toggle();
}

void InGameWindowsLink::ToggleOverlayMap() {
    screens::overlayMapScreen.Toggle();
}

void InGameWindowsLink::ForgetOverlayMap() {
    screens::overlayMapScreen.Forget();
}

void InGameWindowsLink::ApplyMapRotation() {
    screens::jumpMapScreen.ApplyRotation();
    screens::overlayMapScreen.ApplyRotation();
}

void InGameWindowsLink::ToggleOrdersMenuOption() {
    screens::ordersMenu.ToggleOption();
}

bool InGameWindowsLink::OrdersMenuCovers(std::int32_t x, std::int32_t y) const {
    // Visibility comes first: a hidden menu covers nothing, whatever position it last had.
    return screens::ordersMenu.visible && screens::ordersMenu.Covers(x, y);
}
