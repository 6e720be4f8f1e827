#pragma once

#include "shell/input/KeyRecord.h"

#include <array>
#include <cstdint>

namespace shell {

// The mouse buttons 0-3 (only 0 and 1 get events) within one step.
class ButtonState {
public:
    static constexpr std::int32_t kButtonCount = 4;

    // Indices outside the table are ignored.
    void Press(std::int32_t index, std::int32_t x, std::int32_t y);
    void Release(std::int32_t index);
    bool IsDown(std::int32_t index) const;
    bool WasPressed(std::int32_t index) const;
    void ResetStep();

    std::array<KeyRecord, kButtonCount> buttons{};

private:
    KeyRecord* Button(std::int32_t index);
    const KeyRecord* Button(std::int32_t index) const;
};

} // namespace shell
