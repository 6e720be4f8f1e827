#pragma once

#include "shell/base/Updateable.h"
#include "shell/input/ButtonState.h"
#include "shell/input/KeyboardState.h"
#include "util/Installed.h"

#include <cstdint>
#include <memory>

namespace shell {

// The per-step tables of every key and mouse button, filled by the input devices and the window's character
// messages, read by the windows, widgets and screens, and reset after the input routing of each step.
class InputClass : public Updateable {
public:
    static constexpr std::int32_t kPriority = -4000;
    static constexpr const char* kName = "InputController";

    InputClass() : Updateable(kPriority, kName) {}

    // Makes both tables; true.
    bool Initialize();
    // Every record starts the next step afresh.
    void Update(float stepSeconds) override;

    // Null until Initialize.
    KeyboardState* Keyboard() const { return keyboard_.get(); }
    ButtonState* Buttons() const { return buttons_.get(); }

private:
    std::unique_ptr<KeyboardState> keyboard_;
    std::unique_ptr<ButtonState> buttons_;
};

// The one started at start-up.
inline QN_Util::Installed<InputClass> inputClass;

// The keyboard table of the installed InputClass; null without one.
KeyboardState* CurrentKeyboard();

} // namespace shell
