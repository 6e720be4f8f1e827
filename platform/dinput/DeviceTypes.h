#pragma once

#include <array>
#include <cstdint>

namespace platform::dinput {

// The interface version the program asks for.
inline constexpr std::uint32_t kVersion = 0x0800;

// Device types: the low byte of a device instance's type.
inline constexpr std::uint32_t DeviceTypeAll = 0x00;
inline constexpr std::uint32_t DeviceTypeMouse = 0x12;
inline constexpr std::uint32_t DeviceTypeKeyboard = 0x13;
inline constexpr std::uint32_t DeviceTypeJoystick = 0x14;
inline constexpr std::uint32_t kDeviceTypeMask = 0xFF;

// Enumeration flags.
inline constexpr std::uint32_t EnumAllDevices = 0x0;
inline constexpr std::uint32_t EnumAttachedOnly = 0x1;

// Cooperative-level flags.
inline constexpr std::uint32_t CooperativeExclusive = 0x1;
inline constexpr std::uint32_t CooperativeNonExclusive = 0x2;
inline constexpr std::uint32_t CooperativeForeground = 0x4;
inline constexpr std::uint32_t CooperativeBackground = 0x8;

enum class DataFormat { None, Keyboard, MouseExtended, Joystick };
enum class AxisMode { Absolute, Relative };

// One attached device as enumeration reports it. `size` is the record's declared size, which the program sets before
// the record is filled.
struct DeviceInstance {
    static constexpr std::uint32_t kSize = 580;
    static constexpr std::size_t kNameSize = 260;

    std::uint32_t size = 0;
    std::uint32_t instanceId = 0;
    std::uint32_t productId = 0;
    std::uint32_t deviceType = 0;
    std::array<char, kNameSize> instanceName{};
    std::array<char, kNameSize> productName{};
};

// One buffered event: which key, axis or button (offset), its data (bit 7 set: pressed, or the axis value), the time
// stamp in ms, the sequence number and the caller's value.
struct DeviceObjectData {
    std::uint32_t offset = 0;
    std::uint32_t data = 0;
    std::uint32_t timeStamp = 0;
    std::uint32_t sequence = 0;
    std::uint32_t appData = 0;
};

// Bit 7 of a key's or button's byte and of a key or button event's data: down.
inline constexpr std::uint8_t kDownBit = 0x80;

// The immediate states of the three data formats.
using KeyboardData = std::array<std::uint8_t, 256>;

struct MouseData {
    static constexpr std::size_t kButtons = 8;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::array<std::uint8_t, kButtons> buttons{};
};

struct JoystickData {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t rx = 0;
    std::int32_t ry = 0;
    std::int32_t rz = 0;
    std::array<std::int32_t, 2> sliders{};
    std::array<std::uint32_t, 4> pointOfView{};
    std::array<std::uint8_t, 32> buttons{};
};

// Offsets of the mouse's axes and buttons in its data format, which its events carry.
inline constexpr std::uint32_t MouseOffsetX = 0;
inline constexpr std::uint32_t MouseOffsetY = 4;
inline constexpr std::uint32_t MouseOffsetZ = 8;
inline constexpr std::uint32_t MouseOffsetButton0 = 12;

// One wheel notch.
inline constexpr std::int32_t kWheelNotch = 120;

} // namespace platform::dinput
