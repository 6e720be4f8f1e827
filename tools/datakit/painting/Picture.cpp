/*
 * Keeps the pixels in one array, row after row, and changes them only through Set, which drops
 * points outside. Fill and Label end in Set, so they accept shapes that overhang the picture.
 */
#include "tools/datakit/painting/Picture.h"

#include "tools/datakit/painting/LabelFont.h"

#include <algorithm>

namespace datakit {

// A negative size becomes 0. The pixel count uses the clamped members, so width_ and height_ must
// stay declared before pixels_.
Picture::Picture(std::int32_t width, std::int32_t height, std::uint32_t background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

// Unlike Set this checks nothing: the point must lie inside the picture.
std::uint32_t Picture::At(std::int32_t x, std::int32_t y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Picture::Set(std::int32_t x, std::int32_t y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
    }
}

void Picture::Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::uint32_t colour) {
    for (std::int32_t y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
        for (std::int32_t x = std::max(left, 0); x < std::min(right, width_); ++x) {
            Set(x, y, colour);
        }
    }
}

void Picture::Label(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t colour, std::int32_t scale) {
    for (const char c : text) {
        if (const std::optional<LabelGlyph> glyph = FindLabelGlyph(c)) {
            for (std::int32_t row = 0; row < kLabelGlyphHeight; ++row) {
                for (std::int32_t column = 0; column < kLabelGlyphWidth; ++column) {
                    // Column 0 tests bit 4 and column 4 tests bit 0.
                    if (((*glyph)[static_cast<std::size_t>(row)] >> (kLabelGlyphWidth - 1 - column) & 1) != 0) {
                        Fill(x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale,
                             colour);
                    }
                }
            }
        }
        // Also runs for a character without a glyph, which makes its gap.
        x += kLabelAdvance * scale;
    }
}

std::int32_t LabelWidth(std::string_view text, std::int32_t scale) {
    if (text.empty()) {
        return 0;
    }
    // Leaves off the blank column after the last glyph: two characters at scale 2 take (12 - 1) *
    // 2 = 22 pixels.
    return (static_cast<std::int32_t>(text.size()) * kLabelAdvance - 1) * scale;
}

} // namespace datakit
