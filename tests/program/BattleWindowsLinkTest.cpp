#include "gamedata/AIOptionsC.h"
#include "program/InGameWindowsLink.h"
#include "program/WindowStackLink.h"
#include "screens/StaticScreens.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/windows/WindowStackNode.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

namespace {

std::size_t TimesOnTheStack(const shell::GameWindowClass& window) {
    std::size_t times = 0;
    for (const shell::WindowStackNode* node = shell::GetTopWindowNode(); node != nullptr; node = node->below) {
        times += node->window == &window ? 1 : 0;
    }
    return times;
}

// The battle screen reaches the orders menu through the link: the option's switch closes an open menu, the menu
// covers a point only while open, and the keys that open it, held for several steps, open it once.
TEST(BattleWindowsLinkTest, TheOrdersMenuOpensOnceAndItsOptionClosesIt) {
    QN_Util::RefPtr<QN_AI::AIOptionsC> options(new QN_AI::AIOptionsC);
    const QN_Util::ScopedInstall useOptions(QN_AI::TheOptions, *options);
    WindowStackLink stack(screens::mainMenuScreen);
    stack.CreateWindowStack();
    InGameWindowsLink windows;
    screens::ordersMenu.SetPosition(100, 100);
    EXPECT_FALSE(windows.OrdersMenuCovers(130, 150));
    stack.OpenOrdersMenu();
    stack.OpenOrdersMenu();
    EXPECT_EQ(TimesOnTheStack(screens::ordersMenu), 1u);
    EXPECT_TRUE(windows.OrdersMenuCovers(130, 150));
    EXPECT_FALSE(windows.OrdersMenuCovers(300, 150));
    windows.ToggleOrdersMenuOption();
    EXPECT_FALSE(options->showOrdersMenu);
    shell::interfaceController.Get()->Update(0.035f);
    EXPECT_EQ(TimesOnTheStack(screens::ordersMenu), 0u);
    stack.ShutDown();
    stack.DeleteCursor();
    stack.DeleteWindowStack();
}

// The hot keys, the camera and the battle screen ask the link whether the player is typing a chat line: only while
// the chat panel is shown with its entry open.
TEST(BattleWindowsLinkTest, ChatTypingFollowsTheShownPanelsEntry) {
    WindowStackLink stack(screens::mainMenuScreen);
    stack.CreateWindowStack();
    shell::InputClass input;
    input.Initialize();
    const QN_Util::ScopedInstall useInput(shell::inputClass, input);
    const auto press = [&](std::int32_t key) {
        input.Keyboard()->Press(key);
        shell::interfaceController.Get()->HandleInput(0.035f);
        input.Keyboard()->Release(key);
        input.Keyboard()->ResetStep();
    };
    shell::interfaceController.Get()->Open(&screens::chatPanel, 0);
    EXPECT_FALSE(stack.ChatTyping());
    press(shell::KeyEnter);
    EXPECT_TRUE(stack.ChatTyping());
    press(shell::KeyEscape);
    EXPECT_FALSE(stack.ChatTyping());
    press(shell::KeyEnter);
    shell::interfaceController.Get()->Close(&screens::chatPanel);
    EXPECT_FALSE(stack.ChatTyping()) << "a hidden panel holds no keys";
    stack.ShutDown();
    screens::chatPanel.Unload();
    stack.DeleteCursor();
    stack.DeleteWindowStack();
}

} // namespace
