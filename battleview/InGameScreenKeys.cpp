/*
 * Turns the keyboard into battle commands: pausing, showing windows, moving the selection and
 * camera, and giving orders. HandleKey first rules out the console, chat typing and a missing
 * keyboard, then deals with Escape, and otherwise runs HandleTableKeys and HandleOrderKeys on the
 * same key state. Both helpers rely on those checks and read the keyboard without testing it
 * again. The ending flag shuts off orders and the window and pause keys, while the selection and
 * camera keys go on working after the battle is over.
 */
#include "battleview/InGameScreen.h"

#include "battle/CurrentSelection.h"
#include "battle/records/ShellSoldier.h"
#include "battleview/InGameGroups.h"
#include "battleview/markers/OverlayMapView.h"
#include "battleview/orders/OrderNeeds.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"
#include "shell/audio/Audio.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/windows/InputControllerClass.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <array>
#include <cstdint>

namespace {

constexpr const char* kOrderSound = "ClickF.wav";

// Ties a key to the order type handed to the placement and to what the selected group must be able
// to do before the key counts.
struct OrderKey {
    std::int32_t key;
    OrderNeeds needs;
    std::int32_t type;
};

// The first key in this order that applies picks the order.
constexpr std::array<OrderKey, 8> kOrderKeys = {{
    {shell::KeyZ, OrderNeeds::Move, OrderPlacementClass::kAssault},
    {shell::KeyX, OrderNeeds::Move, OrderPlacementClass::kMarch},
    {shell::KeyC, OrderNeeds::Move, OrderPlacementClass::kCaution},
    {shell::KeyV, OrderNeeds::Nothing, OrderPlacementClass::kDefend},
    {shell::KeyB, OrderNeeds::Nothing, OrderPlacementClass::kAmbush},
    {shell::KeyN, OrderNeeds::Nothing, OrderPlacementClass::kHide},
    {shell::KeyM, OrderNeeds::Smoke, OrderPlacementClass::kSmoke},
    {shell::KeyComma, OrderNeeds::Fire, OrderPlacementClass::kFire},
}};

// The soldier the input controller holds as selected; null without one.
battle::soldier* SelectedSoldier() {
    const shell::InputControllerClass* input = shell::inputController.Get();
    return input != nullptr && input->selectedUnit != nullptr ? &battle::soldier_of(*input->selectedUnit) : nullptr;
}

void ClearPlacement() {
    if (OrderPlacementClass* placement = orderPlacement.Get()) {
        placement->ClearMarkers();
    }
}

} // namespace

// Returns whether a key was used in this pass.
bool InGameScreen::HandleKey(float step) {
    GameWindowClass::HandleKey(step);
    // The keyboard test also protects the two helpers, which dereference CurrentKeyboard directly.
    if (shell::ConsoleShown || shell::Screens().ChatTyping() || shell::CurrentKeyboard() == nullptr) {
        return false;
    }
    const shell::KeyboardState& keys = *shell::CurrentKeyboard();
    // Escape takes the whole pass, so other keys held with it are ignored. Orders being placed are
    // dropped as the pop-up opens.
    if (!ending && keys.IsKeyDown(shell::KeyEscape)) {
        if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
            stack->Open(BattleWindows().Find(InGameWindows::kSurrenderPopUp), 0);
        }
        // A surrender from here goes straight on to the debriefing.
        debriefingDelay = 0.0f;
        ClearPlacement();
        return true;
    }
    // Both helpers run before their results are joined; calling them inside the || would skip the
    // order keys whenever a table key was down.
    const bool tableKeys = HandleTableKeys();
    const bool orderKeys = HandleOrderKeys();
    return tableKeys || orderKeys;
}

bool InGameScreen::HandleTableKeys() {
    const shell::KeyboardState& keys = *shell::CurrentKeyboard();
    bool used = false;
    // Notes every key found down, so the result is true if at least one applied. The conditions
    // stand before the call in each test below, so a key that is switched off is not reported as
    // used.
    const auto pressed = [&](std::int32_t key) {
        const bool down = keys.IsKeyDown(key);
        used = used || down;
        return down;
    };
    // The key asks the manager for the opposite of its present paused state, and without a manager
    // it is used up with no effect.
    if (!ending && pressed(shell::KeyP)) {
        QN_Net::NetManager* manager = QN_Net::TheNetManager;
        if (manager != nullptr && manager->paused) {
            manager->UnpauseGame();
        } else if (manager != nullptr) {
            manager->PauseGame();
        }
    }
    // The hotkeys change the window and the switch separately; leaving out FlipSwitch would make
    // the toolbar show the wrong state.
    if (!ending && pressed(shell::KeyI)) {
        BattleWindows().ToggleMessagePanel();
        FlipSwitch(kMessagesSwitch);
    }
    if (!ending && pressed(shell::KeyU)) {
        BattleWindows().TogglePanel();
        FlipSwitch(kPanelSwitch);
    }
    // While the overlay map is shown, J is not even looked up and so does not count as used.
    if (!ending && !OverlayMap().Shown() && pressed(shell::KeyJ)) {
        BattleWindows().ToggleJumpMap();
        FlipSwitch(kJumpMapSwitch);
    }
    if (!ending && pressed(shell::KeyO)) {
        BattleWindows().ToggleOrdersMenuOption();
        FlipSwitch(kOrdersMenuSwitch);
    }
    // From here on the keys only move the selection and the camera, so they are not held back by
    // ending.
    if (pressed(shell::KeyBackslash)) {
        SelectPreviousGroup();
    }
    if (pressed(shell::KeyLeftBracket)) {
        SelectNextGroup();
    }
    if (pressed(shell::KeyRightBracket)) {
        SelectNextSoldier();
    }
    if (pressed(shell::KeyY)) {
        ToggleFollowGroup();
    }
    if (pressed(shell::KeyH)) {
        ToggleFollowSoldier();
    }
    return used;
}

bool InGameScreen::HandleOrderKeys() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    // During a pause orders need the ordersWhilePaused option; a missing options record counts as
    // a refusal.
    const bool paused = manager != nullptr && manager->paused;
    battle::soldier* soldier = SelectedSoldier();
    const battle::full_group* group = QN_AI::CurrentSelection.GetSelectedGroup();
    OrderPlacementClass* placement = orderPlacement.Get();
    // No orders once the battle is over: they would reach a battle that has ended.
    if (ending || placement == nullptr || soldier == nullptr || GroupOutOfAction(group) ||
        (paused && (options == nullptr || !options->ordersWhilePaused))) {
        return false;
    }
    const shell::KeyboardState& keys = *shell::CurrentKeyboard();
    for (const OrderKey& entry : kOrderKeys) {
        // A key whose need the group cannot meet is passed over, and the search goes on: with M
        // and comma both down, a group unable to take the smoke order can still get the fire
        // order.
        if (keys.IsKeyDown(entry.key) && GroupCanTake(*group, entry.needs)) {
            shell::play_wav(kOrderSound);
            // With a placement already under way, the key works on its last marker instead of
            // starting a new order mode.
            if (placement->IsActive()) {
                placement->RemoveLastMarker(entry.type);
            } else {
                placement->SetOrderMode(entry.type, soldier);
            }
            return true;
        }
    }
    // Update refreshes deploymentHotkeyAllowed once per step, and the phase is tested again here
    // at the moment of the key press. Old markers are cleared before the deploy mode starts.
    if (deploymentHotkeyAllowed && manager != nullptr && manager->phase == QN_Net::Event::kDeploymentPhase &&
        keys.IsKeyDown(shell::KeyPeriod)) {
        shell::play_wav(kOrderSound);
        placement->ClearMarkers();
        placement->SetOrderMode(OrderPlacementClass::kDeploy, soldier);
        return true;
    }
    return false;
}
