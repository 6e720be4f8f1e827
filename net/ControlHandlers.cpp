#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "net/ControlEvents.h"
#include "net/MissionFiles.h"
#include "net/NetManager.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"
#include "util/String.h"

namespace QN_Net {
namespace {

constexpr int kWaitingForDeployment = 60;
constexpr int kHostEnteredScenario = 61;
constexpr int kHostLeft = 62;
constexpr int kClientLeft = 63;
constexpr int kDataMismatch = 64;
constexpr int kVersionMismatch = 66;
constexpr int kHasJoined = 67;
constexpr int kWaitingForPlayer = 70;
constexpr std::int32_t kDebriefingScreen = 14;
constexpr std::int32_t kBirdsAmbience = 0;
constexpr std::int32_t kGunfireAmbience = 1;

// The manager and the event when the event is of the handler's own class; null otherwise.
template <class T>
NetManager* Own(Event* event) {
    return event != nullptr && event->GetClassInfo() == &T::classInfo ? TheNetManager : nullptr;
}

bool FromLocalPlayer(const NetManager& manager, const Event& event) {
    return event.player == manager.LocalSlot();
}

std::int32_t OtherSlot(std::int32_t player) {
    return 1 - player;
}

QN_Util::String Text(int id) {
    return QN_Util::String::FromResource(id);
}

// The notice that ends a network game: its OK takes the player back through the cancel dispatcher.
void Notice(NetManager& manager, int textId) {
    manager.Screens().ShowMessageBox(Text(textId), NetScreens::kOkBox, NoticeAction::DispatchClientCanceled);
}

void WaitingNotice(NetManager& manager) {
    manager.Screens().ShowMessageBox(Text(kHostEnteredScenario), NetScreens::kCancelBox,
                                     NoticeAction::PostClientCanceled);
}

void DisconnectIfConnected(NetManager& manager) {
    if (manager.IsConnected()) {
        manager.Disconnect();
    }
}

// The two-player rule: true when the effect is due now (at once in single play, else once both players'
// events have executed, which both machines see in the same frame).
bool BothPlayersSent(NetManager& manager, TwoPlayerMarks::Kind kind, const Event& event) {
    if (!manager.IsNetworkGame()) {
        return true;
    }
    manager.marks.Mark(kind, event.player);
    if (!manager.marks.Complete(kind)) {
        return false;
    }
    manager.marks.Clear(kind);
    return true;
}

const char* AmbienceFile(std::int32_t choice) {
    switch (choice) {
        case kBirdsAmbience:
            return "birds.wav";
        case kGunfireAmbience:
            return "amb_gunshotsnobirds(lower).wav";
        default:
            return nullptr;
    }
}

} // namespace

void OnEventStartGame(Event* event) {
    NetManager* manager = Own<EventStartGame>(event);
    if (manager == nullptr) {
        return;
    }
    if (!BothPlayersSent(*manager, TwoPlayerMarks::Start, *event)) {
        // The other's start later in this very frame starts the battle before a screen is drawn: there is no wait to
        // show, and a box opened now would be drawn once over the battle it closes for.
        if (FromLocalPlayer(*manager, *event) &&
            !manager->FrameStillHolds(EventStartGame::classInfo, OtherSlot(event->player))) {
            manager->Screens().ShowMessageBox(Text(kWaitingForDeployment), NetScreens::kPlainBox, NoticeAction::None);
        }
        return;
    }
    // A new game starts clean: no mark of the last one may complete a rule of this one.
    manager->marks.ClearAll();
    // The wait for the other's start is over; a notice of a lost connection waits for its OK.
    manager->Screens().CloseWaitingBox();
    manager->SetPhase(Event::kBattlePhase);
    manager->Roles().StartComputerPlayers();
    manager->Battle().Start();
    manager->started = true;
    manager->Battle().ClearOutlines();
}

void OnEventPauseGame(Event* event) {
    NetManager* manager = Own<EventPauseGame>(event);
    if (manager == nullptr) {
        return;
    }
    manager->paused = true;
    manager->Battle().Stop();
    shell::stop_music();
    shell::reset_channels();
}

void OnEventUnpauseGame(Event* event) {
    NetManager* manager = Own<EventUnpauseGame>(event);
    if (manager == nullptr || !manager->paused) {
        return;
    }
    manager->paused = false;
    manager->Battle().Resume();
    shell::stop_music();
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    const char* ambience = options != nullptr ? AmbienceFile(options->ambience) : nullptr;
    if (!shell::is_music_playing() && ambience != nullptr) {
        shell::play_music(ambience);
    }
}

void OnEventSurrender(Event* event) {
    NetManager* manager = Own<EventSurrender>(event);
    if (manager == nullptr) {
        return;
    }
    manager->UnpauseGame();
    manager->Battle().SetSurrenderingSide(manager->Roles().GetPlayerSide(event->player));
    manager->Screens().OnSurrender();
}

void OnEventHostToScenario(Event* event) {
    NetManager* manager = Own<EventHostToScenario>(event);
    if (manager != nullptr && manager->IsClientRole()) {
        WaitingNotice(*manager);
    }
}

void OnEventJoinToNextScreen(Event* event) {
    NetManager* manager = Own<EventJoinToNextScreen>(event);
    if (manager != nullptr && manager->IsClientRole()) {
        manager->Screens().OnJoinToNextScreen();
    }
}

void OnEventEndGame(Event* event) {
    if (NetManager* manager = Own<EventEndGame>(event)) {
        DisconnectIfConnected(*manager);
    }
}

void OnEventDataLoaded(Event* event) {
    NetManager* manager = Own<EventDataLoaded>(event);
    if (manager == nullptr || !manager->IsNetworkGame()) {
        return;
    }
    if (BothPlayersSent(*manager, TwoPlayerMarks::Loaded, *event)) {
        manager->Screens().OnDataLoaded();
    }
}

void OnEventStartInGameFade(Event* event) {
    if (NetManager* manager = Own<EventStartInGameFade>(event)) {
        QN_Util::InstalledOrBase(netCamera).FollowSelectedGroup();
        manager->Screens().StartInGameFade();
    }
}

void OnEventPlayerQuit(Event* event) {
    NetManager* manager = Own<EventPlayerQuit>(event);
    if (manager == nullptr || !manager->IsNetworkGame()) {
        return;
    }
    if (FromLocalPlayer(*manager, *event)) {
        // The client's own quit came back in the host's frame, so the host has it: the client leaves now, lest the
        // host dropping him be told as a lost connection.
        if (manager->IsClientRole()) {
            manager->Disconnect();
        }
        return;
    }
    if (shell::ScreenState != kDebriefingScreen) {
        manager->Screens().CloseMessageBox();
        Notice(*manager, manager->IsClientRole() ? kHostLeft : kClientLeft);
    }
    DisconnectIfConnected(*manager);
}

void OnEventClientCanceled(Event* event) {
    NetManager* manager = Own<EventClientCanceled>(event);
    if (manager == nullptr) {
        return;
    }
    if (FromLocalPlayer(*manager, *event)) {
        manager->Screens().DispatchClientCanceled();
    } else {
        Notice(*manager, kClientLeft);
    }
    DisconnectIfConnected(*manager);
}

void OnEventFileMismatch(Event* event) {
    NetManager* manager = Own<EventFileMismatch>(event);
    if (manager == nullptr) {
        return;
    }
    DisconnectIfConnected(*manager);
    Notice(*manager, kDataMismatch);
}

void OnEventFileMissing(Event* event) {
    NetManager* manager = Own<EventFileMissing>(event);
    if (manager == nullptr || !manager->IsHostOrOffline()) {
        return;
    }
    if (const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get()) {
        for (const QN_Util::String& name : campaign->GetNameList()) {
            // A client takes mission files only; any other name would end its session.
            if (IsMissionFileName(name)) {
                manager->Session().PostFileXfer(name);
            }
        }
    }
    manager->Session().PostScenarioData();
}

void OnEventPhaseChange(Event* event) {
    NetManager* manager = Own<EventPhaseChange>(event);
    if (manager != nullptr && BothPlayersSent(*manager, TwoPlayerMarks::Phase, *event)) {
        manager->phase = manager->requestedPhase;
        manager->ResetTurnCounter();
        if (manager->phase == Event::kDeploymentPhase) {
            manager->Roles().OnDeploymentPhase();
        }
    }
}

void OnEventEndBattle(Event* event) {
    NetManager* manager = Own<EventEndBattle>(event);
    if (manager == nullptr || !BothPlayersSent(*manager, TwoPlayerMarks::BattleEnd, *event)) {
        return;
    }
    // The battle ends for good and is settled (awards, lost vehicles, the carry-over) here, at the frame every machine
    // executes, so that what it leaves is the same state on each: nothing of it moves on while each machine's screen
    // counts down to the debriefing at a step of its own. The host posts its data sync before its end, so a client
    // settles on the host's record of the soldiers.
    manager->Battle().Finish();
    manager->started = false;
    manager->Roles().OnBattleEnded();
    // Only the debriefing waits for the client's data sync.
    if (manager->IsHostOrOffline()) {
        manager->Screens().RequestDebriefing();
    }
}

void OnEventContinueOp(Event* event) {
    NetManager* manager = Own<EventContinueOp>(event);
    if (manager != nullptr && BothPlayersSent(*manager, TwoPlayerMarks::Continue, *event)) {
        manager->Screens().OnContinueOp();
    }
}

void OnEventVersionMismatch(Event* event) {
    if (NetManager* manager = Own<EventVersionMismatch>(event)) {
        static const QN_Util::String text = Text(kVersionMismatch);
        manager->Screens().ShowMessageBox(text, NetScreens::kOkBox, NoticeAction::DispatchClientCanceled);
    }
}

void OnEventPlayerReadyAgain(Event* event) {
    NetManager* manager = Own<EventPlayerReadyAgain>(event);
    if (manager == nullptr) {
        return;
    }
    const bool fromLocal = FromLocalPlayer(*manager, *event);
    if (manager->IsHostOrOffline() && !fromLocal) {
        manager->Screens().OnPlayerReadyAgain();
    }
    const std::int32_t local = manager->LocalSlot();
    std::int32_t& count = manager->marks.readyAgainCount;
    ++count;
    if (count == 1 && fromLocal) {
        manager->Session().PostChat(Event::kNobody, local, Text(kWaitingForPlayer));
    } else if (count == 2) {
        const QN_Util::String remoteName = manager->Roles().GetPlayerName(1 - local);
        manager->Session().PostChat(Event::kNobody, local, remoteName + Text(kHasJoined));
        count = 0;
    }
}

void OnEventScenarioChange(Event* event) {
    NetManager* manager = Own<EventScenarioChange>(event);
    if (manager == nullptr) {
        return;
    }
    manager->Roles().ClearPlayerGroups();
    if (manager->IsClientRole()) {
        manager->Screens().OpenClientLobby();
        WaitingNotice(*manager);
    }
}

void OnEventScenarioBack(Event* event) {
    NetManager* manager = Own<EventScenarioBack>(event);
    if (manager != nullptr && manager->IsClientRole()) {
        manager->Screens().OpenClientLobby();
    }
}

} // namespace QN_Net
