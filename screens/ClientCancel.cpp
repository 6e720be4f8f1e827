/*
 * Asks for the end of a network game and carries that end out on this machine. PostClientCanceled
 * only queues an event with the current phase, turn and local slot. DispatchClientCanceled does
 * the winding down: it picks at most one screen by the current screen state, then returns the
 * player slots to single play.
 */
#include "screens/ClientCancel.h"

#include "ai/PlayerManager.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "util/RefPtr.h"

namespace screens {
namespace {

// Each screen's handler only arms its own deferred exit, which its Update carries out.
void CancelIfOpen(Screen& screen) {
    if (screen.visible) {
        screen.ClientCanceled();
    }
}

} // namespace

void DispatchClientCanceled() {
    switch (shell::ScreenState) {
        case kMultiplayerChoiceState:
            // This screen and the battle screen are told through OnClientCanceled, not the
            // ClientCanceled that CancelIfOpen calls, so they need their own test for being open.
            if (multiplayerScreen.visible) {
                multiplayerScreen.OnClientCanceled();
            }
            break;
        case kHostLobbyState:
            CancelIfOpen(mpHostScreen);
            break;
        case kJoinLobbyState:
            CancelIfOpen(mpJoinScreen);
            break;
        case kMissionSelectionState:
            CancelIfOpen(gameScreen);
            break;
        case kMapPreviewState:
            CancelIfOpen(mapScreen);
            break;
        case kStrategicMapState:
            CancelIfOpen(strategicScreen);
            break;
        case kTaskForceState:
            CancelIfOpen(taskForceScreen);
            break;
        case kBattleState:
            if (inGameScreen.visible) {
                inGameScreen.OnClientCanceled();
            }
            break;
        case kDebriefingState:
            CancelIfOpen(debriefingScreen);
            break;
        default:
            // The briefing text and the screens outside network play have nothing to wind down.
            break;
    }
    // Runs whatever the switch did: a state without a case, or one whose screen is closed, still
    // gets its slots reset.
    if (RVI::thePlayerManager != nullptr) {
        RVI::thePlayerManager->SetupSinglePlayer();
    }
}

void PostClientCanceled() {
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (manager == nullptr) {
        return;
    }
    const QN_Util::RefPtr<QN_Net::Event> cancel(
        new QN_Net::EventClientCanceled(manager->phase, manager->nextFrameTurn, manager->LocalSlot()));
    manager->EnqueueEvent(cancel.Get());
}

} // namespace screens
