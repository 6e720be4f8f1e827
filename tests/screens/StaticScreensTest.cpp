#include "screens/StaticScreens.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace screens {
namespace {

constexpr float kStep = 0.035f;

std::string_view NameOf(const shell::GameWindowClass* window) {
    return static_cast<const StandInScreen*>(window)->name;
}

TEST(StaticScreensTest, EveryScreenExistsBeforeStartUpInItsOrderWithItsFlags) {
    const std::vector<std::string_view> order = {
        "BasicTrainingScreen",
        "BriefingTextScreen",
        "ChatPanel",
        "DebriefingScreen",
        "DemoCloseScreen",
        "EditorScreen",
        "EscapePopUpScreen",
        "GameMessagePanel",
        "GameScreen",
        "OverlayMapScreen",
        "InGameBriefingScreen",
        "InGamePanel",
        "InGameScreen",
        "IntroVideoScreen",
        "JumpMapScreen",
        "MainMenuScreen",
        "MapScreen",
        "MessageBoxScreen",
        "MPHostScreen",
        "MPJoinScreen",
        "MultiplayerScreen",
        "OptionsScreen",
        "OrdersMenu",
        "SavePopupScreen",
        "SoldierDetailScreen",
        "StrategicScreen",
        "SurrenderPopUpScreen",
        "TaskForceScreen",
        "VictoryVideoScreen",
    };
    ASSERT_EQ(AllScreens().size(), order.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        EXPECT_EQ(NameOf(AllScreens()[index]), order[index]);
        EXPECT_FALSE(AllScreens()[index]->loaded) << order[index] << ": loaded only when opened";
    }
    struct Case {
        const shell::GameWindowClass* screen;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {&introVideoScreen, 0x08},   {&victoryVideoScreen, 0x08}, {&demoCloseScreen, 0x08},
        {&inGameScreen, 0x10},       {&inGamePanel, 0x10},        {&messageBoxScreen, 0x11},
        {&briefingTextScreen, 0x11}, {&mainMenuScreen, 0x18},     {&chatPanel, 0x30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.screen->flags, c.flags) << NameOf(c.screen);
    }
}

TEST(StaticScreensTest, ScreensSwitchOpenAndFadeWithoutNewInstances) {
    shell::InterfaceControllerClass stack;
    QN_Util::ScopedInstall install(shell::interfaceController, stack);
    stack.StartUp(&introVideoScreen);
    EXPECT_EQ(shell::GetTopWindowNode()->window, &introVideoScreen);
    for (int round = 0; round < 3; ++round) {
        stack.CloseAll();
        stack.Open(&mainMenuScreen, 0);
        EXPECT_TRUE(mainMenuScreen.IsFading()) << "a screen fades in from black when it loads";
        stack.Update(kStep);
        for (int step = 0; step < 12; ++step) {
            stack.Update(kStep);
        }
        EXPECT_FALSE(mainMenuScreen.IsFading());
        stack.Open(&messageBoxScreen, 0);
        stack.CloseAll();
        stack.Open(&inGameScreen, 0);
        stack.Open(&chatPanel, 0);
        stack.Open(&escapePopUpScreen, 0);
        EXPECT_EQ(shell::GetTopWindowNode()->window, &chatPanel) << "pop-ups stack under the top-most chat panel";
    }
    stack.ShutDown();
    for (const shell::GameWindowClass* screen : AllScreens()) {
        EXPECT_FALSE(screen->visible);
        EXPECT_FALSE(screen->loaded);
    }
}

} // namespace
} // namespace screens
