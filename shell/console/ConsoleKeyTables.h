#pragma once

#include <array>
#include <cstdint>

namespace shell {

// The character of each of the engine's key codes, without and with Shift; 255 for keys that type nothing.
struct ConsoleKeyTables {
    static constexpr std::uint8_t kNoCharacter = 255;
    std::array<std::uint8_t, 256> plain;
    std::array<std::uint8_t, 256> shifted;
};

const ConsoleKeyTables& TheConsoleKeyTables();

} // namespace shell
