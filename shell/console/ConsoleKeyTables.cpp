/*
 * Builds two 256-entry lookup tables that turn an engine key code into a character, one without
 * and one with Shift. Both start from the same common mapping, and the shifted table then has its
 * letters, digits and punctuation replaced. They are built once, on first use, and shared
 * read-only from then on.
 */
#include "shell/console/ConsoleKeyTables.h"

#include <string_view>

namespace shell {
namespace {

constexpr std::uint8_t kFirstPrintable = 32;
constexpr std::uint8_t kLastPlain = 127;
constexpr std::uint8_t kFirstEngineKey = 129;
constexpr std::uint8_t kLastEngineKey = 170;
constexpr std::uint8_t kCaseOffset = 'a' - 'A';

// The engine's codes of keys beyond the printable ones that type a character.
constexpr std::uint8_t kEscapeKey = 128;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kPadDivide = 162;
constexpr std::string_view kPadOperators = "/*-+"; // codes 162 to 165
constexpr std::uint8_t kPadEnter = 166;
constexpr std::uint8_t kEnter = 171;
constexpr std::uint8_t kReturn = 13;
constexpr std::uint8_t kSpaceKey = 167;
constexpr std::uint8_t kBackspaceKey = 168;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTabKey = 169;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kDeleteKeys[] = {142, 152};
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kRemappedKey = 151;
constexpr std::uint8_t kRemappedCharacter = 141;
constexpr std::uint8_t kFirstShiftedRun = 153; // codes 153 to 160 give 143 to 150
constexpr std::uint8_t kLastShiftedRun = 160;
constexpr std::uint8_t kShiftedRunStart = 143;

// What Shift makes of the digits and of the punctuation keys.
constexpr std::string_view kDigitsShifted = ")!@#$%^&*(";
// These two strings run in parallel: the character at an index of the first becomes the one at the
// same index of the second, so ';' gives ':'. They must keep equal lengths.
constexpr std::string_view kPunctuation = "',-./;=[\\]`";
constexpr std::string_view kPunctuationShifted = "\"<_>?:+{|}~";

// The order matters: everything starts as kNoCharacter, two ranges then map to themselves, and the
// special keys overwrite single entries of them. Run earlier, the special mappings would be lost
// to the ranges. Codes 0 to 31 and 172 to 255 keep 255.
void FillCommon(std::array<std::uint8_t, 256>& table) {
    table.fill(ConsoleKeyTables::kNoCharacter);
    for (std::uint32_t code = kFirstPrintable; code <= kLastPlain; ++code) {
        table[code] = static_cast<std::uint8_t>(code);
    }
    for (std::uint32_t code = kFirstEngineKey; code <= kLastEngineKey; ++code) {
        table[code] = static_cast<std::uint8_t>(code);
    }
    table[kEscapeKey] = kEscape;
    for (std::size_t i = 0; i < kPadOperators.size(); ++i) {
        table[kPadDivide + i] = static_cast<std::uint8_t>(kPadOperators[i]);
    }
    table[kPadEnter] = kReturn;
    table[kEnter] = kReturn;
    table[kSpaceKey] = ' ';
    table[kBackspaceKey] = kBackspace;
    table[kTabKey] = kTab;
    for (const std::uint8_t key : kDeleteKeys) {
        table[key] = kDelete;
    }
    table[kRemappedKey] = kRemappedCharacter;
    for (std::uint32_t code = kFirstShiftedRun; code <= kLastShiftedRun; ++code) {
        // Code 155, for example, becomes 143 + (155 - 153) = 145.
        table[code] = static_cast<std::uint8_t>(kShiftedRunStart + (code - kFirstShiftedRun));
    }
}

ConsoleKeyTables Build() {
    ConsoleKeyTables tables{};
    FillCommon(tables.plain);
    FillCommon(tables.shifted);
    for (std::uint32_t code = 'a'; code <= 'z'; ++code) {
        // Lower-case letters lie 32 above their capitals, so 'a' (97) gives 'A' (65).
        tables.shifted[code] = static_cast<std::uint8_t>(code - kCaseOffset);
    }
    for (std::size_t digit = 0; digit < kDigitsShifted.size(); ++digit) {
        // The string is indexed by the digit's value, so it starts with what '0' gives: ')' for
        // '0', '!' for '1'.
        tables.shifted['0' + digit] = static_cast<std::uint8_t>(kDigitsShifted[digit]);
    }
    for (std::size_t i = 0; i < kPunctuation.size(); ++i) {
        tables.shifted[static_cast<std::uint8_t>(kPunctuation[i])] = static_cast<std::uint8_t>(kPunctuationShifted[i]);
    }
    return tables;
}

} // namespace

const ConsoleKeyTables& TheConsoleKeyTables() {
    // The local static is initialised by the first call, and the returned reference stays valid
    // for later ones.
    static const ConsoleKeyTables tables = Build();
    return tables;
}

} // namespace shell
