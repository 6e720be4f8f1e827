/*
 * Runs the battle screen's step: it opens the child windows once, watches for reasons to end the
 * battle, sends the end events and finally moves on to the debriefing. The watches only set ending
 * through EndBattle; SendEndEvents and CountDownToDebriefing then act on it, so they must run
 * after the watches for an end to be announced in the step that found it. A cancelled client
 * leaves the chain early for the multiplayer choice.
 */
#include "battleview/InGameScreen.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "battle/CurrentSelection.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/Scenario.h"
#include "battleview/InGameGroups.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "gamedata/AIOptionsC.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "shell/windows/InterfaceControllerClass.h"

namespace {

constexpr std::int32_t kSides = 2;

const QN_AI::AIOptionsC* Options() {
    return QN_AI::TheOptions.Get();
}

// The side that holds every victory location, or -1.
battle::Side SideHoldingAll() {
    // Sides are asked in order from 0 and the first that holds everything is returned; without a
    // map manager the loop does not run.
    for (battle::Side side = 0; RVI::theMapManager != nullptr && side < kSides; ++side) {
        if (RVI::theMapManager->OwnsAllListedCells(side)) {
            return side;
        }
    }
    return battle::kNone;
}

} // namespace

void InGameScreen::Update(float step) {
    // Copied before the base Update runs, because the countdown at the end needs the value from
    // the start of this step.
    const bool firstUpdateAfterOpen = firstUpdate;
    if (firstUpdate) {
        OpenChildren();
    }
    GameWindowClass::Update(step);
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    deploymentHotkeyAllowed = manager != nullptr && manager->phase == QN_Net::Event::kDeploymentPhase;
    WatchCaptureAll();
    WatchAutoPause();
    WatchTimeLimit();
    const battle::scenario* battle = battle::scenario_instance;
    if (battle != nullptr && battle->decided != 0) {
        EndBattle();
    }
    // The flag is cleared first so that the cancel is acted on once, and the return skips the end
    // events and the debriefing countdown.
    if (clientCancelled) {
        clientCancelled = false;
        LeaveFor(InGameWindows::kMultiplayerChoice);
        return;
    }
    CloseOrdersForLostGroup();
    SendEndEvents();
    CountDownToDebriefing(firstUpdateAfterOpen, step);
}

// Several watches and a surrender can all report the end, even in the same step; the test locks
// the panel just once.
void InGameScreen::EndBattle() {
    if (!ending) {
        ending = true;
        BattleWindows().LockPanel();
    }
}

bool InGameScreen::CaptureAllEndsBattle() {
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    // In a network game the local options are not consulted, since two machines with different
    // settings would end the battle differently.
    if (manager != nullptr && manager->IsNetworkGame()) {
        return manager->captureAllEndsBattle;
    }
    const QN_AI::AIOptionsC* options = Options();
    return options != nullptr && options->announceEndCountdown;
}

void InGameScreen::WatchCaptureAll() {
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    const battle::Side holder = SideHoldingAll();
    // Losing one location stops the countdown, and holding all of them again starts a full two
    // minutes.
    if (manager == nullptr || holder == battle::kNone || ending) {
        countdownRunning = false;
        return;
    }
    const bool endsBattle = CaptureAllEndsBattle();
    if (!countdownRunning) {
        // Until the countdown may start the deadline moves with the clock, so that it never falls due.
        captureAllDeadline = manager->gameClock + kCaptureAllMs;
        // In the step that starts the countdown the deadline stays fixed: a clock of 300000 gives
        // 420000. The message is posted only at this start, not in each step of the hold.
        if (manager->phase != QN_Net::Event::kDeploymentPhase && endsBattle) {
            countdownRunning = true;
            if (battle::scenario_instance != nullptr) {
                battle::scenario_instance->messages.PostSideEvent(battle::battle_message::kAllLocationsCaptured,
                                                                  holder);
            }
        }
    }
    if (countdownRunning && manager->gameClock >= captureAllDeadline) {
        EndBattle();
    }
}

void InGameScreen::WatchAutoPause() {
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    const QN_AI::AIOptionsC* options = Options();
    if (manager == nullptr || options == nullptr || manager->gameClock <= nextAutoPause) {
        return;
    }
    // The schedule moves on even with the option off, so switching it on later does not cause a
    // pause for a time long past.
    if (options->autoPause) {
        manager->PauseGame();
    }
    previousAutoPause = nextAutoPause;
    // Counted from the planned time and not from the clock, so a late step does not shift the
    // later pauses.
    nextAutoPause += options->autoPauseInterval * 1000;
}

void InGameScreen::WatchTimeLimit() {
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    // The manager starts at 0 before any scenario set a limit: only a positive limit ends a battle.
    if (manager != nullptr && manager->timeLimit > 0 && manager->gameClock >= manager->timeLimit) {
        EndBattle();
    }
}

void InGameScreen::CloseOrdersForLostGroup() {
    // An empty selection is left alone; only a selected group that has dropped out closes the menu
    // and clears the markers.
    if (QN_AI::CurrentSelection.IsEmpty() || !GroupOutOfAction(QN_AI::CurrentSelection.GetSelectedGroup())) {
        return;
    }
    shell::GameWindowClass* menu = BattleWindows().Find(InGameWindows::kOrdersMenu);
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    if (menu != nullptr && menu->visible && stack != nullptr) {
        stack->Close(menu);
    }
    if (OrderPlacementClass* placement = orderPlacement.Get()) {
        placement->ClearMarkers();
    }
}

void InGameScreen::SendEndEvents() {
    if (!ending || endEventsSent) {
        return;
    }
    // The data sync is posted ahead of the end event.
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        // Only the host (or a machine left alone) hands the client the soldiers' final records.
        manager->Session().PostDataSync();
        manager->EnqueueEvent(new QN_Net::EventEndBattle(manager->phase, manager->nextFrameTurn, manager->LocalSlot()));
    }
    // Set even without a manager, so this runs once per battle.
    endEventsSent = true;
}

void InGameScreen::CountDownToDebriefing(bool firstUpdateAfterOpen, float step) {
    if (!ending || !endEventsSent || !debriefingRequested) {
        return;
    }
    // A client's debriefing is asked for by the host's data sync, which may execute a frame before both ends have: the
    // screen, whose close takes the world down, waits for the frame that settles the battle on every machine.
    if (RVI::thePlayerManager != nullptr && !RVI::thePlayerManager->IsBattleSettled()) {
        return;
    }
    // The step in which the screen opened does not count. From 1.0 with steps of 0.25 the screen
    // leaves on the fourth counted step, when the delay reaches exactly 0.
    if (!firstUpdateAfterOpen) {
        debriefingDelay -= step;
    }
    if (debriefingDelay > 0.0f) {
        return;
    }
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->Battle().Stop();
        // A pause still in force is lifted before the screen leaves.
        if (manager->paused) {
            manager->UnpauseGame();
        }
        manager->started = false;
    }
    LeaveFor(InGameWindows::kDebriefing);
}

// The stack is emptied before the next window opens; the other way round, CloseAll would close the
// new window as well.
void InGameScreen::LeaveFor(InGameWindows::Window next) {
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        stack->CloseAll();
        stack->Open(BattleWindows().Find(next), 0);
    }
}
