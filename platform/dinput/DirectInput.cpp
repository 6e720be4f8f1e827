/*
 * Offers the attached input devices as numbered instances and turns such a number back into a
 * device. Create checks the version and SDL's video, then starts SDL's joystick subsystem; whether
 * that worked is kept and decides if the later calls count joysticks at all. EnumDevices builds a
 * fresh list for each call, and CreateDevice goes by the instance id alone, recounting the
 * joysticks itself.
 */
#include "platform/dinput/DirectInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform::dinput {
namespace {

constexpr std::uint32_t kKeyboardId = 1;
constexpr std::uint32_t kMouseId = 2;
// A joystick's id is this plus its SDL index, so index 2 becomes 102; the ids below it are left to
// the system devices.
constexpr std::uint32_t kFirstJoystickId = 100;

void CopyName(std::string_view name, std::array<char, DeviceInstance::kNameSize>& to) {
    // One byte is held back for the terminator, so a longer name is cut to kNameSize - 1
    // characters.
    const std::size_t length = std::min(name.size(), to.size() - 1);
    std::memcpy(to.data(), name.data(), length);
    to[length] = 0;
}

DeviceInstance Instance(std::uint32_t id, std::uint32_t type, std::string_view name) {
    DeviceInstance instance;
    instance.size = DeviceInstance::kSize;
    instance.instanceId = id;
    instance.productId = id;
    instance.deviceType = type;
    CopyName(name, instance.instanceName);
    CopyName(name, instance.productName);
    return instance;
}

} // namespace

Result DirectInput::Create(std::uint32_t version, std::unique_ptr<DirectInput>& made) {
    made.reset();
    if (version != kVersion) {
        return Results::OldVersion;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return Results::NotInitialized;
    }
    // Without joysticks the keyboard and mouse still serve.
    const bool joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // The constructor is private, so std::make_unique could not reach it.
    made.reset(new DirectInput(joysticks));
    return Results::Ok;
}

DirectInput::~DirectInput() {
    // SDL counts the starts of a subsystem, so the quit must pair with a start that succeeded.
    if (joysticksStarted_) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

Result DirectInput::EnumDevices(std::uint32_t type, const EnumCallback& callback, std::uint32_t /*flags*/) const {
    // Every device listed is attached, so the attached-only flag changes nothing.
    std::vector<DeviceInstance> devices{Instance(kKeyboardId, DeviceTypeKeyboard, "Keyboard"),
                                        Instance(kMouseId, DeviceTypeMouse, "Mouse")};
    // SDL gives a negative count on failure, which the loop below treats as no joysticks.
    const int joysticks = joysticksStarted_ ? SDL_NumJoysticks() : 0;
    for (int index = 0; index < joysticks; ++index) {
        const char* name = SDL_JoystickNameForIndex(index);
        devices.push_back(Instance(kFirstJoystickId + static_cast<std::uint32_t>(index), DeviceTypeJoystick,
                                   name != nullptr ? name : "Joystick"));
    }
    for (const DeviceInstance& device : devices) {
        if (type != DeviceTypeAll && (device.deviceType & kDeviceTypeMask) != type) {
            continue;
        }
        if (!callback(device)) {
            break;
        }
    }
    return Results::Ok;
}

Result DirectInput::CreateDevice(const DeviceInstance& instance, std::unique_ptr<InputDevice>& made) const {
    made.reset();
    const std::uint32_t id = instance.instanceId;
    // The negative count of a failure is raised to 0 before the cast, or it would wrap to a huge
    // upper bound. With two joysticks the ids 100 and 101 pass and 102 is NotFound.
    const bool known = id == kKeyboardId || id == kMouseId ||
                       (joysticksStarted_ && id >= kFirstJoystickId &&
                        id < kFirstJoystickId + static_cast<std::uint32_t>(std::max(SDL_NumJoysticks(), 0)));
    if (!known) {
        return Results::NotFound;
    }
    const std::uint32_t kind = id == kKeyboardId ? DeviceTypeKeyboard
                               : id == kMouseId  ? DeviceTypeMouse
                                                 : DeviceTypeJoystick;
    made.reset(new InputDevice(kind));
    return Results::Ok;
}

} // namespace platform::dinput
