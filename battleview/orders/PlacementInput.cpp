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

bool ShiftHeld() {
    const shell::DirectInputClass* devices = shell::directInputClass.Get();
    if (devices == nullptr) {
        return false;
    }
    const auto held = [devices](std::int32_t key) {
        return (devices->keyState[static_cast<std::size_t>(key)] & shell::DirectInputClass::kPressedBit) != 0;
    };
    return held(shell::KeyLeftShift) || held(shell::KeyRightShift);
}

bool GroupSelectionMode() {
    const battle::scenario* battle = battle::scenario_instance;
    return battle != nullptr && battle->debug_cycling.mode == shell::BattleServices::DebugCycling::kGroupMode;
}
