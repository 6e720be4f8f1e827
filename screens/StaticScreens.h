#pragma once

#include "battleview/InGameScreen.h"
#include "screens/IntroVideoScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/MessageBoxScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/StandInScreen.h"

#include <array>
#include <string>

namespace screens {

// Every screen, panel and pop-up of the game: one static object each, built before the program starts and kept for the
// whole run; the window stack opens and closes them but never makes or deletes one. Until its own screen is built, each
// is a stand-in that only fades in; its comment names the issue that builds it.

// Basic-training school choice; a stand-in until issue 65.
class BasicTrainingScreen : public StandInScreen {
public:
    BasicTrainingScreen() : StandInScreen("BasicTrainingScreen", false, kFrontEnd, kClearsScreenState) {}
};

// Scrolling briefing text; a stand-in until issue 67.
class BriefingTextScreen : public StandInScreen {
public:
    BriefingTextScreen() : StandInScreen("BriefingTextScreen", false, kPopUp, kBriefingTextState) {}
};

// Multiplayer chat entry line; a stand-in until issue 66.
class ChatPanel : public StandInScreen {
public:
    ChatPanel() : StandInScreen("ChatPanel", true, kTopMostPanel, kLeavesScreenState) {}

    // Whether its entry line holds the keyboard: the stand-in has none.
    bool HasKeyboardFocus() const { return false; }
};

// Battle outcome and next steps; a stand-in until issue 65.
class DebriefingScreen : public StandInScreen {
public:
    DebriefingScreen() : StandInScreen("DebriefingScreen", false, kFrontEnd, kDebriefingState) {}
};

// Closing picture, then the application quits; a stand-in until issue 65.
class DemoCloseScreen : public StandInScreen {
public:
    DemoCloseScreen() : StandInScreen("DemoCloseScreen", false, kFullScreenPicture, kClearsScreenState) {}
};

// Battle editor; a stand-in until issue 67.
class EditorScreen : public StandInScreen {
public:
    EditorScreen() : StandInScreen("EditorScreen", false, kFrontEnd, kClearsScreenState) {}
};

// In-battle escape menu; a stand-in until issue 63.
class EscapePopUpScreen : public StandInScreen {
public:
    EscapePopUpScreen() : StandInScreen("EscapePopUpScreen", false, kPopUp, kLeavesScreenState) {}
};

// In-battle message window; a stand-in until issue 63.
class GameMessagePanel : public StandInScreen {
public:
    GameMessagePanel() : StandInScreen("GameMessagePanel", true, kInBattle, kLeavesScreenState) {}
};

// Mission selection; a stand-in until issue 64.
class GameScreen : public StandInScreen {
public:
    GameScreen() : StandInScreen("GameScreen", false, kFrontEnd, kMissionSelectionState) {}
};

// Overlay map of the battlefield; a stand-in until issue 63.
class OverlayMapScreen : public StandInScreen {
public:
    OverlayMapScreen() : StandInScreen("OverlayMapScreen", true, kInBattle, kLeavesScreenState) {}
};

// Briefing during a battle; a stand-in until issue 63.
class InGameBriefingScreen : public StandInScreen {
public:
    InGameBriefingScreen() : StandInScreen("InGameBriefingScreen", true, kPopUp, kLeavesScreenState) {}
};

// In-battle control panel; a stand-in until issue 63.
class InGamePanel : public StandInScreen {
public:
    InGamePanel() : StandInScreen("InGamePanel", true, kInBattle, kLeavesScreenState) {}
};

// The battle screen lives in the battle view, below the screens.
using ::InGameScreen;

// Jump map; a stand-in until issue 63.
class JumpMapScreen : public StandInScreen {
public:
    JumpMapScreen() : StandInScreen("JumpMapScreen", true, kInBattle, kLeavesScreenState) {}
};

// Scenario map with description; a stand-in until issue 64.
class MapScreen : public StandInScreen {
public:
    MapScreen() : StandInScreen("MapScreen", false, kInBattle, kMapPreviewState) {}
};

// Host lobby; a stand-in until issue 66.
class MPHostScreen : public StandInScreen {
public:
    MPHostScreen() : StandInScreen("MPHostScreen", false, kFrontEnd, kHostLobbyState) {}

    // The command line's "host": the lobby is to create the game itself under the player's name.
    void SetAutoHost(const std::string& playerName, const std::string& address) {
        autoHost = true;
        autoName = playerName;
        autoAddress = address;
    }

    bool autoHost = false;
    std::string autoName;
    std::string autoAddress;
};

// Client lobby; a stand-in until issue 66.
class MPJoinScreen : public StandInScreen {
public:
    MPJoinScreen() : StandInScreen("MPJoinScreen", false, kFrontEnd, kJoinLobbyState) {}

    // The command line's "client": the lobby is to join the host at the address under the player's name.
    void SetAutoJoin(const std::string& playerName, const std::string& address) {
        autoJoin = true;
        autoName = playerName;
        autoAddress = address;
    }

    bool autoJoin = false;
    std::string autoName;
    std::string autoAddress;
};

// Host-or-join choice; a stand-in until issue 66.
class MultiplayerScreen : public StandInScreen {
public:
    MultiplayerScreen() : StandInScreen("MultiplayerScreen", false, kFrontEnd, kMultiplayerChoiceState) {}
};

// Order choice menu; a stand-in until issue 63.
class OrdersMenu : public StandInScreen {
public:
    OrdersMenu() : StandInScreen("OrdersMenu", true, kInBattle, kLeavesScreenState) {}
};

// Save-name entry; a stand-in until issue 65.
class SavePopupScreen : public StandInScreen {
public:
    SavePopupScreen() : StandInScreen("SavePopupScreen", false, kPopUp, kLeavesScreenState) {}
};

// Soldier roster and medals; a stand-in until issue 65.
class SoldierDetailScreen : public StandInScreen {
public:
    SoldierDetailScreen() : StandInScreen("SoldierDetailScreen", false, kFrontEnd, kLeavesScreenState) {}
};

// Operation map between battles; a stand-in until issue 64.
class StrategicScreen : public StandInScreen {
public:
    StrategicScreen() : StandInScreen("StrategicScreen", false, kFrontEnd, kStrategicMapState) {}
};

// Surrender confirmation; a stand-in until issue 63.
class SurrenderPopUpScreen : public StandInScreen {
public:
    SurrenderPopUpScreen() : StandInScreen("SurrenderPopUpScreen", false, kPopUp, kLeavesScreenState) {}
};

// Task-force purchase; a stand-in until issue 64.
class TaskForceScreen : public StandInScreen {
public:
    TaskForceScreen() : StandInScreen("TaskForceScreen", false, kFrontEnd, kTaskForceState) {}
};

// Result video; a stand-in until issue 65.
class VictoryVideoScreen : public StandInScreen {
public:
    VictoryVideoScreen() : StandInScreen("VictoryVideoScreen", false, kFullScreenPicture, kLeavesScreenState) {}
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
