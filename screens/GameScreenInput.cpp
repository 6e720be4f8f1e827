/*
 * Turns clicks, typed delays and arrow keys into changes of the shared options, the list selection
 * and the pending action. HandleMouse lets the base class deal with the mouse first, passes each
 * clicked gadget to OnClick and then reads the delay boxes. A change of mission runs LoadSelection
 * and then RefreshGadgets, while a single setting updates just the gadgets it touches. Next and
 * Back set an action that shuts out further clicks until the switch, and in a network game they
 * can also post events.
 */
#include "screens/GameScreen.h"

#include "ai/PlayerManager.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Battle.h"
#include "gamedata/Campaign.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "net/NetNeighbours.h"
#include "net/ScenarioData.h"
#include "screens/StaticScreens.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/input/MouseState.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"

#include <algorithm>
#include <string>

namespace screens {
namespace {

constexpr std::int32_t kMsPerSecond = 1000;
constexpr std::int32_t kDelayBoxes = 3;
constexpr std::int32_t kGadgetsPerDelay = 3;
constexpr std::int32_t kNoTurn = -1;
constexpr std::int32_t kNoSender = -1;

// Can be null, unlike the helper of the same name in GameScreen.cpp. OnClick checks it before
// calling the methods below that use it unchecked.
QN_AI::AIOptionsC* Options() {
    return QN_AI::TheOptions.Get();
}

bool NetworkGame() {
    return RVI::thePlayerManager != nullptr && RVI::thePlayerManager->IsNetworkGame();
}

std::int32_t LocalSlot() {
    return RVI::thePlayerManager != nullptr && RVI::thePlayerManager->IsNetworkGame()
               ? RVI::thePlayerManager->IsClient()
               : 0;
}

// The setters' numbers do not follow the box order: barrage, box 0, goes to choice 2 and line
// strike, box 1, to choice 1.
void SetDelay(QN_AI::AIOptionsC& options, std::int32_t delay, std::uint32_t ms) {
    switch (delay) {
        case 0:
            options.SetTimerChoice2(ms);
            break;
        case 1:
            options.SetTimerChoice1(ms);
            break;
        default:
            options.SetTimerChoice3(ms);
            break;
    }
}

std::uint32_t DelayOf(const QN_AI::AIOptionsC& options, std::int32_t delay) {
    return delay == 0 ? options.barrageDelay : delay == 1 ? options.lineStrikeDelay : options.smokeDelay;
}

bool Clicked(const QN_UI::Gadget* gadget) {
    return gadget != nullptr && gadget->clicked;
}

// A switch turns itself over in its own update, after the screen has read the click: the setting takes the state
// the click turns it to.
bool TurnsOn(const QN_UI::Gadget& clicked) {
    return clicked.state == QN_UI::Switch::StateOff;
}

bool CampaignUsable() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    return campaign != nullptr && campaign->IsValid();
}

// The RefPtr holds the new event for the length of the call, so callers pass a bare new and need
// not free it, even when there is no manager.
void PostEvent(QN_Net::Event* made) {
    const QN_Util::RefPtr<QN_Net::Event> event(made);
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->EnqueueEvent(event.Get());
    }
}

} // namespace

bool GameScreen::HandleMouse(float step) {
    // While an earlier choice waits out its delay, clicks are dropped, so a second button cannot
    // replace it.
    if (action != kNoAction || cancelled) {
        return false;
    }
    const bool used = GameWindowClass::HandleMouse(step);
    for (std::int32_t index = 0; index < kGadgetCount; ++index) {
        if (Clicked(GetGadget(static_cast<std::size_t>(index)))) {
            OnClick(index);
        }
    }
    ReadTypedDelays();
    return used;
}

// Cases that return are finished with; the four aid flags break instead and share the realism
// count at the end.
void GameScreen::OnClick(std::int32_t index) {
    QN_AI::AIOptionsC* options = Options();
    if (options == nullptr) {
        return;
    }
    QN_UI::Gadget* gadget = GetGadget(static_cast<std::size_t>(index));
    const bool on = TurnsOn(*gadget);
    switch (index) {
        case kAllies:
        case kAxis:
            ChooseSide(index - kAllies);
            return;
        case kAlliedScore:
        case kAxisScore:
            // Read as it stands: a radio group already holds the new choice here, unlike a switch.
            options->scoreHandicap[static_cast<std::size_t>(index - kAlliedScore)] = std::clamp(gadget->state, 0, 2);
            return;
        case kGameSpeed:
            if (!clientMode) {
                options->gameSpeed = std::clamp(gadget->state, 0, 2);
                SetBattlePace();
            }
            return;
        case kNoRatingVariation:
            options->noSoldierVariation = on;
            break;
        case kNoMoraleChange:
            options->fixedMorale = on;
            break;
        case kAllEnemiesVisible:
            options->allEnemiesVisible = on;
            break;
        case kCaptureAllEnds:
            options->announceEndCountdown = on;
            break;
        case kFireModifierPlus:
        case kFireModifierMinus:
            if (!clientMode) {
                options->accuracyLevel = index == kFireModifierPlus
                                             ? mission::RaisedFireModifier(options->accuracyLevel)
                                             : mission::LoweredFireModifier(options->accuracyLevel);
                // The step that reaches an end of the levels goes off at once, as the delays' steps do.
                ShowFireModifier();
            }
            return;
        case kBarragePlus:
        case kLineStrikePlus:
        case kSmokePlus:
            // Going back from the button to its box gives StepDelay one number for all three
            // gadgets: plus is one past the box and minus two.
            StepDelay(index - 1, true);
            return;
        case kBarrageMinus:
        case kLineStrikeMinus:
        case kSmokeMinus:
            StepDelay(index - 2, false);
            return;
        case kBack:
            GoBack();
            return;
        case kNext:
        case kMapTab:
            Next(index == kNext ? kNextChosen : kMapChosen);
            return;
        case kList:
            ChooseFromList();
            return;
        case kPageUp:
        case kPageDown:
            if (index == kPageUp ? list.PageUp() : list.PageDown()) {
                LoadSelection();
                RefreshGadgets();
            }
            return;
        case kAutoPause:
            ToggleAutoPause();
            return;
        case kIntervalPlus:
        case kIntervalMinus:
            StepInterval(index == kIntervalPlus);
            return;
        case kControlWhilePaused:
            options->ordersWhilePaused = on;
            return;
        case kTimeLimit:
            ChooseTimeLimit();
            return;
        case kMissionTabs:
            ChooseTab();
            return;
        case kSavedSwitch:
            options->isSavedGame = on;
            // The refresh shows the switch's new state; its update must not flip it again.
            gadget->ClearClicks();
            AfterListChange();
            return;
        default:
            return;
    }
    // An aid flag changed: the realism rating counts the flags off.
    const std::int32_t off = !options->noSoldierVariation + !options->fixedMorale + !options->allEnemiesVisible +
                             !options->announceEndCountdown;
    GetGadget(kRealism)->SetState(off);
}

// Compares with the side the player really holds, not with the stored option, and does nothing if
// they agree. Otherwise both buttons are set here by the rule RefreshGadgets uses: the side held
// is on and disabled.
void GameScreen::ChooseSide(std::int32_t side) {
    RVI::CPlayerManager* players = RVI::thePlayerManager;
    if (players != nullptr && players->GetPlayerSide(LocalSlot()) == side) {
        return;
    }
    Options()->localSide = side;
    ApplySides();
    QN_UI::Gadget* chosen = GetGadget(static_cast<std::size_t>(kAllies + side));
    QN_UI::Gadget* other = GetGadget(static_cast<std::size_t>(kAllies + 1 - side));
    chosen->SetState(QN_UI::Switch::StateOn);
    chosen->Disable();
    other->SetState(QN_UI::Switch::StateOff);
    other->Enable();
}

void GameScreen::StepDelay(std::int32_t box, bool longer) {
    if (clientMode) {
        return;
    }
    QN_AI::AIOptionsC& options = *Options();
    // Turns a box index into the delay's number: the line strike box is 3 past the barrage box,
    // and 3 / 3 gives 1.
    const std::int32_t delay = (box - kBarrageBox) / kGadgetsPerDelay;
    const auto seconds = static_cast<std::int32_t>(DelayOf(options, delay) / kMsPerSecond);
    const std::int32_t next = longer ? mission::LongerDelay(seconds) : mission::ShorterDelay(seconds);
    SetDelay(options, delay, static_cast<std::uint32_t>(next * kMsPerSecond));
    QN_UI::Gadget* plus = GetGadget(static_cast<std::size_t>(box + 1));
    QN_UI::Gadget* minus = GetGadget(static_cast<std::size_t>(box + 2));
    // The button used goes off on reaching its end; the opposite one comes back on leaving the
    // other end. In between, neither changes.
    if (longer && next == mission::kLongestDelay) {
        plus->Disable();
    } else if (!longer && next == mission::kShortestDelay) {
        minus->Disable();
    }
    if (longer && seconds == mission::kShortestDelay) {
        minus->Enable();
    } else if (!longer && seconds == mission::kLongestDelay) {
        plus->Enable();
    }
    static_cast<QN_UI::TextEdit*>(GetGadget(static_cast<std::size_t>(box)))
        ->SetText(QN_Util::String::FromInt(next), true);
}

void GameScreen::StepInterval(bool longer) {
    if (clientMode) {
        return;
    }
    QN_AI::AIOptionsC& options = *Options();
    const std::int32_t was = options.autoPauseInterval;
    options.autoPauseInterval = longer ? mission::LongerInterval(was) : mission::ShorterInterval(was);
    QN_UI::Gadget* plus = GetGadget(kIntervalPlus);
    QN_UI::Gadget* minus = GetGadget(kIntervalMinus);
    if (options.autoPauseInterval == mission::kLongestInterval) {
        plus->Disable();
    } else if (longer || was == mission::kLongestInterval) {
        plus->Enable();
    }
    if (options.autoPauseInterval == mission::kShortestInterval) {
        minus->Disable();
    } else if (!longer || was == mission::kShortestInterval) {
        minus->Enable();
    }
    static_cast<QN_UI::TextEdit*>(GetGadget(kIntervalBox))
        ->SetText(QN_Util::String::FromInt(options.autoPauseInterval), true);
}

void GameScreen::ToggleAutoPause() {
    if (clientMode) {
        return;
    }
    QN_AI::AIOptionsC& options = *Options();
    options.autoPause = TurnsOn(*GetGadget(kAutoPause));
    // Both go off first, so turning auto pause off leaves them off. With it on, just the
    // directions with room left come back: at the longest interval that is minus alone.
    GetGadget(kIntervalPlus)->Disable();
    GetGadget(kIntervalMinus)->Disable();
    if (options.autoPause && options.autoPauseInterval < mission::kLongestInterval) {
        GetGadget(kIntervalPlus)->Enable();
    }
    if (options.autoPause && options.autoPauseInterval > mission::kShortestInterval) {
        GetGadget(kIntervalMinus)->Enable();
    }
}

void GameScreen::ChooseTimeLimit() {
    const shell::MouseState* mouse = shell::mouseState.Get();
    if (mouse == nullptr) {
        return;
    }
    QN_AI::AIOptionsC& options = *Options();
    const std::optional<std::int32_t> choice = mission::TimeLimitQuadrant(mouse->mouseX, mouse->mouseY);
    // A click outside the choices, or on the current one, changes no option; setting the state
    // again keeps the picture equal to the stored choice.
    if (!choice || *choice == options.timeLimitChoice) {
        GetGadget(kTimeLimit)->SetState(options.timeLimitChoice);
        return;
    }
    options.timeLimitChoice = *choice;
    GetGadget(kTimeLimit)->SetState(*choice);
    SetBattlePace();
}

void GameScreen::ChooseTab() {
    const shell::MouseState* mouse = shell::mouseState.Get();
    QN_AI::AIOptionsC& options = *Options();
    const std::optional<std::int32_t> tab =
        mouse != nullptr ? mission::MissionTab(mouse->mouseX, mouse->mouseY) : std::nullopt;
    if (!tab || *tab == options.gameType) {
        GetGadget(kMissionTabs)->SetState(options.gameType);
        return;
    }
    options.gameType = *tab;
    GetGadget(kMissionTabs)->SetState(*tab);
    AfterListChange();
}

// Order matters: FillList gives the count that UpdateNextAndMap reads, and LoadSelection gives the
// campaign that RefreshGadgets shows.
void GameScreen::AfterListChange() {
    // FillList leaves selection and scrolling alone, so those of the old folder are cleared here.
    list.selected = list.first = list.count = 0;
    FillList();
    UpdateNextAndMap();
    LoadSelection();
    RefreshGadgets();
}

void GameScreen::ChooseFromList() {
    const shell::MouseState* mouse = shell::mouseState.Get();
    if (mouse == nullptr || list.count == 0) {
        return;
    }
    const std::int32_t line = (mouse->mouseY - kListTop) / mission::LineHeightFor(kListFontSize);
    if (list.ClickLine(line)) {
        LoadSelection();
        RefreshGadgets();
    }
}

QN_Util::String GameScreen::RefusalText() const {
    const QN_Util::String text = QN_Util::String::FromResource(kCorruptText);
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (list.count == 0 || options == nullptr || options->gameType != RV_GameSystem::kBattleFile ||
        options->isSavedGame) {
        return text;
    }
    const QN_Util::String& name = entryNames[static_cast<std::size_t>(list.selected)];
    // No fault found leaves the general text alone; otherwise the fault follows on a new line.
    const std::string fault =
        RV_GameSystem::Battle::LoadFault(RV_GameSystem::BattleEntryPath(false, name), RV_GameSystem::kBattleFile);
    return fault.empty() ? text : text + QN_Util::String(("\n" + fault).c_str());
}

void GameScreen::Next(std::int32_t chosen) {
    // A refused mission sets no action, so the page stays open behind the message.
    if (!CampaignUsable()) {
        messageBoxScreen.Show(RefusalText(), MessageBoxScreen::kOk, nullptr, nullptr);
        return;
    }
    Press(chosen, kSwitchDelay);
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    // Only the host heading for the strategic map goes on to post; opening the map preview sends
    // nothing from here.
    if (chosen != kNextChosen || !NetworkGame() || clientMode || manager == nullptr) {
        return;
    }
    // Posted before the event that leads to the next screen, so that the mission data goes ahead
    // of it.
    QN_Net::PostScenarioData();
    PostEvent(new QN_Net::EventJoinToNextScreen(manager->phase, manager->nextFrameTurn, kNoSender));
}

void GameScreen::GoBack() {
    Press(kBackChosen, kSwitchDelay);
    backTo = &mainMenuScreen;
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (NetworkGame() && manager != nullptr) {
        const bool connected = manager->GetTransport().dp_is_connected();
        // A host goes back to his lobby; a client leaving the session goes to the multiplayer choice.
        backTo = !connected || manager->GetTransport().dp_is_server_started() ? static_cast<Screen*>(&mpHostScreen)
                                                                              : &multiplayerScreen;
        // A client still connected quits the session; a host, or a machine that has lost the
        // connection, posts that it leaves the scenario choice.
        if (!clientMode || !connected) {
            PostEvent(new QN_Net::EventScenarioBack(0, kNoTurn, LocalSlot()));
        } else {
            PostEvent(new QN_Net::EventPlayerQuit(0, kNoTurn, LocalSlot()));
        }
        manager->Screens().OnPlayerReadyAgain();
    }
    RV_GameSystem::CurrentCampaign = nullptr;
}

void GameScreen::ReadTypedDelays() {
    QN_AI::AIOptionsC* options = Options();
    if (options == nullptr) {
        return;
    }
    for (std::int32_t delay = 0; delay < kDelayBoxes; ++delay) {
        auto* box =
            static_cast<QN_UI::TextEdit*>(GetGadget(static_cast<std::size_t>(kBarrageBox + delay * kGadgetsPerDelay)));
        bool& wasFocused = delayFocused_[static_cast<std::size_t>(delay)];
        if (box->focused) {
            const std::string typed = box->GetText().ToChars();
            // Text that ParseTypedSeconds cannot turn into a number leaves the stored delay as it
            // was.
            if (const std::optional<std::int32_t> seconds = mission::ParseTypedSeconds(typed)) {
                SetDelay(*options, delay, mission::TypedDelayMs(*seconds));
                // Rewritten only if it differs: 05 read as 5 becomes 5, while a plain 5 is left
                // alone as the user types.
                if (typed != std::to_string(*seconds)) {
                    box->SetText(QN_Util::String::FromInt(*seconds), true);
                }
            }
        } else if (wasFocused) {
            // The box has just lost the keyboard, so whatever was left in it gives way to the
            // stored value, 12000 ms showing as 12.
            box->SetText(QN_Util::String::FromInt(static_cast<std::int32_t>(DelayOf(*options, delay) / kMsPerSecond)),
                         true);
        }
        // Remembered so that the branch above runs once, in the first pass after the focus is
        // lost.
        wasFocused = box->focused;
    }
}

bool GameScreen::HandleKey(float step) {
    const bool used = GameWindowClass::HandleKey(step);
    const shell::KeyboardState* keys = shell::CurrentKeyboard();
    // The client cannot move the host's list, and a pending choice must not have its mission
    // changed under it.
    if (keys == nullptr || action != kNoAction || clientMode) {
        return used;
    }
    // With both keys down Up wins, since Down is looked at only when Up is not.
    const bool moved =
        keys->IsKeyDown(shell::KeyUp) ? list.LineUp() : keys->IsKeyDown(shell::KeyDown) && list.LineDown();
    if (!moved) {
        return used;
    }
    LoadSelection();
    RefreshGadgets();
    return true;
}

} // namespace screens
