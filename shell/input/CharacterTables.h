#pragma once

#include <array>
#include <cstdint>

namespace shell {

// The character each key types for the developer console, without and with Shift; 0 where a key types none.
struct CharacterTables {
    static constexpr char kLineFeed = 10;
    static constexpr char kBackspace = 8;
    // F2's character, which toggles the console rather than typing.
    static constexpr char kConsoleToggle = 7;

    CharacterTables();

    std::array<char, 256> plain{};
    std::array<char, 256> shifted{};
};

} // namespace shell
