/*
 * Keeps press and release records for the mouse buttons and answers questions about the current
 * step. Both Button overloads turn an index outside 0 to 3 into null, which the other methods
 * check, so a bad index changes nothing and reads as neither down nor pressed. ResetStep passes
 * the step's end on to each record.
 */
#include "shell/input/ButtonState.h"

namespace shell {

KeyRecord* ButtonState::Button(std::int32_t index) {
    return index >= 0 && index < kButtonCount ? &buttons[static_cast<std::size_t>(index)] : nullptr;
}

const KeyRecord* ButtonState::Button(std::int32_t index) const {
    return index >= 0 && index < kButtonCount ? &buttons[static_cast<std::size_t>(index)] : nullptr;
}

void ButtonState::Press(std::int32_t index, std::int32_t x, std::int32_t y) {
    if (KeyRecord* button = Button(index)) {
        // The press position is stored before the record's own Press runs.
        button->pressX = x;
        button->pressY = y;
        button->Press();
    }
}

void ButtonState::Release(std::int32_t index) {
    if (KeyRecord* button = Button(index)) {
        button->Release();
    }
}

bool ButtonState::IsDown(std::int32_t index) const {
    const KeyRecord* button = Button(index);
    return button != nullptr && button->up == 0;
}

bool ButtonState::WasPressed(std::int32_t index) const {
    const KeyRecord* button = Button(index);
    return button != nullptr && button->pressedThisStep;
}

void ButtonState::ResetStep() {
    for (KeyRecord& button : buttons) {
        button.ResetStep();
    }
}

} // namespace shell
