#pragma once

#include "platform/dinput/DeviceTypes.h"
#include "platform/dinput/InputDevice.h"
#include "platform/dinput/Result.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::dinput {

// The input object: lists the attached keyboard, mouse and joysticks and makes devices of them. It needs the
// window system's input running (the program's window made first).
class DirectInput {
public:
    // True asks for the next device, false ends the listing.
    using EnumCallback = std::function<bool(const DeviceInstance&)>;

    // Fails (and makes nothing) for any version but kVersion or without the window system's input.
    static Result Create(std::uint32_t version, std::unique_ptr<DirectInput>& made);
    ~DirectInput();
    DirectInput(const DirectInput&) = delete;
    DirectInput& operator=(const DirectInput&) = delete;

    // The devices of a type (DeviceTypeAll for every one): the system keyboard, the system mouse, then each joystick.
    Result EnumDevices(std::uint32_t type, const EnumCallback& callback, std::uint32_t flags) const;
    // NotFound for an instance that no attached device has.
    Result CreateDevice(const DeviceInstance& instance, std::unique_ptr<InputDevice>& made) const;

private:
    explicit DirectInput(bool joysticksStarted) : joysticksStarted_(joysticksStarted) {}

    bool joysticksStarted_;
};

} // namespace platform::dinput
