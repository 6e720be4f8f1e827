/*
 * Runs the screen after a battle, from taking its results to leaving for the next battle, the main
 * menu or a lobby. Load takes the results once per battle and builds the gadgets. A click only
 * records an action; Update counts its delay down and hands it to CarryOut. The next battle also
 * waits until continueReceived is set, and `leaving` marks that wait as over. With a running
 * campaign, both ways out save before they free the battle, and a failed save keeps the screen
 * open.
 */
#include "screens/DebriefingScreen.h"

#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "screens/ClientCancel.h"
#include "screens/DebriefingResults.h"
#include "screens/SavedGame.h"
#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/UtilLibrary.h"

namespace screens {
namespace {

constexpr const char* kPagePicture = "Debriefing\\Debrief_Screen_TAVO.bmp";
constexpr QN_Util::BitmapRect kFullScreen{0, 0, 1024, 768};
constexpr const char* kTitleMusic = "music0.wav";
constexpr std::int32_t kPictureFlags = 0;
constexpr std::int32_t kFirstEffectChannel = 1;
constexpr std::int32_t kLastEffectChannel = 23;

// Null for a finished campaign as well as for none: in both cases there is nothing to go on with
// or to save.
RV_GameSystem::Campaign* RunningCampaign() {
    RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    return campaign != nullptr && !campaign->IsFinished() ? campaign : nullptr;
}

bool NetworkGame() {
    return RVI::thePlayerManager != nullptr && RVI::thePlayerManager->IsNetworkGame();
}

// In network play the screen's countdowns run with the turns, which wait while the other machine's frame is late: so
// both machines carry out an action both requested, the next battle's leave that frees the battle among them, at the
// same turn.
bool TurnsWaitForTheOther() {
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    return NetworkGame() && manager != nullptr && manager->stalled;
}

void ShowSaveFailed() {
    messageBoxScreen.Show(DebriefingScreen::kSaveFailedText, MessageBoxScreen::kOk, nullptr, nullptr);
}

// The sounds of the battle stop; the title music plays unless switched off.
void StartMusic() {
    for (std::int32_t channel = kFirstEffectChannel; channel <= kLastEffectChannel; ++channel) {
        shell::stop_channel(channel);
    }
    // Stopped before the test below, which would otherwise find the battle's music playing and
    // leave the title music out.
    shell::stop_music();
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (!shell::is_music_playing() && options != nullptr && options->musicOn) {
        shell::play_music(kTitleMusic);
    }
}

} // namespace

DebriefingScreen::DebriefingScreen() : Screen("DebriefingScreen", false, kFrontEnd, kDebriefingState) {}

void DebriefingScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    font_ = QN_Util::DefaultFontLarge;
    delay = 1.0f;
    // The flag, not the phase, tells a reopening: the phase changes only at a frame boundary, after both players.
    if (!shell::BattleDebriefed) {
        // Has to run before AddGadgets, which shows the levels and the text and asks whether the
        // campaign is finished. A reopened screen shows the values kept from the first time;
        // taking them again would advance the campaign twice for one battle.
        TakeResults();
    }
    SetPageBitmap(0, kPagePicture, kPictureFlags);
    if (pages[0]) {
        pages[0]->destination = kFullScreen;
        pages[0]->dirty = true;
    }
    AddGadgets();
    StartMusic();
    continueReceived = false;
    waitingBoxShown = false;
    leaving = false;
    leaveSaveFailed = false;
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->keepAliveEnabled = false;
    }
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

void DebriefingScreen::TakeResults() {
    // Set before the early returns below, so the results count as taken even without players or a
    // campaign.
    shell::BattleDebriefed = true;
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->SetPhase(QN_Net::Event::kDebriefingPhase);
    }
    victoryText = QN_Util::String();
    RVI::CPlayerManager* players = RVI::thePlayerManager;
    if (players == nullptr) {
        alliedLevel = axisLevel = RVI::CPlayerManager::kNoResult;
        return;
    }
    // Side 0 is the Allies and side 1 the Axis, as in the result pictures.
    alliedLevel = players->GetBattleResult(players->FindPlayerBySide(0));
    axisLevel = players->GetBattleResult(players->FindPlayerBySide(1));
    const std::int32_t side = players->GetLocalSide();
    const debriefing::Outcome outcome = debriefing::OutcomeFor(side, alliedLevel, axisLevel);
    RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr || !outcome.advances) {
        return;
    }
    // The text is read before Advance moves the campaign on. Without a usable level there is no
    // text, but the campaign still advances, as for a draw.
    if (outcome.hasText) {
        victoryText = campaign->GetVictoryText(side, outcome.level);
    }
    campaign->Advance(outcome.level);
}

void DebriefingScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    font_.Reset();
}

void DebriefingScreen::Render() {
    GameWindowClass::Render();
    RenderFade();
}

bool DebriefingScreen::HandleMouse(float step) {
    if (!TakesPresses()) {
        return false;
    }
    const bool taken = GameWindowClass::HandleMouse(step);
    // The base call above has to come first, as it brings the `clicked` flags up to date. The loop
    // relies on the five buttons having consecutive indices and on Load having added them.
    for (std::int32_t index = kNextBattle; index <= kResultVideo; ++index) {
        if (GetGadget(static_cast<std::size_t>(index))->clicked) {
            OnClick(index);
        }
    }
    return taken;
}

void DebriefingScreen::OnClick(std::int32_t index) {
    switch (index) {
        case kNextBattle:
            if (RunningCampaign() == nullptr) {
                return;
            }
            // A retry after a failed save finds both players' requests executed already.
            if (QN_Net::NetManager* manager = QN_Net::TheNetManager; manager != nullptr && !continueReceived) {
                // The request goes through the event queue rather than straight to
                // continueReceived, so the screen goes on only once the continue has come back
                // from there.
                const QN_Util::RefPtr<QN_Net::Event> request(
                    new QN_Net::EventContinueOp(manager->phase, manager->nextFrameTurn, manager->LocalSlot()));
                manager->EnqueueEvent(request.Get());
            }
            // No delay is set here, since the wait for the other player has no known length.
            // WaitingForNextBattle sets it when the wait is over.
            action = kNextBattle;
            return;
        case kSaveGame:
            action = kSaveGame;
            // Saving opens a box over this screen, so there is no leave delay to sit out.
            delay = 0.0f;
            return;
        default:
            Press(index, kLeaveDelay);
            return;
    }
}

void DebriefingScreen::Update(float step) {
    // Read before the base Update, which may change it.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    // The order matters. WaitingForNextBattle comes first because it sets the delay that is then
    // counted, and DelayRanOut comes last so that no time is taken off while either wait holds.
    if (WaitingForNextBattle() || TurnsWaitForTheOther() || !DelayRanOut(firstAfterOpen, step)) {
        return;
    }
    CarryOut(action);
}

// While the continue is outstanding this returns true at each update, and in network play it puts
// up the waiting box once. When the continue arrives it closes the box, starts the fade and the
// leave delay and returns false. After that `leaving` makes it return false at once; otherwise
// each update would start the delay and the fade again.
bool DebriefingScreen::WaitingForNextBattle() {
    if (action != kNextBattle || RunningCampaign() == nullptr || leaving) {
        return false;
    }
    if (!continueReceived) {
        if (NetworkGame() && !waitingBoxShown) {
            // The box's cancel button ends the network game through DispatchClientCanceled, which
            // comes back to this screen's ClientCanceled.
            messageBoxScreen.Show(QN_Util::String::FromResource(kWaitingText), MessageBoxScreen::kCancel, nullptr,
                                  &DispatchClientCanceled);
            waitingBoxShown = true;
        }
        return true;
    }
    if (waitingBoxShown) {
        messageBoxScreen.Close();
        waitingBoxShown = false;
    }
    delay = kLeaveDelay;
    StartFade(kFadeToBlack, kFadeSeconds);
    leaving = true;
    return false;
}

void DebriefingScreen::CarryOut(std::int32_t chosen) {
    switch (chosen) {
        case kNextBattle:
            GoToNextBattle();
            return;
        case kSaveGame:
            OpenSavePopup();
            return;
        case kSoldierDetail:
            SwitchTo(soldierDetailScreen);
            return;
        case kLeave:
            Leave();
            return;
        case kResultVideo:
            SwitchTo(victoryVideoScreen);
            return;
        default:
            // ClientCanceled clears the action, so a cancel is carried out here. The flag is
            // cleared before the switch so that it happens once.
            if (cancelled) {
                cancelled = false;
                SwitchTo(multiplayerScreen);
            }
            return;
    }
}

// A failed save undoes the departure: the action and `leaving` are cleared, and the screen fades
// back in with a message. continueReceived stays set, so pressing next battle again neither sends
// a new request nor waits for the other player.
bool DebriefingScreen::SavedOrTold() {
    if (SaveCurrentGame()) {
        return true;
    }
    action = kNoAction;
    leaving = false;
    StartFade(kFadeFromBlack, kFadeSeconds);
    ShowSaveFailed();
    return false;
}

// The next battle's set-up reads its carried-over men and the players from the save: without one written, the battle
// and the players stay and the screen with them.
void DebriefingScreen::GoToNextBattle() {
    // The save is tried only with a running campaign; without one the screen moves on unsaved.
    if (RunningCampaign() != nullptr && !SavedOrTold()) {
        return;
    }
    action = kNoAction;
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        // The windows close before the battle is freed, so that none of them is left open over a
        // battle that is gone. This screen closes with them.
        stack->CloseAll();
        if (battle::scenario_instance != nullptr) {
            battle::free_battle();
        }
        stack->Open(&strategicScreen, 0);
    }
}

void DebriefingScreen::OpenSavePopup() {
    // Cleared first, or Update would carry the save out again while the box is open.
    action = kNoAction;
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    if (RunningCampaign() == nullptr || options == nullptr || stack == nullptr) {
        return;
    }
    // The box starts with the name from the options; OnSaveNameEntered takes over what the player
    // makes of it.
    savePopupScreen.name = options->saveName;
    savePopupScreen.callback = &OnSaveNameEntered;
    stack->Open(&savePopupScreen, 0);
}

void DebriefingScreen::Leave() {
    // The first failed save keeps the player here with a message. leaveSaveFailed then skips the
    // save at the next try, so a disk that cannot be written does not hold the player on this
    // screen. Load clears the flag.
    if (RunningCampaign() != nullptr && !leaveSaveFailed && !SavedOrTold()) {
        leaveSaveFailed = true;
        return;
    }
    action = kNoAction;
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    RVI::CPlayerManager* players = RVI::thePlayerManager;
    if (stack == nullptr || players == nullptr) {
        return;
    }
    // The slot and both names are taken now because Init and CreatePlayers below set the players
    // up anew. IsClient's result serves as the slot number.
    const std::int32_t localSlot = players->IsClient();
    const QN_Util::String localName = players->GetPlayerName(localSlot);
    const QN_Util::String remoteName = players->GetPlayerName(players->GetRemoteSlot());
    stack->CloseAll();
    if (battle::scenario_instance != nullptr) {
        battle::free_battle();
    }
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (!players->IsNetworkGame() || manager == nullptr) {
        stack->Open(&mainMenuScreen, 0);
        return;
    }
    players->Init();
    players->CreatePlayers();
    manager->SetPhase(QN_Net::Event::kLobbyPhase);
    // A machine without a connection counts as hosting. Only one that is connected and has not
    // started the server goes to the join lobby.
    const bool hosting = !manager->GetTransport().dp_is_connected() || manager->GetTransport().dp_is_server_started();
    if (hosting) {
        players->SetupHost();
        stack->Open(&mpHostScreen, 0);
    } else {
        players->SetupClient();
        stack->Open(&mpJoinScreen, 0);
    }
    // Built after SetupHost or SetupClient, since IsClient has to give the slot of the new set-up.
    // The names below are put back by the same new slots.
    const QN_Util::RefPtr<QN_Net::Event> ready(new QN_Net::EventPlayerReadyAgain(
        QN_Net::Event::kLobbyPhase, QN_Net::Event::kUnscheduled, players->IsClient()));
    manager->EnqueueEvent(ready.Get());
    players->SetPlayerName(players->IsClient(), localName);
    players->SetPlayerName(players->GetRemoteSlot(), remoteName);
    RV_GameSystem::CurrentCampaign = nullptr;
}

void DebriefingScreen::ClientCanceled() {
    // A cancel ends the wait for the other player, which would otherwise hold the screen.
    if (waitingBoxShown) {
        messageBoxScreen.Close();
        waitingBoxShown = false;
    }
    // Cleared before the base class arms the cancel: CarryOut reaches the cancel only when no
    // action is chosen, and a leave under way must not go on to the next battle.
    action = kNoAction;
    leaving = false;
    Screen::ClientCanceled();
}

void OnSaveNameEntered() {
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr) {
        return;
    }
    // The save takes its name from the options, so the typed one stands there only during the
    // call. `kept` is a copy, and it is put back whether or not the save worked, both in the
    // options and in the box.
    const QN_Util::String kept = options->saveName;
    options->saveName = savePopupScreen.name;
    const bool saved = SaveCurrentGame();
    options->saveName = kept;
    savePopupScreen.name = kept;
    if (!saved) {
        ShowSaveFailed();
    }
}

} // namespace screens
