#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace datakit {

constexpr std::int32_t kLabelGlyphWidth = 5;
constexpr std::int32_t kLabelGlyphHeight = 7;
// Glyphs are set this far apart.
constexpr std::int32_t kLabelAdvance = kLabelGlyphWidth + 1;

// One row per entry, the leftmost pixel in bit 4.
using LabelGlyph = std::array<std::uint8_t, kLabelGlyphHeight>;

// The glyph of a character of the kit's label font; none for characters it does not draw.
std::optional<LabelGlyph> FindLabelGlyph(char c);

} // namespace datakit
