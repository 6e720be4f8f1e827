/*
 * Answers each question about buttons, keys and selection mode from the shared input and battle
 * objects at the moment of the call, keeping no state of its own. Where such an object is absent
 * the answer is false, so callers need no check before asking.
 */
#include "battleview/orders/PlacementInput.h"

#include "battle/records/Scenario.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"

bool ButtonPressed(std::int32_t button) {
    const shell::InputClass* input = shell::inputClass.Get();
    const shell::ButtonState* buttons = input != nullptr ? input->Buttons() : nullptr;
    return buttons != nullptr && buttons->WasPressed(button);
}

namespace {

// Either key of the pair is held.
bool EitherHeld(std::int32_t left, std::int32_t right) {
    const shell::DirectInputClass* devices = shell::directInputClass.Get();
    if (devices == nullptr) {
        return false;
    }
    const auto held = [devices](std::int32_t key) {
        // Only kPressedBit counts; other bits in the key's state do not make it held.
        return (devices->keyState[static_cast<std::size_t>(key)] & shell::DirectInputClass::kPressedBit) != 0;
    };
    return held(left) || held(right);
}

} // namespace

bool ShiftHeld() {
    return EitherHeld(shell::KeyLeftShift, shell::KeyRightShift);
}

bool ControlHeld() {
    return EitherHeld(shell::KeyLeftControl, shell::KeyRightControl);
}

bool GroupSelectionMode() {
    const battle::scenario* battle = battle::scenario_instance;
    return battle != nullptr && battle->debug_cycling.mode == shell::BattleServices::DebugCycling::kGroupMode;
}
