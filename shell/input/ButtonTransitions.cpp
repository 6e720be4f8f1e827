/*
 * Spreads buffered mouse button changes over steps, so a click shorter than one step still shows
 * as down and then up. Step first queues the read's changes, then shows at most one per button.
 */
#include "shell/input/ButtonTransitions.h"

namespace shell {

namespace dinput = platform::dinput;

ButtonTransitions::Buttons ButtonTransitions::Step(std::span<const dinput::DeviceObjectData> events,
                                                   const Buttons& immediate) {
    for (const dinput::DeviceObjectData& event : events) {
        // An offset below the first button wraps this unsigned subtraction to a huge number; the
        // range test drops it.
        const std::uint32_t button = event.offset - dinput::MouseOffsetButton0;
        if (event.offset < dinput::MouseOffsetButton0 || button >= waiting_.size()) {
            continue;
        }
        std::deque<bool>& queue = waiting_[button];
        const bool down = (event.data & dinput::kDownBit) != 0;
        // Comparing with the last queued state, or the shown one, drops repeats.
        const bool before = queue.empty() ? (shown_[button] & MouseState::kDownBit) != 0 : queue.back();
        if (down != before && queue.size() < kMostWaiting) {
            queue.push_back(down);
        }
    }
    for (std::size_t button = 0; button < waiting_.size(); ++button) {
        std::deque<bool>& queue = waiting_[button];
        if (queue.empty()) {
            shown_[button] = immediate[button];
            continue;
        }
        shown_[button] = queue.front() ? MouseState::kDownBit : 0;
        queue.pop_front();
    }
    return shown_;
}

} // namespace shell
