/*
 * Lays out glyphs on a fixed grid and writes the matching table line for each in the same pass, so
 * picture and table agree.
 */
#include "tools/datakit/formats/BitmapFontWriter.h"

#include "tools/datakit/painting/LabelFont.h"

#include <algorithm>
#include <sstream>

namespace datakit {
namespace {

constexpr std::int32_t kCellsPerRow = 16;
constexpr std::int32_t kCellGap = 2;
constexpr std::uint32_t kGlyphColour = 0xFFFFFF;
constexpr std::uint32_t kBackground = 0x000000;

} // namespace

BitmapFontFiles LabelBitmapFont(std::string_view characters, std::int32_t scale) {
    const std::int32_t glyphWidth = kLabelGlyphWidth * scale;
    const std::int32_t glyphHeight = kLabelGlyphHeight * scale;
    const std::int32_t cellWidth = glyphWidth + kCellGap;
    const std::int32_t cellHeight = glyphHeight + kCellGap;
    const auto count = static_cast<std::int32_t>(characters.size());
    // Rounds up, so 17 characters take two rows; no characters still give one, so that the picture
    // keeps a height.
    const std::int32_t rows = std::max((count + kCellsPerRow - 1) / kCellsPerRow, 1);
    BitmapFontFiles font{Picture(kCellsPerRow * cellWidth, rows * cellHeight, kBackground),
                         "# Glyph table: +, the character, then left, top, right and bottom in the picture\n"};
    for (std::int32_t index = 0; index < count; ++index) {
        const char c = characters[static_cast<std::size_t>(index)];
        // A skipped character leaves its cell empty, since places follow from the index alone:
        // index 18 is in column 2 of row 1 whatever came before.
        if (c != ' ' && !FindLabelGlyph(c)) {
            continue;
        }
        const std::int32_t left = index % kCellsPerRow * cellWidth;
        const std::int32_t top = index / kCellsPerRow * cellHeight;
        font.picture.Label(left, top, std::string(1, c), kGlyphColour, scale);
        std::ostringstream line;
        // Right and bottom lie one past the glyph's last pixel and leave out the gap.
        line << '+' << c << ' ' << left << ' ' << top << ' ' << left + glyphWidth << ' ' << top + glyphHeight << '\n';
        font.table += line.str();
    }
    return font;
}

} // namespace datakit
