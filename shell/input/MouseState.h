#pragma once

#include "util/Installed.h"

#include <array>
#include <cstdint>

namespace shell {

// The mouse as the input devices read it each step: the window-relative cursor position and the eight buttons (bit 7
// set while down; a press and release between two reads show as down for one step). The window base, the cursor and
// the battlefield picking read it.
struct MouseState {
    static constexpr std::int32_t kButtons = 8;
    static constexpr std::uint8_t kDownBit = 0x80;

    std::int32_t mouseX = 0;
    std::int32_t mouseY = 0;
    std::array<std::uint8_t, kButtons> buttons{};

    bool IsMouseButtonDown(std::int32_t index) const {
        return index >= 0 && index < kButtons && (buttons[static_cast<std::size_t>(index)] & kDownBit) != 0;
    }
};

// The devices' mouse, installed while the input devices run.
inline QN_Util::Installed<MouseState> mouseState;

} // namespace shell
