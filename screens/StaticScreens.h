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
#include "screens/MPHostScreen.h"
#include "screens/MPJoinScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/MapScreen.h"
#include "screens/MessageBoxScreen.h"
#include "screens/MultiplayerScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/OrdersMenu.h"
#include "screens/OverlayMapScreen.h"
#include "screens/SavePopupScreen.h"
#include "screens/SoldierDetailScreen.h"
#include "screens/StrategicScreen.h"
#include "screens/SurrenderPopUpScreen.h"
#include "screens/TaskForceScreen.h"
#include "screens/VictoryVideoScreen.h"

#include <array>
#include <string>

namespace screens {

// Every screen, panel and pop-up of the game: one static object each, built before the program starts and kept for the
// whole run; the window stack opens and closes them but never makes or deletes one.

// The battle screen lives in the battle view, below the screens.
using ::InGameScreen;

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
