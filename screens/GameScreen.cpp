/*
 * Runs the mission selection page from opening to departure. Load builds the gadgets, fills the
 * list and makes the selected entry the current campaign; after a change of selection
 * LoadSelection must run before RefreshGadgets, because the refresh reads the campaign the load
 * leaves behind. The settings live in the shared options object, which is changed in place and
 * saved when the page unloads. A choice to leave is only a pending action: Update lets its delay
 * run out and OpenNextScreen then makes the switch.
 */
#include "screens/GameScreen.h"

#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "battle/records/Scenario.h"
#include "battleview/CameraControllerClass.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "net/NetManager.h"
#include "platform/fs/FileSystem.h"
#include "screens/SavedGame.h"
#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"
#include "shell/console/Console.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/UtilLibrary.h"

#include <algorithm>
#include <string>

namespace screens {
namespace {

constexpr const char* kPagePicture = "GameScreen\\Scenario_Selection_TAVO.bmp";
constexpr QN_Util::BitmapRect kFullScreen{0, 0, 1024, 768};
constexpr const char* kPreviewFolder = "JumpMaps\\";
constexpr const char* kPreviewEnding = "_jump.bmp";
constexpr std::int32_t kPictureFlags = 0;
constexpr std::int32_t kBasicTraining = 3;
constexpr std::int32_t kMsPerSecond = 1000;
constexpr std::int32_t kAidFlags = 4;
constexpr std::int32_t kSides = 2;

// Falls back to one lasting object when no shared options exist, so callers can take a reference
// without a null check. What they write to the fallback is not seen through TheOptions.
QN_AI::AIOptionsC& Options() {
    static QN_AI::AIOptionsC fallback;
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr ? *options : fallback;
}

bool NetworkGame() {
    return RVI::thePlayerManager != nullptr && RVI::thePlayerManager->IsNetworkGame();
}

// The name without folder and extension.
QN_Util::String BareName(const QN_Util::String& path) {
    return path.GetFileName().StripExtension();
}

void SetEnabled(QN_UI::Gadget* gadget, bool enabled) {
    if (enabled) {
        gadget->Enable();
    } else {
        gadget->Disable();
    }
}

// The delay fields in box order: barrage, line strike, smoke.
std::uint32_t& DelayOf(QN_AI::AIOptionsC& options, std::size_t delay) {
    switch (delay) {
        case 0:
            return options.barrageDelay;
        case 1:
            return options.lineStrikeDelay;
        default:
            return options.smokeDelay;
    }
}

} // namespace

GameScreen::GameScreen() : Screen("GameScreen", false, kFrontEnd, kMissionSelectionState) {}

// True locks the settings. A saved single battle does not lock them, since just operations and
// campaigns are tested, nor does a saved game while no campaign is current. On a client the answer
// is true whatever is loaded.
bool GameScreen::Frozen() const {
    const QN_AI::AIOptionsC& options = Options();
    const bool savedGameLoaded = options.isSavedGame && (options.gameType == RV_GameSystem::kOperationFile ||
                                                         options.gameType == RV_GameSystem::kCampaignFile);
    return clientMode || (savedGameLoaded && RV_GameSystem::CurrentCampaign.Get() != nullptr);
}

void GameScreen::Load() {
    // A second call while the page is open would run AddGadgets again and add to a full set of
    // gadgets.
    if (loaded) {
        return;
    }
    BeginLoad();
    if (battle::scenario_instance != nullptr) {
        battle::free_battle();
    }
    // The players made here start their timers from the game clock, which the battle before left running on.
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->ForgetEarlierBattle();
    }
    RVI::CPlayerManager* players = RVI::thePlayerManager;
    if (players != nullptr && !players->IsNetworkGame()) {
        players->CreatePlayers();
    }
    listFont_ = QN_Util::DefaultFontLargeBold.Get();
    // IsClient gives 1 on the joining machine. The flag has to be settled before AddGadgets, which
    // mutes by it, and before RefreshGadgets, which locks by it.
    clientMode = players != nullptr && players->IsNetworkGame() && players->IsClient() == 1;
    delayFocused_ = {};
    QN_AI::AIOptionsC& options = Options();
    // The tabs cover kinds 0 to 2. Kind 3 becomes a single battle before the list is filled, or
    // the tab picture would be clamped to 2 while the list still followed kind 3.
    if (options.gameType == kBasicTraining) {
        options.gameType = RV_GameSystem::kBattleFile;
    }
    SetPageBitmap(0, kPagePicture, kPictureFlags);
    pages[0]->destination = kFullScreen;
    pages[0]->dirty = true;
    AddGadgets();

    list = {};
    list.visible = mission::VisibleLinesFor(kListFontSize);
    FillList();
    // The campaign chosen before (a network client's is the host's) stays chosen; the list's names have no extension.
    if (const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get()) {
        const QN_Util::String current = BareName(campaign->GetFileName());
        // The search ends at list.count, not at the end of the array: names past it can be left
        // over from an earlier, longer list.
        const auto found = std::find(entryNames.begin(), entryNames.begin() + list.count, current);
        if (found != entryNames.begin() + list.count) {
            list.SelectOnReturn(static_cast<std::int32_t>(found - entryNames.begin()));
        }
    }
    UpdateNextAndMap();
    // This replaces the current campaign, which the search above reads, so it must come after the
    // old entry has been selected again.
    LoadSelection();
    RefreshGadgets();
    StartFade(kFadeFromBlack, kFadeSeconds);
    if (players != nullptr && players->IsNetworkGame()) {
        if (RVI::CPlayer* local = players->GetPlayer(players->IsClient())) {
            local->SetPoints(0);
        }
    }
    loaded = true;
}

void GameScreen::Unload() {
    if (!loaded) {
        return;
    }
    GameWindowClass::Unload();
    listFont_ = nullptr;
    Options().Save();
}

// Splits the options' file mask at its last backslash into folder and pattern, so Maps\*.abc would
// look for *.abc in Maps. A mask without a backslash leaves the list empty. Only names and count
// change; a caller moving to another folder resets selection and scrolling itself, as
// AfterListChange does.
void GameScreen::FillList() {
    list.count = 0;
    const std::string mask = Options().GetFileMask();
    const std::size_t cut = mask.find_last_of('\\');
    if (cut == std::string::npos) {
        return;
    }
    for (const std::string& file : platform::fs::ListFiles(mask.substr(0, cut), mask.substr(cut + 1))) {
        if (list.count == kMaxEntries) {
            break;
        }
        // Only the last extension goes: a.b.txt becomes a.b. Without a dot the search gives npos,
        // and substr then keeps the whole name.
        const std::size_t dot = file.find_last_of('.');
        entryNames[static_cast<std::size_t>(list.count++)] = QN_Util::String(file.substr(0, dot).c_str());
    }
}

// Makes the selected entry the current campaign and settles the name the game will be saved under.
// A saved operation or campaign is read together with its settings; if it does not read, or for a
// new mission or a saved single battle, the load at the end is used. An empty list leaves no
// current campaign.
void GameScreen::LoadSelection() {
    using RV_GameSystem::CurrentCampaign;
    if (list.count == 0) {
        CurrentCampaign = nullptr;
        return;
    }
    // Brings an index past the end back to the last entry: 7 in a list of 5 becomes 4.
    list.selected = std::min(list.selected, list.count - 1);
    QN_AI::AIOptionsC& options = Options();
    const QN_Util::String& name = entryNames[static_cast<std::size_t>(list.selected)];
    const bool savedProgress = options.isSavedGame && (options.gameType == RV_GameSystem::kOperationFile ||
                                                       options.gameType == RV_GameSystem::kCampaignFile);
    if (!savedProgress) {
        // A new game is saved under a name no earlier game of its kind uses, so that it overwrites none of them.
        options.saveName = options.isSavedGame ? QN_Util::String(kDefaultSaveName) : NewGameSaveName(options);
    } else {
        options.saveName = name;
        QN_Util::RefPtr<RV_GameSystem::Campaign> saved =
            RV_GameSystem::LoadCampaignByGameType(options.gameType, true, name);
        if (saved.Get() != nullptr) {
            CurrentCampaign = saved;
            // A saved game carries the settings it was played with; without them it cannot be continued. It is saved
            // again under the name of its file, whatever name the settings stored, so a renamed copy never
            // overwrites the game it was copied from.
            if (!options.LoadFromFile(options.GetSavePath())) {
                // Without a campaign the preview is hidden and Next shows its refusal. The return
                // below still happens, so the definition file is not tried.
                CurrentCampaign = nullptr;
            }
            options.saveName = name;
            return;
        }
    }
    // A new mission, or a saved game that does not read: the definition file of that name.
    CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(
        options.gameType, options.isSavedGame && options.gameType == RV_GameSystem::kBattleFile, name);
}

// Gives the local player the chosen side and the opponent the other, 1 - side, as there are just
// sides 0 and 1. A stored side of 5 is clamped to 1, and the opponent gets 0. In single play the
// opponent is the computer's slot.
void GameScreen::ApplySides() const {
    RVI::CPlayerManager* players = RVI::thePlayerManager;
    if (players == nullptr) {
        return;
    }
    const std::int32_t side = std::clamp(Options().localSide, 0, kSides - 1);
    const std::int32_t local = players->IsNetworkGame() ? players->IsClient() : 0;
    const std::int32_t other = players->IsNetworkGame() ? players->GetRemoteSlot() : RVI::CPlayerManager::kComputerSlot;
    players->SetPlayerSide(local, side);
    players->SetPlayerSide(other, 1 - side);
}

void GameScreen::ShowFireModifier() {
    const std::int32_t level = Options().accuracyLevel;
    const bool frozen = Frozen();
    static_cast<QN_UI::TextEdit*>(GetGadget(kFireModifierBox))->SetText(QN_Util::String::FromInt(level), true);
    SetEnabled(GetGadget(kFireModifierPlus), !frozen && level < mission::kHighestFireModifier);
    SetEnabled(GetGadget(kFireModifierMinus), !frozen && level > mission::kLowestFireModifier);
}

// Brings the gadgets in line with the options and the current campaign. It is more than display:
// it also gives the players their sides and hands the pace to the network manager.
void GameScreen::RefreshGadgets() {
    QN_AI::AIOptionsC& options = Options();
    const bool frozen = Frozen();
    ApplySides();
    const auto gadget = [this](std::int32_t index) { return GetGadget(static_cast<std::size_t>(index)); };
    const std::int32_t side = std::clamp(options.localSide, 0, kSides - 1);
    for (std::int32_t k = 0; k < kSides; ++k) {
        gadget(kAllies + k)->SetState(k == side ? QN_UI::Switch::StateOn : QN_UI::Switch::StateOff);
        SetEnabled(gadget(kAllies + k), !frozen && k != side);
    }
    gadget(kAlliedScore)->SetState(options.scoreHandicap[0]);
    gadget(kAxisScore)->SetState(options.scoreHandicap[1]);
    gadget(kGameSpeed)->SetState(options.gameSpeed);
    for (const std::int32_t index : {kAlliedScore, kAxisScore, kGameSpeed, kTimeLimit}) {
        SetEnabled(gadget(index), !frozen);
    }
    // The order must match the gadgets from kNoRatingVariation on, since the loop pairs flag k
    // with the k-th of them, counted from 0.
    const std::array<bool, kAidFlags> aids{options.noSoldierVariation, options.fixedMorale, options.allEnemiesVisible,
                                           options.announceEndCountdown};
    for (std::int32_t k = 0; k < kAidFlags; ++k) {
        gadget(kNoRatingVariation + k)
            ->SetState(aids[static_cast<std::size_t>(k)] ? QN_UI::Switch::StateOn : QN_UI::Switch::StateOff);
        SetEnabled(gadget(kNoRatingVariation + k), !frozen);
    }
    // Realism is the number of aids that are off: with one aid on the state is 3, which shows the
    // 75 picture.
    gadget(kRealism)->SetState(static_cast<std::int32_t>(std::count(aids.begin(), aids.end(), false)));
    ShowFireModifier();
    for (std::size_t delay = 0; delay < delayFocused_.size(); ++delay) {
        // Each delay owns three gadgets in a row, box, plus and minus, so the smoke box lies 6
        // places after the barrage box.
        const std::int32_t box = kBarrageBox + static_cast<std::int32_t>(delay) * 3;
        const auto seconds = static_cast<std::int32_t>(DelayOf(options, delay) / kMsPerSecond);
        static_cast<QN_UI::TextEdit*>(gadget(box))->SetText(QN_Util::String::FromInt(seconds), true);
        SetEnabled(gadget(box), !frozen);
        SetEnabled(gadget(box + 1), !frozen && seconds != mission::kLongestDelay);
        SetEnabled(gadget(box + 2), !frozen && seconds != mission::kShortestDelay);
    }
    gadget(kAutoPause)->SetState(options.autoPause ? QN_UI::Switch::StateOn : QN_UI::Switch::StateOff);
    gadget(kControlWhilePaused)->SetState(options.ordersWhilePaused ? QN_UI::Switch::StateOn : QN_UI::Switch::StateOff);
    SetEnabled(gadget(kAutoPause), !frozen);
    SetEnabled(gadget(kControlWhilePaused), !frozen);
    static_cast<QN_UI::TextEdit*>(gadget(kIntervalBox))
        ->SetText(QN_Util::String::FromInt(options.autoPauseInterval), true);
    const bool intervalSteps = !frozen && options.autoPause;
    SetEnabled(gadget(kIntervalPlus), intervalSteps && options.autoPauseInterval != mission::kLongestInterval);
    SetEnabled(gadget(kIntervalMinus), intervalSteps && options.autoPauseInterval != mission::kShortestInterval);
    gadget(kTimeLimit)->SetState(std::clamp(options.timeLimitChoice, 0, 3));
    // The list, its scroll buttons, the tabs and the saved switch are the host's alone.
    for (const std::int32_t index : {kList, kPageUp, kPageDown, kMissionTabs, kSavedSwitch}) {
        SetEnabled(gadget(index), !clientMode);
    }
    gadget(kMissionTabs)->SetState(std::clamp(options.gameType, 0, 2));
    gadget(kSavedSwitch)->SetState(options.isSavedGame ? QN_UI::Switch::StateOn : QN_UI::Switch::StateOff);
    QN_UI::Gadget* preview = gadget(kPreview);
    // The picture is named after the campaign's world file: Some\Town.abc gives
    // JumpMaps\Town_jump.bmp.
    if (const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get()) {
        preview->SetStateBitmap(0,
                                QN_Util::String(kPreviewFolder) + BareName(campaign->GetWorldFileName()) +
                                    QN_Util::String(kPreviewEnding),
                                kPictureFlags);
        preview->Show();
        preview->Enable();
    } else {
        preview->Hide();
        preview->Disable();
    }
    SetBattlePace();
}

void GameScreen::SetBattlePace() {
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (manager == nullptr || NetworkGame()) {
        return;
    }
    const QN_AI::AIOptionsC& options = Options();
    manager->SetTimeLimit(mission::TimeLimitMs(options.timeLimitChoice));
    manager->SetTurnLength(mission::TurnLengthMs(options.gameSpeed));
}

// An empty list offers nothing to play, so both ways into a mission go off.
void GameScreen::UpdateNextAndMap() {
    SetEnabled(GetGadget(kNext), list.count > 0);
    SetEnabled(GetGadget(kMapTab), list.count > 0);
}

void GameScreen::DrawList() {
    if (listFont_ == nullptr) {
        return;
    }
    const std::int32_t lineHeight = mission::LineHeightFor(kListFontSize);
    const std::int32_t shown = std::min(list.count, list.visible);
    for (std::int32_t line = 0; line < shown; ++line) {
        const std::int32_t entry = list.first + line;
        if (entry >= kMaxEntries) {
            break;
        }
        listFont_->colour = entry == list.selected ? kSelectedColour : kEntryColour;
        constexpr float kScale = 0.6f;
        listFont_->DrawText(entryNames[static_cast<std::size_t>(entry)], kListLeft, kListTop + line * lineHeight,
                            kScale, kScale, QN_Util::Font2::kDrawLinear);
    }
    // The font is the shared default one, so its colour is put back for whatever draws with it
    // next.
    listFont_->colour = QN_Util::Font2::kOpaqueWhite;
}

void GameScreen::Render() {
    // The names go over the page, and the fade comes last so that it covers both.
    GameWindowClass::Render();
    DrawList();
    RenderFade();
}

void GameScreen::Update(float step) {
    // Read before the base update, so the delay check gets the value this frame began with.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    // A cancelled session also leads away, without any action chosen. While neither is set, the
    // test stops early and DelayRanOut is not called.
    if ((action == kNoAction && !cancelled) || !DelayRanOut(firstAfterOpen, step)) {
        return;
    }
    OpenNextScreen();
}

void GameScreen::OpenNextScreen() {
    const std::int32_t chosen = action;
    // Cleared before the switch: HandleMouse ignores clicks while an action is pending, and the
    // page may be opened again.
    action = kNoAction;
    switch (chosen) {
        case kBackChosen:
            SwitchTo(backTo != nullptr ? *backTo : mainMenuScreen);
            return;
        case kNextChosen:
            SwitchTo(strategicScreen);
            return;
        case kMapChosen:
            if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
                stack->CloseAll();
            }
            battle::create_battle_from_scenario(0, 0);
            shell::RunCustomBattleConsoleLines();
            // The battle's set-up leaves the camera over the map's middle looking level; the preview opens on the
            // battlefield below it.
            if (shell::BattleWorldLoaded) {
                TheCameraController.LookDownOnItsPlace();
            }
            SwitchTo(mapScreen);
            return;
        default:
            // Reached with no action chosen, after a cancel; left set, the flag would keep
            // HandleMouse shut on the next visit.
            cancelled = false;
            SwitchTo(multiplayerScreen);
            return;
    }
}

} // namespace screens
