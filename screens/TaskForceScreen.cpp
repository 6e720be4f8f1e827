/*
 * Runs the purchase screen from opening to leaving: Load fills the working lists, presses set
 * flags, and Update acts on those flags one step per call. After Next the steps are loading box,
 * battle build, then a delayed switch to the battle screen. Network messages and single play feed
 * the same flags, forcesExchanged and allLoaded, so Update needs no separate paths. Back and a
 * cancelled session end in Leave as well, once the delay runs out.
 */
#include "screens/TaskForceScreen.h"

#include "ai/PlayerManager.h"
#include "gamedata/AIOptionsC.h"
#include "net/Event.h"
#include "net/NetManager.h"
#include "screens/LoadingBox.h"
#include "screens/StaticScreens.h"
#include "screens/TaskForcePurchase.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/Switch.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/UtilLibrary.h"
#include "util/LoadPhaseLog.h"
#include "util/RandomDraws.h"

#include <cstddef>

namespace screens {
namespace {

constexpr const char* kPagePicture = "TaskForce\\Task_Force_Selection_TAVO.bmp";
constexpr QN_Util::BitmapRect kFullScreen{0, 0, 1024, 768};
constexpr std::int32_t kPagePictureFlags = 0;
constexpr std::int32_t kBasicTrainingType = 3;

} // namespace

TaskForceScreen::TaskForceScreen() : Screen("TaskForceScreen", false, kFrontEnd, kTaskForceState) {}

bool TaskForceScreen::NetworkPlay() {
    return RVI::thePlayerManager != nullptr && RVI::thePlayerManager->IsNetworkGame();
}

std::int32_t TaskForceScreen::LocalSlot() {
    // The client flag serves as the slot number, so the host and a game without a player manager
    // use slot 0.
    return RVI::thePlayerManager != nullptr ? RVI::thePlayerManager->IsClient() : 0;
}

std::int32_t TaskForceScreen::SkippedSlot() {
    return NetworkPlay() ? RVI::thePlayerManager->GetRemoteSlot() : kNoSlotSkipped;
}

void TaskForceScreen::Load() {
    if (loaded) {
        return;
    }
    // BeginLoad also clears the action and the cancel of an earlier opening.
    BeginLoad();
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (manager != nullptr && manager->phase != QN_Net::Event::kLobbyPhase) {
        manager->SetPhase(QN_Net::Event::kLobbyPhase);
    }
    // A battle before this one left the turns running; in single play they stop until the battle screen starts them
    // afresh, so that this battle takes no step before its first turn.
    if (manager != nullptr && !NetworkPlay()) {
        manager->turnClockRunning = false;
    }
    listFont = QN_Util::DefaultFontLarge;
    pointsFont = QN_Util::DefaultFontLarge;
    // Flags left from an earlier opening could otherwise start a build or a switch at the first
    // update.
    nextPressed = buildPending = allLoaded = forcesExchanged = false;
    delay = kOpeningDelay;
    SetPageBitmap(0, kPagePicture, kPagePictureFlags);
    if (pages[0]) {
        pages[0]->destination = kFullScreen;
        pages[0]->dirty = true;
    }
    // The order matters: SetViewedSlot and UpdateNext look up the gadgets made here, and
    // ShowFirstGroup and UpdateNext read the forces that CopyFromPlayers fills.
    AddGadgets();
    SetViewedSlot(LocalSlot());
    availableTop = chosenTop = 0;
    CopyFromPlayers(SkippedSlot());
    ShowFirstGroup();
    UpdateNext();
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

void TaskForceScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    // The fonts are released even when the screen was not loaded.
    listFont.Reset();
    pointsFont.Reset();
}

void TaskForceScreen::CopyFromPlayers(std::int32_t skippedSlot) {
    // The qualifier reaches the free function; the plain name would find this method.
    forces = screens::CopyFromPlayers(skippedSlot);
}

void TaskForceScreen::CopyToPlayers() {
    screens::CopyToPlayers(forces);
}

void TaskForceScreen::UpdateNext() {
    QN_UI::Gadget* next = GetGadget(kNext);
    if (next == nullptr) {
        return;
    }
    // Goes by the local slot, not the viewed one, so looking at the computer's force has no effect
    // on Next.
    const auto local = static_cast<std::size_t>(LocalSlot());
    if (local < forces.chosen.size() && ForceCanGo(forces.chosen[local])) {
        next->Enable();
    } else {
        next->Disable();
    }
}

void TaskForceScreen::SetViewedSlot(std::int32_t slot) {
    viewedSlot = slot;
    const RVI::CPlayerManager* players = RVI::thePlayerManager;
    const bool alliesViewed = players == nullptr || players->GetPlayerSide(slot) == kAlliedSide;
    auto* allies = static_cast<QN_UI::Switch*>(GetGadget(kAlliesSwitch));
    auto* axis = static_cast<QN_UI::Switch*>(GetGadget(kAxisSwitch));
    if (allies == nullptr || axis == nullptr) {
        return;
    }
    // The viewed side's switch is on and cannot be pressed again; in network play neither can be pressed.
    allies->SetState(alliesViewed ? QN_UI::Switch::StateOn : QN_UI::Switch::StateOff);
    axis->SetState(alliesViewed ? QN_UI::Switch::StateOff : QN_UI::Switch::StateOn);
    for (QN_UI::Switch* side : {allies, axis}) {
        const bool viewed = side == (alliesViewed ? allies : axis);
        if (viewed || NetworkPlay()) {
            side->Disable();
        } else {
            side->Enable();
        }
    }
}

void TaskForceScreen::ShowFirstGroup() {
    const auto slot = static_cast<std::size_t>(viewedSlot);
    if (slot < forces.chosen.size() && !forces.chosen[slot].IsEmpty()) {
        ShowGroupInfo(forces.chosen[slot].GetEntry(0).groupType);
    } else if (slot < forces.available.size() && !forces.available[slot].IsEmpty()) {
        ShowGroupInfo(forces.available[slot].GetEntry(0).groupType);
    } else {
        ShowGroupInfo(kNoGroup);
    }
}

void TaskForceScreen::SetTaskForce(const RVI::GroupList& available, const RVI::GroupList& chosen, std::int32_t points) {
    if (RVI::thePlayerManager == nullptr) {
        return;
    }
    const auto remote = static_cast<std::size_t>(RVI::thePlayerManager->GetRemoteSlot());
    if (remote >= forces.points.size()) {
        return;
    }
    forces.available[remote] = available;
    forces.chosen[remote] = chosen;
    forces.points[remote] = points;
}

void TaskForceScreen::OnTaskForceReceived() {
    forcesExchanged = true;
    // Both machines run this in the same frame, after its seed: they keep the same one.
    buildSeed = QN_Util::LastCRandSeed;
}

void TaskForceScreen::OnDataLoaded() {
    allLoaded = true;
}

void TaskForceScreen::PressNext() {
    nextPressed = true;
    if (NetworkPlay()) {
        messageBoxScreen.Show(QN_Util::String::FromResource(kWaitingText), MessageBoxScreen::kPlain, nullptr, nullptr);
        // In network play the side switches are disabled, so the viewed slot is still the local
        // one that Load set.
        const auto slot = static_cast<std::size_t>(viewedSlot);
        if (QN_Net::NetManager* manager = QN_Net::TheNetManager; manager != nullptr && slot < forces.points.size()) {
            manager->Session().PostTaskForce(forces.available[slot], forces.chosen[slot], forces.points[slot]);
        }
        return;
    }
    // Single play has no peer to wait for: it answers itself, which takes the seed now and lets
    // the next update go on.
    OnTaskForceReceived();
    allLoaded = true;
}

void TaskForceScreen::Update(float step) {
    // Read before the base update runs, so that DelayRanOut gets the state this update began with.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    // The branch order holds the sequence. In single play allLoaded is already set when Next is
    // pressed, yet the first two branches take the next two updates, so BattleCreated is tested
    // for entry only after LoadBattle ran.
    if (nextPressed && forcesExchanged) {
        // A Show replaces the waiting box; the battle is built on the next update, so this box is drawn once first.
        ShowLoadingBox();
        // Clearing both keeps one press from building twice.
        nextPressed = forcesExchanged = false;
        buildPending = true;
    } else if (buildPending) {
        const QN_Util::LoadPhaseLog phase("battle built");
        LoadBattle(forces, buildSeed);
        buildPending = false;
        if (!shell::BattleCreated) {
            ReportBuildFailed();
        }
    } else if (allLoaded && shell::BattleCreated) {
        // The loading box stays over the switch and the battle screen until the battle fades in.
        Press(kBattleAction, kActionDelay);
        // Cleared so that the press happens once; later updates then fall through to the delay,
        // which runs 0.5 seconds before Leave opens the battle.
        allLoaded = false;
        if (manager != nullptr) {
            manager->SetKeepAliveEnabled(true);
        }
    } else if (DelayRanOut(firstAfterOpen, step)) {
        Leave();
    }
}

void TaskForceScreen::ReportBuildFailed() {
    // Nothing to enter: the player stays with the forces and may go back.
    CloseLoadingBox();
    // PressNext may have set this already; left set, it would start the switch as soon as
    // BattleCreated turned true.
    allLoaded = false;
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->SetKeepAliveEnabled(true);
    }
    messageBoxScreen.Show(kNotBuiltText, MessageBoxScreen::kOk, nullptr, nullptr);
}

void TaskForceScreen::Leave() {
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    if (stack == nullptr) {
        return;
    }
    if (action == kBackAction) {
        const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
        const bool training = options != nullptr && options->gameType == kBasicTrainingType;
        // The cast gives both branches the common base type, since the two screens are of
        // different classes.
        SwitchTo(training ? static_cast<shell::GameWindowClass&>(basicTrainingScreen) : strategicScreen);
    } else if (action == kBattleAction) {
        // The stack is emptied first, the phase becomes deployment before the battle screen opens,
        // and the loading box is shown last so that it comes up after that screen.
        stack->CloseAll();
        if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
            manager->SetPhase(QN_Net::Event::kDeploymentPhase);
        }
        stack->Open(&inGameScreen, 0);
        ShowLoadingBox();
    } else if (cancelled) {
        SwitchTo(multiplayerScreen);
        cancelled = false;
    }
}

} // namespace screens
