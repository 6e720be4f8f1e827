/*
 * Polls the shared input object for what is down at the moment of the call, so a key kept down
 * answers true again on every call, and without an input object the answer is false.
 */
#include "screens/SkipInput.h"

#include "shell/input/DirectInputClass.h"
#include "shell/input/KeyCodes.h"

#include <cstddef>

namespace screens {

bool SkipKeyHeld() {
    const shell::DirectInputClass* input = shell::directInputClass.Get();
    if (input == nullptr) {
        return false;
    }
    const auto held = [input](std::int32_t key) {
        return (input->keyState[static_cast<std::size_t>(key)] & shell::DirectInputClass::kPressedBit) != 0;
    };
    return held(shell::KeySpace) || held(shell::KeyEscape) || held(shell::KeyPadEnter) || held(shell::KeyEnter);
}

bool MouseButtonHeld(std::int32_t button) {
    const shell::DirectInputClass* input = shell::directInputClass.Get();
    return input != nullptr && input->IsMouseButtonDown(button);
}

} // namespace screens
