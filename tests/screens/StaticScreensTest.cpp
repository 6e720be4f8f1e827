#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace screens {
namespace {

constexpr float kStep = 0.035f;

// The table of window classes: each one's object in construction order, whether it stays loaded when closed, its
// window flags and what its Load does to the screen state.
TEST(StaticScreensTest, EveryScreenExistsBeforeStartUpInItsOrderWithItsFlags) {
    constexpr std::int32_t kLeaves = kLeavesScreenState;
    constexpr std::int32_t kClears = kClearsScreenState;
    struct Row {
        std::string_view name;
        bool resident;
        std::uint32_t flags;
        std::int32_t screenState;
    };
    const std::vector<Row> table = {
        {"BasicTrainingScreen", false, 0x18, kClears},
        {"BriefingTextScreen", false, 0x11, 9},
        {"ChatPanel", true, 0x30, kLeaves},
        {"DebriefingScreen", false, 0x18, 14},
        {"DemoCloseScreen", false, 0x08, kClears},
        {"EditorScreen", false, 0x18, kClears},
        {"EscapePopUpScreen", false, 0x11, kLeaves},
        {"GameMessagePanel", true, 0x10, kLeaves},
        {"GameScreen", false, 0x18, 8},
        {"OverlayMapScreen", true, 0x10, kLeaves},
        {"InGameBriefingScreen", true, 0x11, kLeaves},
        {"InGamePanel", true, 0x10, kLeaves},
        {"InGameScreen", false, 0x10, 13},
        {"IntroVideoScreen", false, 0x08, kClears},
        {"JumpMapScreen", true, 0x10, kLeaves},
        {"MainMenuScreen", false, 0x18, kClears},
        {"MapScreen", false, 0x10, 10},
        {"MessageBoxScreen", false, 0x11, kLeaves},
        {"MPHostScreen", false, 0x18, 6},
        {"MPJoinScreen", false, 0x18, 7},
        {"MultiplayerScreen", false, 0x18, 5},
        {"OptionsScreen", false, 0x18, kClears},
        {"OrdersMenu", true, 0x10, kLeaves},
        {"SavePopupScreen", false, 0x11, kLeaves},
        {"SoldierDetailScreen", false, 0x18, kLeaves},
        {"StrategicScreen", false, 0x18, 11},
        {"SurrenderPopUpScreen", false, 0x11, kLeaves},
        {"TaskForceScreen", false, 0x18, 12},
        {"VictoryVideoScreen", false, 0x08, kLeaves},
    };
    ASSERT_EQ(AllScreens().size(), table.size());
    for (std::size_t index = 0; index < table.size(); ++index) {
        const shell::GameWindowClass& window = *AllScreens()[index];
        const Row& row = table[index];
        // The battle screen belongs to the battle view, which lies below the screens' own base.
        if (const auto* screen = dynamic_cast<const Screen*>(&window)) {
            EXPECT_EQ(screen->name, row.name);
            EXPECT_EQ(screen->screenState, row.screenState) << row.name;
        } else {
            EXPECT_EQ(&window, &inGameScreen) << row.name;
            EXPECT_EQ(InGameScreen::kScreenState, row.screenState);
        }
        EXPECT_EQ(window.keepResident, row.resident) << row.name;
        EXPECT_FALSE(window.loaded) << row.name << ": loaded only when opened";
        if (row.name != "MessageBoxScreen") { // its cursor flag follows the kind of box it shows
            EXPECT_EQ(window.flags, row.flags) << row.name;
        }
    }
}

// A network screen's value stands under pop-ups and until another screen with a value, or a front-end screen outside
// network play, loads; a cancel left armed while a screen was closed does not act at its next opening.
TEST(StaticScreensTest, LoadsPublishTheScreenStateAndForgetStaleCancels) {
    shell::InterfaceControllerClass stack;
    QN_Util::ScopedInstall install(shell::interfaceController, stack);
    shell::ScreenState = 0;
    stack.Open(&debriefingScreen, 0);
    EXPECT_EQ(shell::ScreenState, 14);
    stack.Open(&savePopupScreen, 0);
    stack.Close(&savePopupScreen);
    stack.Open(&soldierDetailScreen, 0);
    EXPECT_EQ(shell::ScreenState, 14) << "pop-ups and the roster leave the debriefing's value";

    taskForceScreen.ClientCanceled();
    EXPECT_TRUE(taskForceScreen.cancelled);
    stack.CloseAll();
    stack.Open(&taskForceScreen, 0);
    EXPECT_EQ(shell::ScreenState, 12);
    EXPECT_FALSE(taskForceScreen.cancelled) << "a cancel dispatched while the screen was closed is forgotten";
    EXPECT_EQ(taskForceScreen.action, Screen::kNoAction);

    stack.CloseAll();
    stack.Open(&mainMenuScreen, 0);
    EXPECT_EQ(shell::ScreenState, 0) << "the main menu names no network screen any more";
    stack.CloseAll();
    shell::ScreenState = 0;
}

// The client-cancel handler's shape: half a second, a fade to black, the flag the screen's update tests.
TEST(StaticScreensTest, ClientCancelWaitsHalfASecondWhileFadingToBlack) {
    shell::InterfaceControllerClass stack;
    QN_Util::ScopedInstall install(shell::interfaceController, stack);
    stack.Open(&strategicScreen, 0);
    strategicScreen.ClientCanceled();
    EXPECT_TRUE(strategicScreen.cancelled);
    EXPECT_FLOAT_EQ(strategicScreen.delay, 0.5f);
    EXPECT_TRUE(strategicScreen.fading);
    EXPECT_EQ(strategicScreen.fadeDirection, shell::GameWindowClass::kFadeToBlack);
    stack.CloseAll();
    shell::ScreenState = 0;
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
