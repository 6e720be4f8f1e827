#include "shell/input/DirectInputClass.h"

#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"

#include <algorithm>
#include <cstdlib>

namespace shell {

namespace {
constexpr std::int32_t kFirstButton = 0;
constexpr std::int32_t kSecondButton = 1;
// The clamp keeps the cursor a few pixels inside the window's edges.
constexpr std::int32_t kClampRight = 4;
constexpr std::int32_t kClampTop = 2;
constexpr std::int32_t kClampBottom = 4;

bool IsPressed(const DeviceEvent& event) {
    return (event.data & DirectInputClass::kPressedBit) != 0;
}

// Copies the events into a device buffer, at most its size; answers the count kept.
std::int32_t Keep(std::span<const DeviceEvent> events,
                  std::array<DeviceEvent, DirectInputClass::kEventBufferSize>& to) {
    const std::size_t count = std::min(events.size(), to.size());
    std::copy_n(events.begin(), count, to.begin());
    return static_cast<std::int32_t>(count);
}
} // namespace

void DirectInputClass::ApplyKeyEvents(std::span<const DeviceEvent> events) {
    keyEventCount = Keep(events, keyEvents);
    KeyboardState* keyboard = CurrentKeyboard();
    for (std::int32_t index = 0; index < keyEventCount; ++index) {
        const DeviceEvent& event = keyEvents[static_cast<std::size_t>(index)];
        const auto key = static_cast<std::int32_t>(event.offset);
        if (keyboard != nullptr) {
            if (IsPressed(event)) {
                keyboard->Press(key);
            } else {
                keyboard->Release(key);
            }
        }
        if (key == KeyLeftShift || key == KeyRightShift) {
            shiftDown = IsPressed(event);
            continue;
        }
        if (!IsPressed(event) || event.offset >= characters.plain.size()) {
            continue;
        }
        const char character = shiftDown ? characters.shifted[event.offset] : characters.plain[event.offset];
        if (character == CharacterTables::kBackspace) {
            typedText.Backspace();
        } else {
            typedText.AddChar(character);
        }
    }
}

void DirectInputClass::ResetHistory() {
    for (auto& entry : mouseHistory) {
        entry = {mouse.mouseX, mouse.mouseY};
    }
}

void DirectInputClass::ApplyMouseEvents(std::span<const DeviceEvent> events) {
    mouseEventCount = Keep(events, mouseEvents);
    InputClass* input = inputClass.Get();
    ButtonState* buttons = input != nullptr ? input->Buttons() : nullptr;
    for (std::int32_t index = 0; index < mouseEventCount; ++index) {
        const DeviceEvent& event = mouseEvents[static_cast<std::size_t>(index)];
        const bool pressed = IsPressed(event);
        for (std::int32_t button : {kFirstButton, kSecondButton}) {
            if (event.offset != kFirstButtonOffset + static_cast<std::uint32_t>(button)) {
                continue;
            }
            if (pressed && button == kSecondButton) {
                ResetHistory();
            }
            if (buttons != nullptr) {
                if (pressed) {
                    buttons->Press(button, mouse.mouseX, mouse.mouseY);
                } else {
                    buttons->Release(button);
                }
            }
        }
    }
}

void DirectInputClass::SmoothDrag(const WindowArea& window) {
    for (std::size_t index = mouseHistory.size() - 1; index > 0; --index) {
        mouseHistory[index] = mouseHistory[0];
    }
    mouseHistory[0] = {mouse.mouseX, mouse.mouseY};
    std::array<std::int32_t, 2> sums{};
    for (std::size_t index = 0; index + 1 < mouseHistory.size(); ++index) {
        for (std::size_t axis = 0; axis < sums.size(); ++axis) {
            const std::int32_t difference = mouseHistory[index + 1][axis] - mouseHistory[index][axis];
            sums[axis] += std::abs(difference) >= kSmoothingJump ? 0 : difference;
        }
    }
    smoothedDX = static_cast<float>(sums[0]) * kSmoothingShare;
    smoothedDY = static_cast<float>(sums[1]) * kSmoothingShare;
    ResetHistory();
    mouse.mouseX = std::clamp(mouse.mouseX, window.left, window.right - kClampRight);
    mouse.mouseY = std::clamp(mouse.mouseY, window.top + kClampTop, window.bottom - kClampBottom);
}

std::int32_t DirectInputClass::CountButtonPresses(std::int32_t index) const {
    std::int32_t presses = 0;
    for (std::int32_t event = 0; event < mouseEventCount; ++event) {
        const DeviceEvent& record = mouseEvents[static_cast<std::size_t>(event)];
        if (record.offset == kFirstButtonOffset + static_cast<std::uint32_t>(index) && IsPressed(record)) {
            ++presses;
        }
    }
    return presses;
}

} // namespace shell
