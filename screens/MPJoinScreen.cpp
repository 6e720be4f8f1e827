#include "screens/MPJoinScreen.h"

#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"
#include "screens/FrontEndButtons.h"
#include "screens/NetworkAddress.h"
#include "screens/StaticScreens.h"

namespace screens {
namespace {

constexpr const char* kPagePicture = "Multiplayer\\Multiplayer_Join_TAVO.bmp";
constexpr QN_UI::GadgetRect kBackRect{269, 665, 351, 708};

} // namespace

MPJoinScreen::MPJoinScreen()
    : LobbyScreen("MPJoinScreen", kJoinLobbyState, kPagePicture, {kSystemText, kConnectingText}, kChatEntry) {}

void MPJoinScreen::SetAutoJoin(const std::string& playerName, const std::string& address) {
    TakeCommandLine(playerName, address);
    autoJoin = true;
}

void MPJoinScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLobbyLoad();
    AddGadget(MakeFrontEndButton(kBackRect, "Gizmos\\Back_Arrow.bmp", true));
    followHost = false;
    followFadeStarted = false;
    FinishLobbyLoad();
}

bool MPJoinScreen::HandleMouse(float step) {
    if (!TakesInput()) {
        return false;
    }
    const bool consumed = GameWindowClass::HandleMouse(step);
    // Nothing is posted: the multiplayer screen ends the session as it opens, and the host hears of it from the
    // transport.
    if (WasClicked(GetGadget(kBack))) {
        Press(kToMultiplayer, kActionDelay);
    }
    return consumed;
}

void MPJoinScreen::UpdateLobby(bool delayRanOut) {
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    const bool missionLoaded = manager != nullptr && manager->exchanges.ScenarioReady;
    if (followHost && missionLoaded && !followFadeStarted) {
        delay = kActionDelay;
        StartFade(kFadeToBlack, kFadeSeconds);
        followFadeStarted = true;
        return;
    }
    const bool follow = followHost && missionLoaded;
    if (delayRanOut && (follow || cancelled || action != kNoAction)) {
        Leave(follow);
    }
}

void MPJoinScreen::Leave(bool follow) {
    followHost = false;
    cancelled = false;
    action = kNoAction;
    // Every window closes, the host's waiting box with them.
    SwitchTo(follow ? static_cast<shell::GameWindowClass&>(gameScreen) : multiplayerScreen);
}

void MPJoinScreen::AutoJoin() {
    if (!PrepareCommandLineSession(false)) {
        return;
    }
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    bool joined = false;
    const QN_Util::String address(commandLineAddress.c_str());
    if (QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get()) {
        options->hostAddress = address;
    }
    if (manager != nullptr && IsValidAddress(address)) {
        manager->lastTransportError = 0;
        for (int attempt = 0; attempt < kJoinAttempts && !joined && !manager->JoinRefused(); ++attempt) {
            joined = manager->JoinSession(address);
        }
    }
    // Whatever ended the join leads to the multiplayer choice: it offers the join to the address given again.
    if (!joined) {
        multiplayerScreen.JoinAtNextOpening();
    }
    // A host that refused this machine's version or data has said so in a notice of its own, which stays: another
    // attempt could not change the answer.
    if (manager != nullptr && manager->JoinRefused()) {
        return;
    }
    messageBoxScreen.Close();
    if (!joined) {
        ShowEndingBox(QN_Util::String::FromResource(kJoinFailedText));
    }
}

} // namespace screens
