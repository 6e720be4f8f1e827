#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The character sets' built-in 8 x 14 font: codes 32 (space) to 122 ("z").
constexpr std::int32_t kCharsetFirstCode = 32;
constexpr std::int32_t kCharsetLastCode = 122;
constexpr std::int32_t kCharsetGlyphCount = kCharsetLastCode - kCharsetFirstCode + 1;
constexpr std::int32_t kCharsetGlyphWidth = 8;
constexpr std::int32_t kCharsetGlyphHeight = 14;
// Each glyph's rows, the last of them always empty.
constexpr std::int32_t kCharsetGlyphRows = kCharsetGlyphHeight + 1;

using CharsetFontTable = std::array<std::uint8_t, kCharsetGlyphCount * kCharsetGlyphRows>;

// Glyph g (code 32 + g) takes bytes 15 g to 15 g + 14; byte r is pixel row r from the top, bit b is column b from the
// left.
const CharsetFontTable& CharsetFont();

} // namespace engine
