#pragma once

#include "platform/dinput/DirectInput.h"
#include "shell/base/Updateable.h"
#include "shell/input/ButtonTransitions.h"
#include "shell/input/CharacterTables.h"
#include "shell/input/MouseState.h"
#include "shell/input/TypedTextBuffer.h"
#include "util/Installed.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace shell {

// One buffered device event: which key, axis or button (offset), and its data (bit 7 set: pressed).
using DeviceEvent = platform::dinput::DeviceObjectData;

struct WindowArea {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// The keyboard and mouse as read once per step, before anything else updates: the immediate states, the buffered
// events fed into the key tables of InputClass, the characters typed for the developer console, and the smoothed
// cursor movement while the second button drags the camera; and the hot keys.
class DirectInputClass : public Updateable {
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
    // Non-exclusive, foreground.
    static constexpr std::uint32_t kCooperativeLevel =
        platform::dinput::CooperativeNonExclusive | platform::dinput::CooperativeForeground;
    // The hot keys' rates and values.
    static constexpr float kGammaRate = 0.13f;
    static constexpr std::int32_t kCycleGuardMs = 500;

    // Zeroed, with the character tables filled; the devices come with Initialize.
    DirectInputClass();
    // Releases the keyboard, the mouse, the joystick and the input object, in that order.
    ~DirectInputClass() override;
    DirectInputClass(const DirectInputClass&) = delete;
    DirectInputClass& operator=(const DirectInputClass&) = delete;

    // The input object, the device list and each device in turn; false at the first that failed (every device is
    // still tried, so that one that cannot be acquired yet leaves the others working).
    bool Initialize();
    bool InitKeyboard();
    bool InitMouse();
    bool InitJoystick();
    // True when acquired now or before; acquisition is tried again at every step.
    static bool Acquire(platform::dinput::InputDevice* device);
    // The step's read of every device, then the hot keys.
    void Poll(float step);
    void Update(float stepSeconds) override { Poll(stepSeconds); }
    bool ReadMouse();
    bool ReadKeyboard();
    // The joystick is made but never read.
    bool ReadJoystick() { return false; }
    void HandleHotKeys(float step);

    // Buffered events of the last read, applied in order: key presses and releases into the key tables, Shift
    // followed, the other pressed keys' characters into the typed text (8 backspaces).
    void ApplyKeyEvents(std::span<const DeviceEvent> events);
    // Button events into the button table at the cursor; the second button's press restarts the drag smoothing.
    void ApplyMouseEvents(std::span<const DeviceEvent> events);
    // One read of the mouse's buttons: the state the step shows (a press and release within one read shown down for
    // this step, up for the next), then the events into the button table.
    void ApplyMouseRead(std::span<const DeviceEvent> events, const ButtonTransitions::Buttons& immediate);
    // While the second button drags on the battle or map screen: the smoothed movement, and the cursor kept inside
    // the window (screen pixels).
    void SmoothDrag(const WindowArea& window);

    bool IsMouseButtonDown(std::int32_t index) const { return mouse.IsMouseButtonDown(index); }
    // Presses of the button among the last read's events.
    std::int32_t CountButtonPresses(std::int32_t index) const;

    std::array<std::uint8_t, 256> keyState{};
    std::unique_ptr<platform::dinput::DirectInput> directInput;
    platform::dinput::DeviceInstance keyboardInstance;
    platform::dinput::DeviceInstance mouseInstance;
    platform::dinput::DeviceInstance joystickInstance;
    std::unique_ptr<platform::dinput::InputDevice> keyboardDevice;
    std::unique_ptr<platform::dinput::InputDevice> mouseDevice;
    std::unique_ptr<platform::dinput::InputDevice> joystickDevice;
    bool hasKeyboard = false;
    bool hasMouse = false;
    bool hasJoystick = false;
    MouseState mouse;
    ButtonTransitions buttonTransitions;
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
    // Enumeration's report of one device: the last of each kind wins.
    bool OnDeviceFound(const platform::dinput::DeviceInstance& instance);
    bool IsHeld(std::int32_t key) const { return (keyState[static_cast<std::size_t>(key) & 0xFF] & kPressedBit) != 0; }
    // The key went down since the last call that saw it up: a press acts once until the key is released.
    bool TakePress(std::int32_t key);
    void HandleDeveloperHotKeys(bool chatTyping);
    void HandleCycling();
    // The window's character messages since the last step join the key table.
    static void TakeCharacterMessages();

    std::array<bool, 256> latches_{};
};

// The game clock of the last completed developer cycling step.
inline std::int32_t LastCycleTime = 0;

// The one made at start-up.
inline QN_Util::Installed<DirectInputClass> directInputClass;

} // namespace shell
