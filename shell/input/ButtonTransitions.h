#pragma once

#include "platform/dinput/DeviceTypes.h"
#include "shell/input/MouseState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace shell {

// The mouse buttons as the steps see them. The windows find a press or a release by comparing one step's state with
// the last, so a press and its release that both come between two reads would never show in the device's state:
// each transition among the buffered events is shown for a step of its own instead, later ones waiting their turn.
class ButtonTransitions {
public:
    using Buttons = std::array<std::uint8_t, MouseState::kButtons>;
    // Transitions of one button beyond this many waiting are dropped; once the queue drains the device's state holds.
    static constexpr std::size_t kMostWaiting = 32;

    // The read's button events join the queue. Returns the state for this step: each button's oldest waiting
    // transition, or its immediate state from the device when none waits.
    Buttons Step(std::span<const platform::dinput::DeviceObjectData> events, const Buttons& immediate);

private:
    std::array<std::deque<bool>, MouseState::kButtons> waiting_;
    Buttons shown_{};
};

} // namespace shell
