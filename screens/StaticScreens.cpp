/*
 * Defines the program's screen objects and hands out one table of pointers to them. AllScreens
 * lets other code walk through them as shell::GameWindowClass without knowing their own types. The
 * language fixes the order of construction only within one source file, so a constructor here can
 * count on the objects above it, but not on globals defined in other source files.
 */
#include "screens/StaticScreens.h"

namespace screens {

// One source file, so that the objects are built in this order and destroyed in the reverse.
BasicTrainingScreen basicTrainingScreen;
BriefingTextScreen briefingTextScreen;
ChatPanel chatPanel;
DebriefingScreen debriefingScreen;
DemoCloseScreen demoCloseScreen;
EditorScreen editorScreen;
EscapePopUpScreen escapePopUpScreen;
GameMessagePanel gameMessagePanel;
GameScreen gameScreen;
OverlayMapScreen overlayMapScreen;
InGameBriefingScreen inGameBriefingScreen;
InGamePanel inGamePanel;
InGameScreen inGameScreen;
IntroVideoScreen introVideoScreen;
JumpMapScreen jumpMapScreen;
MainMenuScreen mainMenuScreen;
MapScreen mapScreen;
MessageBoxScreen messageBoxScreen;
MPHostScreen mpHostScreen;
MPJoinScreen mpJoinScreen;
MultiplayerScreen multiplayerScreen;
OptionsScreen optionsScreen;
OrdersMenu ordersMenu;
SavePopupScreen savePopupScreen;
SoldierDetailScreen soldierDetailScreen;
StrategicScreen strategicScreen;
SurrenderPopUpScreen surrenderPopUpScreen;
TaskForceScreen taskForceScreen;
VictoryVideoScreen victoryVideoScreen;

const std::array<shell::GameWindowClass*, kScreenCount>& AllScreens() {
    // The list is kept by hand in the order of the definitions above. A thirtieth pointer would
    // not compile until kScreenCount is raised, while a count larger than the list would leave
    // null pointers at its end.
    static const std::array<shell::GameWindowClass*, kScreenCount> screens{
        &basicTrainingScreen,
        &briefingTextScreen,
        &chatPanel,
        &debriefingScreen,
        &demoCloseScreen,
        &editorScreen,
        &escapePopUpScreen,
        &gameMessagePanel,
        &gameScreen,
        &overlayMapScreen,
        &inGameBriefingScreen,
        &inGamePanel,
        &inGameScreen,
        &introVideoScreen,
        &jumpMapScreen,
        &mainMenuScreen,
        &mapScreen,
        &messageBoxScreen,
        &mpHostScreen,
        &mpJoinScreen,
        &multiplayerScreen,
        &optionsScreen,
        &ordersMenu,
        &savePopupScreen,
        &soldierDetailScreen,
        &strategicScreen,
        &surrenderPopUpScreen,
        &taskForceScreen,
        &victoryVideoScreen,
    };
    return screens;
}

} // namespace screens
