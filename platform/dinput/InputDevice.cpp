/*
 * Turns the SDL events that pass through the queue into a device's immediate state and its
 * buffered event list. The constructor registers an event watch, so Take sees events without the
 * program handing them over; it drops them unless the device is acquired. Settings can be changed
 * only while the device is not acquired, which keeps format, axis mode and buffer size fixed while
 * events come in. GetDeviceState copies the state out, GetDeviceData removes events from the front
 * of the list, and both fail without an acquisition.
 */
#include "platform/dinput/InputDevice.h"

#include "platform/dinput/KeyCodeMap.h"
#include "platform/window/GlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform::dinput {
namespace {

// The data-format button of each SDL mouse button: left, right, middle, then the two side buttons.
int MouseButtonIndex(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// None fits no kind of device, so a format once set can be changed but not taken away again.
bool FitsKind(DataFormat format, std::uint32_t kind) {
    switch (format) {
        case DataFormat::Keyboard:
            return kind == DeviceTypeKeyboard;
        case DataFormat::MouseExtended:
            return kind == DeviceTypeMouse;
        case DataFormat::Joystick:
            return kind == DeviceTypeJoystick;
        case DataFormat::None:
            break;
    }
    return false;
}

std::uint32_t Pressed(bool down) {
    return down ? kDownBit : 0u;
}

} // namespace

// SDL calls this with the pointer given at registration. It ignores what a watch returns, so the
// event still reaches the program's own queue.
int WatchDeviceEvents(void* device, SDL_Event* event) {
    static_cast<InputDevice*>(device)->Take(*event);
    return 1;
}

InputDevice::InputDevice(std::uint32_t kind) : kind_(kind) {
    // SDL keeps this raw address, so the object must stay where it was built; that is why it is
    // held by pointer and cannot be copied.
    SDL_AddEventWatch(WatchDeviceEvents, this);
}

InputDevice::~InputDevice() {
    // SDL finds the watch by the pair of function and pointer, so both must match the
    // registration. Left in place, the watch would call into a destroyed object.
    SDL_DelEventWatch(WatchDeviceEvents, this);
}

Result InputDevice::SetCooperativeLevel(const window::GlWindow* window, std::uint32_t flags) {
    if (acquired_) {
        return Results::Acquired;
    }
    const bool exclusive = (flags & CooperativeExclusive) != 0;
    const bool nonExclusive = (flags & CooperativeNonExclusive) != 0;
    const bool foreground = (flags & CooperativeForeground) != 0;
    const bool background = (flags & CooperativeBackground) != 0;
    // Equality of the two flags catches both faults at once: neither given, or both given. A
    // foreground device needs a window to compare the keyboard focus with; a background one may
    // pass null.
    if (exclusive == nonExclusive || foreground == background || (exclusive && background) ||
        (foreground && window == nullptr)) {
        return Results::InvalidParams;
    }
    // The window is borrowed: InForeground reads it again at each Acquire, so it must outlive the
    // foreground device.
    window_ = window;
    cooperation_ = flags;
    return Results::Ok;
}

Result InputDevice::SetDataFormat(DataFormat format) {
    if (acquired_) {
        return Results::Acquired;
    }
    if (!FitsKind(format, kind_)) {
        return Results::InvalidParams;
    }
    format_ = format;
    return Results::Ok;
}

Result InputDevice::SetBufferSize(std::uint32_t events) {
    if (acquired_) {
        return Results::Acquired;
    }
    bufferSize_ = events;
    events_.clear();
    return Results::Ok;
}

Result InputDevice::SetAxisMode(AxisMode mode) {
    if (acquired_) {
        return Results::Acquired;
    }
    if (kind_ == DeviceTypeKeyboard) {
        return Results::Unsupported;
    }
    axisMode_ = mode;
    return Results::Ok;
}

// Without the foreground flag the answer is true, which also covers a device whose cooperative
// level was not set.
bool InputDevice::InForeground() const {
    return (cooperation_ & CooperativeForeground) == 0 ||
           (window_ != nullptr && SDL_GetKeyboardFocus() == window_->Handle());
}

Result InputDevice::Acquire() {
    // Checked first, so a device without a data format fails here even when the focus is wrong
    // too.
    if (format_ == DataFormat::None) {
        return Results::InvalidParams;
    }
    if (acquired_) {
        return Results::NoEffect;
    }
    if (!InForeground()) {
        return Results::OtherApplicationHasPriority;
    }
    acquired_ = true;
    return Results::Ok;
}

Result InputDevice::Unacquire() {
    if (!acquired_) {
        return Results::NoEffect;
    }
    // Keys and buttons held at this moment would get no release event afterwards, so the state is
    // cleared along with the acquisition.
    acquired_ = false;
    ClearState();
    return Results::Ok;
}

void InputDevice::ClearState() {
    keys_ = {};
    // Just the buttons are reset: the x, y and z totals and the event sequence number carry on
    // into the next acquisition.
    mouse_.buttons = {};
    joystick_ = {};
    events_.clear();
    overflowed_ = false;
}

std::size_t InputDevice::StateSize() const {
    switch (format_) {
        case DataFormat::Keyboard:
            return sizeof(KeyboardData);
        case DataFormat::MouseExtended:
            return sizeof(MouseData);
        case DataFormat::Joystick:
            return sizeof(JoystickData);
        case DataFormat::None:
            break;
    }
    return 0;
}

Result InputDevice::GetDeviceState(std::span<std::uint8_t> data) const {
    if (!acquired_) {
        return Results::NotAcquired;
    }
    // The size test must come before the copy, which takes its length from the caller's span.
    if (data.size() != StateSize()) {
        return Results::InvalidParams;
    }
    const void* state = format_ == DataFormat::Keyboard        ? static_cast<const void*>(&keys_)
                        : format_ == DataFormat::MouseExtended ? static_cast<const void*>(&mouse_)
                                                               : static_cast<const void*>(&joystick_);
    std::memcpy(data.data(), state, data.size());
    return Results::Ok;
}

Result InputDevice::GetDeviceData(std::span<DeviceObjectData> out, std::uint32_t& count) {
    count = 0;
    if (!acquired_) {
        return Results::NotAcquired;
    }
    // With 5 events waiting and room for 3, the oldest 3 are moved out and 2 stay for the next
    // call. Empty room takes nothing but still reports and clears the overflow.
    const std::size_t taken = std::min(out.size(), events_.size());
    std::copy_n(events_.begin(), taken, out.begin());
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(taken));
    count = static_cast<std::uint32_t>(taken);
    // The flag is read and cleared together, so one loss is reported once. BufferOverflow is a
    // success code: the events counted are valid beside it.
    const bool overflowed = overflowed_;
    overflowed_ = false;
    return overflowed ? Results::BufferOverflow : Results::Ok;
}

void InputDevice::Record(std::uint32_t offset, std::uint32_t data, std::uint32_t timeStamp) {
    if (bufferSize_ == 0) {
        return;
    }
    if (events_.size() >= bufferSize_) {
        // The newest events are the ones lost, as the platform does.
        overflowed_ = true;
        return;
    }
    // The sequence number advances for stored events only, so lost ones leave no gap in it.
    events_.push_back({offset, data, timeStamp, sequence_++, 0});
}

void InputDevice::Take(const SDL_Event& event) {
    // Tested before the event kinds because it applies to keyboard, mouse and joystick alike. A
    // background device passes by and keeps its acquisition.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
        (cooperation_ & CooperativeForeground) != 0) {
        acquired_ = false;
        ClearState();
        return;
    }
    if (!acquired_) {
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::uint8_t code = KeyCodeOfScancode(event.key.keysym.scancode);
            // Code 0 means the key has no code, and using it would mark entry 0 as a key. Repeats
            // are skipped because the key is already down and they would only fill the buffer.
            if (kind_ != DeviceTypeKeyboard || code == 0 || event.key.repeat != 0) {
                return;
            }
            const bool down = event.type == SDL_KEYDOWN;
            keys_[code] = static_cast<std::uint8_t>(Pressed(down));
            Record(code, Pressed(down), event.key.timestamp);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (kind_ != DeviceTypeMouse) {
                return;
            }
            // The totals are kept in both axis modes; the mode decides just what the buffered
            // event carries.
            mouse_.x += event.motion.xrel;
            mouse_.y += event.motion.yrel;
            const bool absolute = axisMode_ == AxisMode::Absolute;
            // Each axis that moved gets its own event, with the same time stamp. From x = 10 a
            // movement of -3 records 7 in absolute mode and 0xFFFFFFFD, which is -3 as a signed
            // value, in relative mode.
            if (event.motion.xrel != 0) {
                Record(MouseOffsetX, static_cast<std::uint32_t>(absolute ? mouse_.x : event.motion.xrel),
                       event.motion.timestamp);
            }
            if (event.motion.yrel != 0) {
                Record(MouseOffsetY, static_cast<std::uint32_t>(absolute ? mouse_.y : event.motion.yrel),
                       event.motion.timestamp);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (kind_ != DeviceTypeMouse || event.wheel.y == 0) {
                return;
            }
            // SDL counts whole notches, positive away from the user, so two notches forward give 2
            // * kWheelNotch.
            const std::int32_t delta = event.wheel.y * kWheelNotch;
            mouse_.z += delta;
            Record(MouseOffsetZ, static_cast<std::uint32_t>(axisMode_ == AxisMode::Absolute ? mouse_.z : delta),
                   event.wheel.timestamp);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Buttons past the five known ones come back as -1 and must be dropped before the
            // index is cast to an unsigned type.
            const int index = MouseButtonIndex(event.button.button);
            if (kind_ != DeviceTypeMouse || index < 0) {
                return;
            }
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            mouse_.buttons[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(Pressed(down));
            Record(MouseOffsetButton0 + static_cast<std::uint32_t>(index), Pressed(down), event.button.timestamp);
            return;
        }
        default:
            return;
    }
}

} // namespace platform::dinput
