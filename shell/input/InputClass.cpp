/*
 * Owns the key and button tables; until Initialize has run, Update does nothing and
 * CurrentKeyboard gives null, as it does when no InputClass is installed.
 */
#include "shell/input/InputClass.h"

namespace shell {

bool InputClass::Initialize() {
    keyboard_ = std::make_unique<KeyboardState>();
    buttons_ = std::make_unique<ButtonState>();
    return true;
}

void InputClass::Update(float /*stepSeconds*/) {
    if (keyboard_) {
        keyboard_->ResetStep();
    }
    if (buttons_) {
        buttons_->ResetStep();
    }
}

KeyboardState* CurrentKeyboard() {
    InputClass* input = inputClass.Get();
    return input != nullptr ? input->Keyboard() : nullptr;
}

} // namespace shell
