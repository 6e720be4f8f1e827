/*
 * Sets up and takes down the battle screen, and turns mouse input into toolbar actions or order
 * placement. Load resets the per-battle flags, adds the switches, empties the network queues
 * before the battle turns start and loads the child windows, which OpenChildren opens at the first
 * update. Unload drops the order markers, queues and world first, then the screen's own pictures
 * and the children. Switches are found by gadget index, so AddToolbar, ToolbarSwitch and
 * kOffPictures must keep the same order.
 */
#include "battleview/InGameScreen.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "battle/CurrentSelection.h"
#include "battleview/markers/OverlayMapView.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"
#include "shell/Application.h"
#include "shell/audio/Audio.h"
#include "shell/base/LocalSide.h"
#include "shell/base/SharedState.h"
#include "shell/input/MouseState.h"
#include "shell/widgets/Switch.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/LoadPhaseLog.h"
#include "util/TimeDeltaClock.h"

#include <array>

namespace {

// One strip holds the on pictures of all the switches side by side; MakeSwitch shows one cell of
// it per switch.
constexpr const char* kToolbarPicture = "InGame\\Toolbar_TAVO.bmp";
constexpr std::int32_t kPictureFlags = 0;
constexpr std::int32_t kCell = 20;
constexpr std::array<const char*, InGameScreen::kSwitchCount> kOffPictures = {
    "Gizmos\\UI_Off.bmp", "Gizmos\\JumpMap_Off.bmp", "Gizmos\\Messaging_Off.bmp", "Gizmos\\Toolbar_Off.bmp"};
constexpr const char* kBirds = "birds.wav";
constexpr const char* kGunfire = "amb_gunshotsnobirds(lower).wav";
// The jump map's quarter turns that put the local side's end of the map at the bottom.
constexpr std::int32_t kAlliedRotation = 2;
constexpr std::int32_t kAxisRotation = 0;
// Windows that are loaded and unloaded together with this screen. Being listed here does not open
// a window.
constexpr std::array<InGameWindows::Window, 7> kChildren = {
    InGameWindows::kChatPanel, InGameWindows::kMessagePanel, InGameWindows::kBriefing,  InGameWindows::kBottomPanel,
    InGameWindows::kJumpMap,   InGameWindows::kOverlayMap,   InGameWindows::kOrdersMenu};

// The deployment and battle queues start and end each battle screen empty.
void EmptyBattleQueues() {
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->queues[QN_Net::Event::kDeploymentPhase].Clear();
        manager->queues[QN_Net::Event::kBattlePhase].Clear();
    }
}

// Music still playing after the stop request is left alone and no ambience starts over it. An
// ambience option that is neither birds nor gunfire starts nothing.
void PlayAmbience(const QN_AI::AIOptionsC& options) {
    shell::stop_music();
    if (shell::is_music_playing()) {
        return;
    }
    if (options.ambience == QN_AI::AIOptionsC::kBirdsAmbience) {
        shell::play_music(kBirds);
    } else if (options.ambience == QN_AI::AIOptionsC::kGunfireAmbience) {
        shell::play_music(kGunfire);
    }
}

// The index fixes both the place and the pictures. For index 2, left is 40: the switch is drawn
// from 40 to 60, while its hit rectangle ends at 59, one short of the next switch's left edge.
QN_UI::Switch* MakeSwitch(std::int32_t index, bool on) {
    auto* button = new QN_UI::Switch();
    const std::int32_t left = index * kCell;
    button->SetRect({left, 0, left + kCell, kCell});
    button->SetHitRect({left, 0, left + kCell - 1, kCell});
    button->SetStateBitmap(QN_UI::Switch::StateOff, kOffPictures[static_cast<std::size_t>(index)], kPictureFlags);
    button->SetStateBitmap(QN_UI::Switch::StateOn, kToolbarPicture, kPictureFlags);
    if (QN_Util::Bitmap* cell = button->GetStateBitmap(QN_UI::Switch::StateOn)) {
        // The on bitmap is the whole strip, so its source rectangle is narrowed to this switch's
        // cell, and the bitmap is marked dirty after the change.
        cell->source = {left, 0, left + kCell, kCell};
        cell->dirty = true;
    }
    button->SetState(on ? QN_UI::Switch::StateOn : QN_UI::Switch::StateOff);
    return button;
}

} // namespace

InGameScreen::InGameScreen() : GameWindowClass(false) {
    flags = shell::WindowFlagShowsCursor;
}

void InGameScreen::Load() {
    // A second call has to stop here: it would add the switches again and empty the queues of a
    // running battle.
    if (loaded) {
        return;
    }
    const QN_Util::LoadPhaseLog phase("battle screen");
    GameWindowClass::Load();
    shell::ScreenState = kScreenState;
    // The end-of-battle state is put back on each load, so that a screen used before does not
    // start with the last battle's ending or a shortened delay.
    countdownRunning = false;
    debriefingDelay = kDebriefingDelay;
    ending = false;
    BattleWindows().ForgetOverlayMap();
    // The player manager's set-up and the victory locations' ownership refresh began at the phase change to
    // deployment, at the same frame on every machine: a screen's load comes at a different step on each.
    QN_AI::CurrentSelection.Clear();
    AddToolbar();
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options != nullptr) {
        PlayAmbience(*options);
    }
    // This has to come before StartBattleTurns; emptied later, the queues would lose anything the
    // new turns had put in them.
    EmptyBattleQueues();
    // The battle's turns run from here on.
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->StartBattleTurns();
    }
    LoadChildren();
    // Set a second time so that the state is this screen's, whatever the children's loads left in
    // it.
    shell::ScreenState = kScreenState;
    // The first battle step must not see the time spent loading.
    QN_Util::GetLoopTimeDelta();
    fadeAlpha = 1.0f;
    debriefingRequested = false;
    endEventsSent = false;
    clientCancelled = false;
    const std::int32_t clock = QN_Net::TheNetManager != nullptr ? QN_Net::TheNetManager->gameClock : 0;
    // The option counts seconds and the game clock milliseconds: an interval of 300 with the clock
    // at 0 puts the first auto-pause at 300000.
    const std::int32_t interval = options != nullptr ? options->autoPauseInterval * 1000 : 0;
    previousAutoPause = clock;
    nextAutoPause = clock + interval;
    if (QN_AI::AIOptionsC* record = QN_AI::TheOptions.Get()) {
        record->jumpMapRotation = shell::GetLocalSide() == 0 ? kAlliedRotation : kAxisRotation;
        BattleWindows().ApplyMapRotation();
    }
    loaded = true;
}

void InGameScreen::AddToolbar() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    // The panel switch starts on regardless of the options. The other three follow their option,
    // and count as shown when there is no options record.
    const bool shown[kSwitchCount] = {true, options == nullptr || options->showJumpMap,
                                      options == nullptr || options->showMessagePanel,
                                      options == nullptr || options->showOrdersMenu};
    for (std::int32_t index = 0; index < kSwitchCount; ++index) {
        AddGadget(MakeSwitch(index, shown[index]));
    }
}

void InGameScreen::LoadChildren() {
    for (InGameWindows::Window child : kChildren) {
        if (shell::GameWindowClass* window = BattleWindows().Find(child)) {
            window->Load();
        }
    }
}

void InGameScreen::UnloadChildren() {
    for (InGameWindows::Window child : kChildren) {
        shell::GameWindowClass* window = BattleWindows().Find(child);
        if (window == nullptr) {
            continue;
        }
        // The chat panel keeps its own part (the log) for the lobby: only the window's pictures go.
        if (child == InGameWindows::kChatPanel) {
            // The qualified call bypasses virtual dispatch, so the chat panel's own Unload does
            // not run; a plain call would run it and take the log along.
            window->GameWindowClass::Unload();
        } else {
            window->Unload();
        }
    }
}

// Called from the first Update, after Load has loaded the windows. The overlay map and the orders
// menu are loaded too but are not opened here, and the jump map opens only if its option is on.
void InGameScreen::OpenChildren() {
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (stack == nullptr) {
        return;
    }
    if (options != nullptr && options->showJumpMap) {
        stack->Open(BattleWindows().Find(InGameWindows::kJumpMap), 0);
    }
    for (InGameWindows::Window child : {InGameWindows::kBottomPanel, InGameWindows::kChatPanel,
                                        InGameWindows::kMessagePanel, InGameWindows::kBriefing}) {
        stack->Open(BattleWindows().Find(child), 0);
    }
}

void InGameScreen::Unload() {
    if (!loaded) {
        return;
    }
    // Order markers are cleared and the overlay map is forgotten while the world is still loaded.
    if (OrderPlacementClass* placement = orderPlacement.Get()) {
        placement->ClearMarkers();
    }
    BattleWindows().ForgetOverlayMap();
    EmptyBattleQueues();
    if (shell::BattleWorldLoaded) {
        shell::UnloadWorld();
    }
    GameWindowClass::Unload();
    // The executed end of the battle has done both on every machine; this is for a battle left without one (a
    // cancel, the other machine gone before its end executed), and changes nothing in one already ended.
    if (RVI::theMapManager != nullptr) {
        RVI::theMapManager->DisableOwnershipUpdates();
    }
    if (RVI::thePlayerManager != nullptr) {
        RVI::thePlayerManager->EndBattle();
    }
    UnloadChildren();
}

void InGameScreen::OnSurrender() {
    EndBattle();
}

// The cast is unchecked: gadgets 0 to 3 must be the toolbar's switches, which holds as long as
// AddToolbar adds them in enum order ahead of other gadgets.
QN_UI::Switch* InGameScreen::GetSwitch(ToolbarSwitch which) const {
    return static_cast<QN_UI::Switch*>(GetGadget(static_cast<std::size_t>(which)));
}

// Changes the picture only. The hotkeys call it next to the window's own toggle to keep the
// toolbar in step; the click path through Toggle does not call it.
void InGameScreen::FlipSwitch(ToolbarSwitch which) {
    if (QN_UI::Switch* button = GetSwitch(which)) {
        button->SetState(button->state == QN_UI::Switch::StateOn ? QN_UI::Switch::StateOff : QN_UI::Switch::StateOn);
    }
}

void InGameScreen::Toggle(ToolbarSwitch which) {
    switch (which) {
        case kPanelSwitch:
            BattleWindows().TogglePanel();
            break;
        case kJumpMapSwitch:
            BattleWindows().ToggleJumpMap();
            break;
        case kMessagesSwitch:
            BattleWindows().ToggleMessagePanel();
            break;
        // The only switch left for this case is kOrdersMenuSwitch.
        default:
            BattleWindows().ToggleOrdersMenuOption();
            break;
    }
}

void InGameScreen::ToolbarClicks(std::int32_t x, std::int32_t y) {
    for (std::int32_t index = 0; index < kSwitchCount; ++index) {
        const QN_UI::Switch* button = GetSwitch(static_cast<ToolbarSwitch>(index));
        if (button == nullptr || !button->clicked) {
            continue;
        }
        // The cursor position is the same for all the switches, so one covered click ends the
        // whole pass and not just this switch's turn.
        if (BattleWindows().OrdersMenuCovers(x, y)) {
            return;
        }
        Toggle(static_cast<ToolbarSwitch>(index));
    }
}

bool InGameScreen::HandleMouse(float step) {
    // During a fade no gadget, toolbar or order placement sees the mouse.
    if (IsFading()) {
        return true;
    }
    const shell::MouseState* mouse = shell::mouseState.Get();
    // Without a mouse the position is -1, which fails the toolbar test below.
    const std::int32_t x = mouse != nullptr ? mouse->mouseX : -1;
    const std::int32_t y = mouse != nullptr ? mouse->mouseY : -1;
    // The base class handles the gadgets first, because ToolbarClicks reads the clicked flags they
    // hold after this pass.
    GameWindowClass::HandleMouse(step);
    // The toolbar keeps the cursor to itself: a click on it never reaches order placement, so no
    // order lands on the ground behind a switch.
    if (x >= 0 && x <= kToolbarRight && y >= 0 && y <= kToolbarBottom) {
        ToolbarClicks(x, y);
        return true;
    }
    // Order placement gets the mouse only while the overlay map is hidden, and its answer becomes
    // the result; without a placement or a mouse the result is true.
    if (!OverlayMap().Shown()) {
        OrderPlacementClass* placement = orderPlacement.Get();
        return placement == nullptr || mouse == nullptr || placement->HandleMouse(*mouse);
    }
    ToolbarClicks(x, y);
    return false;
}
