#include "screens/BattleRoadScreen.h"

#include "battle/BattleCreation.h"
#include "battle/records/Scenario.h"
#include "net/Event.h"
#include "net/NetManager.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/RandomDraws.h"

#include <string>

namespace screens {

BattleRoadScreen::BattleRoadScreen(std::string_view name, std::int32_t screenState, std::string_view purpose)
    : StandInScreen(name, false, kFrontEnd, screenState, StandInExit::kToMainMenu, purpose) {}

void BattleRoadScreen::Load() {
    if (loaded) {
        return;
    }
    StandInScreen::Load();
    nextPressed = forcesExchanged = buildPending = allLoaded = false;
    // Mission selection frees the battle left from the last debriefing.
    if (battle::scenario_instance != nullptr) {
        battle::free_battle();
    }
    failed = !MakeBattleCurrent(kRoadBattle);
    if (failed) {
        return;
    }
    // The purchase's Load: the lobby phase, and the players' lists to buy from.
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (manager != nullptr && manager->phase != QN_Net::Event::kLobbyPhase) {
        manager->SetPhase(QN_Net::Event::kLobbyPhase);
    }
    // A battle before this one left the turns running; they stop until the battle screen starts them afresh, so
    // that this battle takes no step before its first turn, as the first battle of a session does.
    if (manager != nullptr) {
        manager->turnClockRunning = false;
    }
    forces = CopyFromPlayers(kNoSlotSkipped);
    // Its Next in single play: nothing to buy, nobody to wait for; the forces are settled under the current seed.
    nextPressed = forcesExchanged = allLoaded = true;
    buildSeed = QN_Util::LastCRandSeed;
}

void BattleRoadScreen::Update(float step) {
    if (failed) {
        StandInScreen::Update(step);
        return;
    }
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (nextPressed && forcesExchanged) {
        // The box is drawn once before the battle is loaded.
        messageBoxScreen.Show(QN_Util::String::FromResource(kLoadingText), MessageBoxScreen::kPlain, nullptr, nullptr);
        nextPressed = forcesExchanged = false;
        buildPending = true;
    } else if (buildPending) {
        buildPending = false;
        LoadBattle(forces, buildSeed);
        if (!shell::BattleCreated) {
            messageBoxScreen.Close();
            allLoaded = false;
            failed = true;
        }
    } else if (allLoaded) {
        messageBoxScreen.Close();
        Press(kEnterBattle, kSwitchDelay);
        allLoaded = false;
        if (manager != nullptr) {
            manager->SetKeepAliveEnabled(true);
        }
    } else if (action == kEnterBattle && DelayRanOut(firstAfterOpen, step)) {
        EnterBattle();
    }
}

void BattleRoadScreen::EnterBattle() {
    action = kNoAction;
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    if (stack == nullptr) {
        return;
    }
    stack->CloseAll();
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->SetPhase(QN_Net::Event::kDeploymentPhase);
    }
    stack->Open(&inGameScreen, 0);
}

QN_Util::String BattleRoadScreen::PurposeText() const {
    if (failed) {
        return QN_Util::String((std::string("The battle \"") + kRoadBattle + "\" could not be loaded").c_str());
    }
    return StandInScreen::PurposeText();
}

} // namespace screens
