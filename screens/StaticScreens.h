#pragma once

#include "battleview/InGameScreen.h"
#include "screens/BasicTrainingScreen.h"
#include "screens/BriefingTextScreen.h"
#include "screens/ChatPanel.h"
#include "screens/DebriefingScreen.h"
#include "screens/DemoCloseScreen.h"
#include "screens/EditorScreen.h"
#include "screens/EscapePopUpScreen.h"
#include "screens/GameMessagePanel.h"
#include "screens/GameScreen.h"
#include "screens/InGameBriefingScreen.h"
#include "screens/InGamePanel.h"
#include "screens/IntroVideoScreen.h"
#include "screens/JumpMapScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/MapScreen.h"
#include "screens/MessageBoxScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/OrdersMenu.h"
#include "screens/OverlayMapScreen.h"
#include "screens/SavePopupScreen.h"
#include "screens/SoldierDetailScreen.h"
#include "screens/StandInScreen.h"
#include "screens/StrategicScreen.h"
#include "screens/SurrenderPopUpScreen.h"
#include "screens/TaskForceScreen.h"
#include "screens/VictoryVideoScreen.h"

#include <array>
#include <string>

namespace screens {

// Every screen, panel and pop-up of the game: one static object each, built before the program starts and kept for the
// whole run; the window stack opens and closes them but never makes or deletes one. Until its own screen is built, each
// is a stand-in that fades in, says what it is and lets the player out (StandInScreen.h); its comment names the issue
// that builds it.

// The battle screen lives in the battle view, below the screens.
using ::InGameScreen;

// Host lobby; a stand-in until issue 66.
class MPHostScreen : public StandInScreen {
public:
    MPHostScreen()
        : StandInScreen("MPHostScreen", false, kFrontEnd, kHostLobbyState, StandInExit::kToMainMenu,
                        "Host lobby - not built yet") {}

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
    MPJoinScreen()
        : StandInScreen("MPJoinScreen", false, kFrontEnd, kJoinLobbyState, StandInExit::kToMainMenu,
                        "Join lobby - not built yet") {}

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
    MultiplayerScreen()
        : StandInScreen("MultiplayerScreen", false, kFrontEnd, kMultiplayerChoiceState, StandInExit::kToMainMenu,
                        "Multiplayer game - not built yet") {}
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
