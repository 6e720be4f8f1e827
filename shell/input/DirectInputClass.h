#pragma once

#include "shell/input/CharacterTables.h"
#include "shell/input/MouseState.h"
#include "shell/input/TypedTextBuffer.h"

#include <array>
#include <cstdint>
#include <span>

namespace shell {

// One buffered device event: which key, axis or button (offset), and its data (bit 7 set: pressed).
struct DeviceEvent {
    std::uint32_t offset = 0;
    std::uint32_t data = 0;
    std::uint32_t timeStamp = 0;
    std::uint32_t sequence = 0;
    std::uint32_t appData = 0;
};

struct WindowArea {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// The keyboard and mouse as read once per step, before anything else updates: the immediate states, the buffered
// events fed into the key tables of InputClass, the characters typed for the developer console, and the smoothed
// cursor movement while the second button drags the camera.
class DirectInputClass {
public:
    static constexpr std::int32_t kPriority = -6000;
    static constexpr const char* kName = "DirectInput interface";
    static constexpr std::int32_t kEventBufferSize = 32;
    static constexpr std::int32_t kHistoryLength = 8;
    static constexpr std::uint32_t kPressedBit = 0x80;
    static constexpr std::uint32_t kFirstButtonOffset = 12;
    // Jumps this large between two steps are not movement (the cursor was warped).
    static constexpr std::int32_t kSmoothingJump = 300;
    static constexpr float kSmoothingShare = 1.0f / 7.0f;

    // Buffered events of the last read, applied in order: key presses and releases into the key tables, Shift
    // followed, the other pressed keys' characters into the typed text (8 backspaces).
    void ApplyKeyEvents(std::span<const DeviceEvent> events);
    // Button events into the button table at the cursor; the second button's press restarts the drag smoothing.
    void ApplyMouseEvents(std::span<const DeviceEvent> events);
    // While the second button drags on the battle or map screen: the smoothed movement, and the cursor kept inside
    // the window (screen pixels).
    void SmoothDrag(const WindowArea& window);

    bool IsMouseButtonDown(std::int32_t index) const { return mouse.IsMouseButtonDown(index); }
    // Presses of the button among the last read's events.
    std::int32_t CountButtonPresses(std::int32_t index) const;

    std::array<std::uint8_t, 256> keyState{};
    MouseState mouse;
    std::array<std::array<std::int32_t, 2>, kHistoryLength> mouseHistory{};
    float smoothedDX = 0.0f;
    float smoothedDY = 0.0f;
    std::array<DeviceEvent, kEventBufferSize> mouseEvents{};
    std::int32_t mouseEventCount = 0;
    std::array<DeviceEvent, kEventBufferSize> keyEvents{};
    std::int32_t keyEventCount = 0;
    bool shiftDown = false;
    CharacterTables characters;
    TypedTextBuffer typedText;

private:
    void ResetHistory();
};

} // namespace shell
