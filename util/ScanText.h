#pragma once

// Text scanning by the rules of the C library's scanf in the C locale, whatever the process locale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QN_Util {

// Reads a decimal integer as C's "%d" (or "%<width>d") scans it: white space skipped, then an optional sign
// and digits, together at most `width` characters. Locale-free; a value beyond 32 bits is clamped to the
// nearest 32-bit value. Advances `position` past what was read; nothing when no digit is there.
std::optional<std::int32_t> ScanDecimal(std::string_view text, std::size_t& position,
                                        std::size_t width = std::string_view::npos);
// Whether the decimal integer ScanDecimal reads from the start of the text lies beyond 32 bits (and was clamped).
bool IsDecimalBeyond32Bits(std::string_view text);

// Reads a number as C's "%f" scans it from the start of the text into a float; 0 when there is none.
float ScanFloat(const std::string& text);
// The same, or nothing when the text holds no number to read.
std::optional<float> ScanFloatIfAny(const std::string& text);

// The white space of the C locale: blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsCSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The position of the first character at or after `at` that is not white space.
constexpr std::size_t SkipCSpace(std::u16string_view text, std::size_t at) {
    while (at < text.size() && IsCSpace(text[at])) {
        ++at;
    }
    return at;
}

} // namespace QN_Util
