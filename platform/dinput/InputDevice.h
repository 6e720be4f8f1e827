#pragma once

#include "platform/dinput/DeviceTypes.h"
#include "platform/dinput/Result.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>

union SDL_Event;

namespace platform::window {
class GlWindow;
}

namespace platform::dinput {

// A keyboard, mouse or joystick made from an enumerated instance. Set its cooperative level and data format, then
// acquire it: while acquired it keeps its immediate state and, with a buffer size set, up to that many events, from
// the window system's events as they are pumped. A foreground device can be acquired only while the window has the
// keyboard focus, and loses the acquisition (and its state) when the window loses it; the program acquires again.
class InputDevice {
public:
    ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // Exactly one of exclusive and non-exclusive, and one of foreground and background; exclusive background is
    // refused as the platform does. Refused while acquired.
    Result SetCooperativeLevel(const window::GlWindow* window, std::uint32_t flags);
    // The format must fit the kind of device.
    Result SetDataFormat(DataFormat format);
    // 0 keeps no events.
    Result SetBufferSize(std::uint32_t events);
    // Mouse and joystick only: absolute axes report positions, relative ones movements.
    Result SetAxisMode(AxisMode mode);
    // NoEffect when already acquired.
    Result Acquire();
    Result Unacquire();
    bool IsAcquired() const { return acquired_; }

    // The immediate state in the data format: `data` must be exactly its size.
    Result GetDeviceState(std::span<std::uint8_t> data) const;
    // Takes up to `out.size()` buffered events, oldest first, into `count`; BufferOverflow when events were lost
    // since the last read because the buffer was full.
    Result GetDeviceData(std::span<DeviceObjectData> out, std::uint32_t& count);

    std::uint32_t Kind() const { return kind_; }

private:
    friend class DirectInput;
    friend int WatchDeviceEvents(void* device, SDL_Event* event);
    explicit InputDevice(std::uint32_t kind);

    // The window system's events, as they are pumped.
    void Take(const SDL_Event& event);
    void Record(std::uint32_t offset, std::uint32_t data, std::uint32_t timeStamp);
    void ClearState();
    bool InForeground() const;
    std::size_t StateSize() const;

    std::uint32_t kind_;
    const window::GlWindow* window_ = nullptr;
    std::uint32_t cooperation_ = 0;
    DataFormat format_ = DataFormat::None;
    AxisMode axisMode_ = AxisMode::Relative;
    std::uint32_t bufferSize_ = 0;
    bool acquired_ = false;
    bool overflowed_ = false;
    std::uint32_t sequence_ = 0;
    KeyboardData keys_{};
    MouseData mouse_{};
    JoystickData joystick_{};
    std::deque<DeviceObjectData> events_;
};

} // namespace platform::dinput
