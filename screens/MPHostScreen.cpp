/*
 * Runs the host's side of the multiplayer lobby, from building its two buttons to leaving for
 * another screen. A click only records an action and posts an event to the other player; the
 * change of screen waits until the press delay has run out, when UpdateLobby calls Leave. Until
 * then UpdateLobby keeps matching Next to the connection. The command-line start takes its own
 * path through AutoHost, which creates the session and ends in a box if that fails.
 */
#include "screens/MPHostScreen.h"

#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "screens/FrontEndButtons.h"
#include "screens/StaticScreens.h"

namespace screens {
namespace {

constexpr const char* kPagePicture = "Multiplayer\\Multiplayer_Host_TAVO.bmp";
constexpr QN_UI::GadgetRect kNextRect{669, 665, 751, 708};
constexpr QN_UI::GadgetRect kBackRect{269, 665, 351, 708};

// Takes over a newly made event: the local reference holds it while EnqueueEvent runs and is
// released on return, so callers pass the result of new and keep no pointer to it.
void Post(QN_Net::NetManager& manager, QN_Net::Event* made) {
    const QN_Util::RefPtr<QN_Net::Event> event(made);
    manager.EnqueueEvent(event.Get());
}

} // namespace

MPHostScreen::MPHostScreen()
    : LobbyScreen("MPHostScreen", kHostLobbyState, kPagePicture, {kSystemText, kConnectingText}, kChatEntry) {}

void MPHostScreen::SetAutoHost(const std::string& playerName, const std::string& address) {
    TakeCommandLine(playerName, address);
    autoHost = true;
}

void MPHostScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLobbyLoad();
    // The buttons go in by GadgetIndex order, Next at 0 and Back at 1, because HandleMouse and
    // UpdateNext find them by index. Index 2 is left for the chat entry.
    AddGadget(MakeFrontEndButton(kNextRect, "Gizmos\\Next_Button.bmp", true));
    AddGadget(MakeFrontEndButton(kBackRect, "Gizmos\\Back_Arrow.bmp", true));
    peerReady = true;
    FinishLobbyLoad();
    // Matches Next to the connection at once instead of waiting for the first lobby update.
    UpdateNext();
}

bool MPHostScreen::HandleMouse(float step) {
    if (!TakesInput()) {
        return false;
    }
    // The gadgets handle the mouse first, so that the WasClicked tests below see the clicks of
    // this pass.
    const bool consumed = GameWindowClass::HandleMouse(step);
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (WasClicked(GetGadget(kNext))) {
        // The press is recorded even without a network manager; only the event is skipped then.
        Press(kToMissionSelection, kActionDelay);
        if (manager != nullptr) {
            Post(*manager,
                 new QN_Net::EventHostToScenario(manager->phase, manager->nextFrameTurn, manager->LocalSlot()));
        }
    } else if (WasClicked(GetGadget(kBack))) {
        Press(kToMultiplayer, kActionDelay);
        // With nobody connected there is nobody to tell.
        if (manager != nullptr && manager->sessionConnected) {
            Post(*manager, new QN_Net::EventPlayerQuit(QN_Net::Event::kAnyPhase, QN_Net::Event::kUnscheduled,
                                                       manager->LocalSlot()));
        }
    }
    return consumed;
}

void MPHostScreen::UpdateLobby(bool delayRanOut) {
    // Once a press or a cancel is pending, Next is no longer refreshed and each call only checks
    // whether the delay has run out.
    if (action == kNoAction && !cancelled) {
        UpdateNext();
    } else if (delayRanOut) {
        Leave();
    }
}

void MPHostScreen::UpdateNext() {
    QN_UI::Gadget* next = GetGadget(kNext);
    if (next == nullptr) {
        return;
    }
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (manager != nullptr && manager->GetTransport().dp_is_connected() && manager->sessionConnected && peerReady) {
        // The pointer may already rest on Next, as it does after the multiplayer choice's Next at the same place: the
        // buttons learn where it is now, or Next would take no click until the pointer moved.
        if (!next->enabled) {
            mouseMoved = true;
        }
        next->Enable();
    } else {
        next->Disable();
    }
}

void MPHostScreen::Leave() {
    // Worked out before the resets below wipe both inputs. A cancel outranks the press: if the
    // client cancels after Next was clicked but before the delay ends, the lobby leaves for the
    // multiplayer screen.
    const bool toMissionSelection = !cancelled && action == kToMissionSelection;
    cancelled = false;
    action = kNoAction;
    // Keeps Next disabled until OnPlayerReadyAgain or a fresh Load sets the flag again.
    peerReady = false;
    SwitchTo(toMissionSelection ? static_cast<shell::GameWindowClass&>(gameScreen) : multiplayerScreen);
}

void MPHostScreen::AutoHost() {
    if (!PrepareCommandLineSession(true)) {
        return;
    }
    messageBoxScreen.Close();
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    // A missing manager counts as a failure to host and ends in the same box.
    if (manager == nullptr || !manager->HostSession()) {
        ShowEndingBox(QN_Util::String::FromResource(kHostFailedText));
    }
}

} // namespace screens
