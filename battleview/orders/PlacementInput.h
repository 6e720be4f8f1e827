#pragma once

#include <cstdint>

// What the order placement reads of this machine at each step: the mouse buttons that went down, the Shift keys, and
// the battle's selection mode, with which orders go to groups; the selection reads the Control keys.
inline constexpr std::int32_t kLeftButton = 0;
inline constexpr std::int32_t kRightButton = 1;

// The button went down this step; false without the input tables.
bool ButtonPressed(std::int32_t button);
// Either Shift key is held; false without the input devices.
bool ShiftHeld();
// Either Control key is held; false without the input devices.
bool ControlHeld();
// A battle is loaded and selects whole groups.
bool GroupSelectionMode();
