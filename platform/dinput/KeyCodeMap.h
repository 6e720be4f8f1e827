#pragma once

#include <cstdint>

namespace platform::dinput {

// The program's key code (the PC's set-1 scan code, 0x80 added for the extended keys) of the window system's key
// (an SDL scancode); 0 for a key that has none.
std::uint8_t KeyCodeOfScancode(int scancode);

} // namespace platform::dinput
