#include "tools/datakit/films/FilmTitles.h"
#include "tools/datakit/painting/LabelFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace datakit {
namespace {

// A film's title line keeps the kit's capitals legible at whole and between sizes: the middle of each of the font's
// pixels is ink where the glyph has a pixel and clear where it has none, the line takes the room of the capitals at
// that scale, and its edges are filtered, not stepped.
TEST(FilmTitlesTest, SmoothTitlesKeepTheCapitalsAndSoftenTheirEdges) {
    struct Case {
        const char* text;
        float scale;
    };
    for (const Case c : {Case{"TAVO", 14.0f}, Case{"NORMANDY 1944", 7.25f}, Case{"MAJOR VICTORY", 7.25f},
                         Case{"GERMAN", 4.0f}, Case{"DEFEAT", 7.5f}, Case{"ALLIED", 3.25f}}) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.scale));
        const Coverage line = SmoothLabel(0, 0, c.text, c.scale);
        EXPECT_NEAR(line.width, static_cast<float>(LabelWidth(c.text)) * c.scale, 1.0f);
        EXPECT_NEAR(line.height, static_cast<float>(kLabelGlyphHeight) * c.scale, 1.0f);
        const std::string text = c.text;
        for (std::size_t letter = 0; letter < text.size(); ++letter) {
            const LabelGlyph glyph = FindLabelGlyph(text[letter]).value_or(LabelGlyph{});
            for (std::int32_t row = 0; row < kLabelGlyphHeight; ++row) {
                for (std::int32_t column = 0; column < kLabelGlyphWidth; ++column) {
                    const bool inked =
                        (glyph[static_cast<std::size_t>(row)] >> (kLabelGlyphWidth - 1 - column) & 1) != 0;
                    const float fontX = static_cast<float>(static_cast<std::int32_t>(letter) * kLabelAdvance + column);
                    const auto x = static_cast<std::int32_t>((fontX + 0.5f) * c.scale);
                    const auto y = static_cast<std::int32_t>((static_cast<float>(row) + 0.5f) * c.scale);
                    const int shown = line.At(x, y);
                    if (inked) {
                        EXPECT_GE(shown, 192) << text[letter] << " row " << row << " column " << column;
                    } else {
                        EXPECT_LE(shown, 64) << text[letter] << " row " << row << " column " << column;
                    }
                }
            }
        }
        int partial = 0;
        for (const std::uint8_t value : line.values) {
            partial += value > 0 && value < 255 ? 1 : 0;
        }
        EXPECT_GT(partial, line.width) << "filtered edges";
    }
}

} // namespace
} // namespace datakit
