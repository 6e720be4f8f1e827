#pragma once

#include "screens/StandInScreen.h"

#include <array>

namespace screens {

// Every screen, panel and pop-up of the game: one static object each, built before the program starts and kept for the
// whole run; the window stack opens and closes them but never makes or deletes one. Until its own screen is built, each
// is a stand-in that only fades in.

// Basic-training school choice.
class BasicTrainingScreen : public StandInScreen {
public:
    BasicTrainingScreen() : StandInScreen("BasicTrainingScreen", kFrontEnd) {}
};

// Scrolling briefing text.
class BriefingTextScreen : public StandInScreen {
public:
    BriefingTextScreen() : StandInScreen("BriefingTextScreen", kPopUp) {}
};

// Multiplayer chat entry line.
class ChatPanel : public StandInScreen {
public:
    ChatPanel() : StandInScreen("ChatPanel", kTopMostPanel) {}

    // Whether its entry line holds the keyboard: the stand-in has none.
    bool HasKeyboardFocus() const { return false; }
};

// Battle outcome and next steps.
class DebriefingScreen : public StandInScreen {
public:
    DebriefingScreen() : StandInScreen("DebriefingScreen", kFrontEnd) {}
};

// Closing picture, then the application quits.
class DemoCloseScreen : public StandInScreen {
public:
    DemoCloseScreen() : StandInScreen("DemoCloseScreen", kFullScreenPicture) {}
};

// Battle editor.
class EditorScreen : public StandInScreen {
public:
    EditorScreen() : StandInScreen("EditorScreen", kFrontEnd) {}
};

// In-battle escape menu.
class EscapePopUpScreen : public StandInScreen {
public:
    EscapePopUpScreen() : StandInScreen("EscapePopUpScreen", kPopUp) {}
};

// In-battle message window.
class GameMessagePanel : public StandInScreen {
public:
    GameMessagePanel() : StandInScreen("GameMessagePanel", kInBattle) {}
};

// Mission selection.
class GameScreen : public StandInScreen {
public:
    GameScreen() : StandInScreen("GameScreen", kFrontEnd) {}
};

// Overlay map of the battlefield.
class OverlayMapScreen : public StandInScreen {
public:
    OverlayMapScreen() : StandInScreen("OverlayMapScreen", kInBattle) {}
};

// Briefing during a battle.
class InGameBriefingScreen : public StandInScreen {
public:
    InGameBriefingScreen() : StandInScreen("InGameBriefingScreen", kInBattle) {}
};

// In-battle control panel.
class InGamePanel : public StandInScreen {
public:
    InGamePanel() : StandInScreen("InGamePanel", kInBattle) {}
};

// The battle screen.
class InGameScreen : public StandInScreen {
public:
    InGameScreen() : StandInScreen("InGameScreen", kInBattle) {}
};

// Intro videos; the first screen opened.
class IntroVideoScreen : public StandInScreen {
public:
    IntroVideoScreen() : StandInScreen("IntroVideoScreen", kFullScreenPicture) {}
};

// Jump map.
class JumpMapScreen : public StandInScreen {
public:
    JumpMapScreen() : StandInScreen("JumpMapScreen", kInBattle) {}
};

// Main menu.
class MainMenuScreen : public StandInScreen {
public:
    MainMenuScreen() : StandInScreen("MainMenuScreen", kFrontEnd) {}
};

// Scenario map with description.
class MapScreen : public StandInScreen {
public:
    MapScreen() : StandInScreen("MapScreen", kFrontEnd) {}
};

// Message box with callbacks.
class MessageBoxScreen : public StandInScreen {
public:
    MessageBoxScreen() : StandInScreen("MessageBoxScreen", kPopUp) {}
};

// Host lobby.
class MPHostScreen : public StandInScreen {
public:
    MPHostScreen() : StandInScreen("MPHostScreen", kFrontEnd) {}
};

// Client lobby.
class MPJoinScreen : public StandInScreen {
public:
    MPJoinScreen() : StandInScreen("MPJoinScreen", kFrontEnd) {}
};

// Host-or-join choice.
class MultiplayerScreen : public StandInScreen {
public:
    MultiplayerScreen() : StandInScreen("MultiplayerScreen", kFrontEnd) {}
};

// Options.
class OptionsScreen : public StandInScreen {
public:
    OptionsScreen() : StandInScreen("OptionsScreen", kFrontEnd) {}
};

// Order choice menu.
class OrdersMenu : public StandInScreen {
public:
    OrdersMenu() : StandInScreen("OrdersMenu", kInBattle) {}
};

// Save-name entry.
class SavePopupScreen : public StandInScreen {
public:
    SavePopupScreen() : StandInScreen("SavePopupScreen", kPopUp) {}
};

// Soldier roster and medals.
class SoldierDetailScreen : public StandInScreen {
public:
    SoldierDetailScreen() : StandInScreen("SoldierDetailScreen", kFrontEnd) {}
};

// Operation map between battles.
class StrategicScreen : public StandInScreen {
public:
    StrategicScreen() : StandInScreen("StrategicScreen", kFrontEnd) {}
};

// Surrender confirmation.
class SurrenderPopUpScreen : public StandInScreen {
public:
    SurrenderPopUpScreen() : StandInScreen("SurrenderPopUpScreen", kPopUp) {}
};

// Task-force purchase.
class TaskForceScreen : public StandInScreen {
public:
    TaskForceScreen() : StandInScreen("TaskForceScreen", kFrontEnd) {}
};

// Result video.
class VictoryVideoScreen : public StandInScreen {
public:
    VictoryVideoScreen() : StandInScreen("VictoryVideoScreen", kFullScreenPicture) {}
};

// The objects, in the order they are built.
extern BasicTrainingScreen basicTrainingScreen;
extern BriefingTextScreen briefingTextScreen;
extern ChatPanel chatPanel;
extern DebriefingScreen debriefingScreen;
extern DemoCloseScreen demoCloseScreen;
extern EditorScreen editorScreen;
extern EscapePopUpScreen escapePopUpScreen;
extern GameMessagePanel gameMessagePanel;
extern GameScreen gameScreen;
extern OverlayMapScreen overlayMapScreen;
extern InGameBriefingScreen inGameBriefingScreen;
extern InGamePanel inGamePanel;
extern InGameScreen inGameScreen;
extern IntroVideoScreen introVideoScreen;
extern JumpMapScreen jumpMapScreen;
extern MainMenuScreen mainMenuScreen;
extern MapScreen mapScreen;
extern MessageBoxScreen messageBoxScreen;
extern MPHostScreen mpHostScreen;
extern MPJoinScreen mpJoinScreen;
extern MultiplayerScreen multiplayerScreen;
extern OptionsScreen optionsScreen;
extern OrdersMenu ordersMenu;
extern SavePopupScreen savePopupScreen;
extern SoldierDetailScreen soldierDetailScreen;
extern StrategicScreen strategicScreen;
extern SurrenderPopUpScreen surrenderPopUpScreen;
extern TaskForceScreen taskForceScreen;
extern VictoryVideoScreen victoryVideoScreen;

inline constexpr std::size_t kScreenCount = 29;
// Every screen object in construction order.
const std::array<shell::GameWindowClass*, kScreenCount>& AllScreens();

} // namespace screens
