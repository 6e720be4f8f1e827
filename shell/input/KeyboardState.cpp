/*
 * Keeps a record per key code and the step's typed text. Press and AppendChar raise the shared
 * KeyEventPending flag, Release does not, and ResetStep lowers it.
 */
#include "shell/input/KeyboardState.h"

namespace shell {

namespace {
bool InTable(std::int32_t keyCode) {
    return keyCode >= 0 && keyCode < KeyboardState::kKeyCount;
}
// Answers for codes outside 0 to 255, so Key(256) reads as up and unpressed.
const KeyRecord kUntouchedKey{};
} // namespace

void KeyboardState::Press(std::int32_t keyCode) {
    if (InTable(keyCode)) {
        keys[static_cast<std::size_t>(keyCode)].Press();
        KeyEventPending = true;
    }
}

void KeyboardState::Release(std::int32_t keyCode) {
    if (InTable(keyCode)) {
        keys[static_cast<std::size_t>(keyCode)].Release();
    }
}

const KeyRecord& KeyboardState::Key(std::int32_t keyCode) const {
    return InTable(keyCode) ? keys[static_cast<std::size_t>(keyCode)] : kUntouchedKey;
}

bool KeyboardState::IsKeyDown(std::int32_t keyCode) const {
    // A press and release within one step still reads true, because Release leaves pressedThisStep
    // set.
    return Key(keyCode).pressedThisStep;
}

void KeyboardState::AppendChar(char16_t character) {
    typedText += QN_Util::String::FromWChar(character);
    KeyEventPending = true;
}

void KeyboardState::ResetStep() {
    for (KeyRecord& key : keys) {
        key.ResetStep();
    }
    if (!typedText.IsEmpty()) {
        typedText = QN_Util::String();
    }
    KeyEventPending = false;
}

} // namespace shell
