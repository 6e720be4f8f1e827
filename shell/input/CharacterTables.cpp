/*
 * Builds the two key-to-character lookups, one for typing without Shift and one with it. The
 * constructor fills them from compact tables, and keys no table names keep the zero the arrays
 * start with.
 */
#include "shell/input/CharacterTables.h"

#include "shell/input/KeyCodes.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace shell {

namespace {
// The letter keys row by row, as the keyboard lays them out.
struct LetterRow {
    // Key code of the row's first letter; the others must follow it without gaps, since the
    // constructor adds the letter's position to it. In the top row, 'e' at position 2 goes to KeyQ
    // + 2.
    std::int32_t firstKey;
    std::string_view letters;
};
constexpr LetterRow kLetterRows[] = {{KeyQ, "qwertyuiop"}, {KeyA, "asdfghjkl"}, {KeyZ, "zxcvbnm"}};

struct Symbol {
    std::int32_t key;
    char plain;
    char shifted;
};
constexpr Symbol kSymbols[] = {
    {KeyMinus, '-', '_'},     {KeyEquals, '=', '+'},      {KeyLeftBracket, '[', '{'}, {KeyRightBracket, ']', '}'},
    {KeySemicolon, ';', ':'}, {KeyApostrophe, '\'', '"'}, {KeyGrave, '`', '~'},       {KeyBackslash, '\\', '|'},
    {KeyComma, ',', '<'},     {KeyPeriod, '.', '>'},      {KeySlash, '/', '?'},
};
// The zero comes last because the lookup starts at Key1 and its key follows the one for 9. The
// shifted string must keep the same order and length: position 1 gives '2' and '@'.
constexpr std::string_view kDigits = "1234567890";
constexpr std::string_view kShiftedDigits = "!@#$%^&*()";

// Keys that type the same character either way.
constexpr Symbol kSameEitherWay[] = {
    {KeySpace, ' ', ' '},
    {KeyEnter, CharacterTables::kLineFeed, CharacterTables::kLineFeed},
    {KeyBackspace, CharacterTables::kBackspace, CharacterTables::kBackspace},
    {KeyF2, CharacterTables::kConsoleToggle, CharacterTables::kConsoleToggle},
    {KeyPad0, '0', '0'},
    {KeyPad1, '1', '1'},
    {KeyPad2, '2', '2'},
    {KeyPad3, '3', '3'},
    {KeyPad4, '4', '4'},
    {KeyPad5, '5', '5'},
    {KeyPad6, '6', '6'},
    {KeyPad7, '7', '7'},
    {KeyPad8, '8', '8'},
    {KeyPad9, '9', '9'},
    {KeyPadPeriod, '.', '.'},
    {KeyPadPlus, '+', '+'},
    {KeyPadMinus, '-', '-'},
    {KeyPadMultiply, '*', '*'},
};
// The distance between the cases in ASCII, 32, so 'q' (113) becomes 'Q' (81).
constexpr char kUpperCaseShift = 'a' - 'A';
} // namespace

CharacterTables::CharacterTables() {
    for (const LetterRow& row : kLetterRows) {
        for (std::size_t index = 0; index < row.letters.size(); ++index) {
            const auto key = static_cast<std::size_t>(row.firstKey) + index;
            plain[key] = row.letters[index];
            shifted[key] = static_cast<char>(row.letters[index] - kUpperCaseShift);
        }
    }
    for (std::size_t index = 0; index < kDigits.size(); ++index) {
        const auto key = static_cast<std::size_t>(Key1) + index;
        plain[key] = kDigits[index];
        shifted[key] = kShiftedDigits[index];
    }
    // Both symbol tables have the same form, so one loop writes them.
    for (std::span<const Symbol> symbols :
         {std::span<const Symbol>(kSymbols), std::span<const Symbol>(kSameEitherWay)}) {
        for (const Symbol& symbol : symbols) {
            plain[static_cast<std::size_t>(symbol.key)] = symbol.plain;
            shifted[static_cast<std::size_t>(symbol.key)] = symbol.shifted;
        }
    }
}

} // namespace shell
