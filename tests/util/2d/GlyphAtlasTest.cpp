/*
 * Checks the calculations behind a font's glyph atlas without a device or a real font: the cache
 * key, the requested height, the conversion of a pixel and the packing of cells. Packing gets its
 * glyph sizes from a callback, so the tests supply fixed sizes and can work out each position by
 * hand.
 */
#include "util/2d/GlyphAtlas.h"
#include "util/2d/Font2.h"

#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QN_Util {
namespace {

TEST(GlyphAtlasTest, KeysNameFaceSizeAndStyle) {
    EXPECT_EQ(MakeFont2Key("Tahoma", 20, Font2::kStyleBold | Font2::kStyleItalic), String("Tahoma20 Bold Italic"));
    EXPECT_EQ(MakeFont2Key("Tahoma", 5, 0), String("Tahoma5"));
    EXPECT_EQ(MakeFont2Key("Tahoma", 5, 0x7 | 0x100), String("Tahoma5 Bold Italic Z-Enable"));
}

TEST(GlyphAtlasTest, TheRequestedHeightFollowsTheLogicalInchOfTheAtlas) {
    // The expectations agree with size * scale * 5 / 3, rounded to nearest and negated: 33.3 gives
    // -33, 8.3 gives -8 and 16.7 gives -17.
    EXPECT_EQ(Font2RequestHeight(20, 1.0f), -33);
    EXPECT_EQ(Font2RequestHeight(5, 1.0f), -8);
    EXPECT_EQ(Font2RequestHeight(20, 0.5f), -17);
}

TEST(GlyphAtlasTest, TheBlueNibbleBecomesTheAlphaOfWhite) {
    EXPECT_EQ(AtlasPixel(0x000000FF), 0xFFFF);
    // Only blue's high nibble counts. When it is 0 the whole pixel is 0, not transparent white
    // 0x0FFF.
    EXPECT_EQ(AtlasPixel(0x0000000F), 0x0000);
    EXPECT_EQ(AtlasPixel(0x00FFFF80), 0x8FFF);
    EXPECT_EQ(AtlasPixel(0x00FFFF00), 0x0000);
}

TEST(GlyphAtlasTest, CellsFillRowsWithOnePixelGaps) {
    std::int32_t used = 0;
    // Codes 32 to 255 make 224 cells. With the gap they are 101 apart, so the tenth starts at 909
    // and ends at 1009, while an eleventh would end at 1110, past 1024.
    const std::vector<GlyphCell> cells = PackGlyphCells(
        [](char16_t, std::int32_t& w, std::int32_t& h) {
            w = 100;
            h = 10;
            return true;
        },
        1024, used);
    ASSERT_EQ(cells.size(), 224u);
    EXPECT_EQ(cells[0].character, u' ');
    EXPECT_EQ(cells[9].x, 909);
    EXPECT_EQ(cells[9].y, 0);
    EXPECT_EQ(cells[10].x, 0);
    EXPECT_EQ(cells[10].y, 11);
    EXPECT_EQ(cells[0x80 - 32].character, u'\u20AC') << "code 0x80 is the euro sign";
    // 22 full rows of 11 and a last row of 10 without a gap below it.
    EXPECT_EQ(used, 22 * 11 + 10);
}

TEST(GlyphAtlasTest, CharactersThatCannotBeMeasuredGetNoCell) {
    std::int32_t used = 0;
    const std::vector<GlyphCell> cells = PackGlyphCells(
        [](char16_t c, std::int32_t& w, std::int32_t& h) {
            w = 5;
            h = 7;
            return c != u'A';
        },
        64, used);
    EXPECT_EQ(cells.size(), 223u);
    EXPECT_TRUE(std::none_of(cells.begin(), cells.end(), [](const GlyphCell& cell) { return cell.character == u'A'; }));
}

} // namespace
} // namespace QN_Util
