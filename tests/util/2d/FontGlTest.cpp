/*
 * Checks bitmap fonts from file to pixels. The fixture writes a picture and a glyph table,
 * Font::Load turns them into glyph textures, and text drawn with them is read back from the render
 * target. Sizes and measured widths are compared with the table, while drawing is judged by the
 * columns and rows that hold ink. Load failures show as a null result, and most also as a line in
 * the log recorder. Font names are resolved relative to the current folder, so each test relies on
 * the fixture having entered its own.
 */
#include "util/2d/Font.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tests/util/2d/OwnRenderTarget.h"
#include "tests/util/StringPrinter.h"
#include "tools/datakit/formats/BitmapFontWriter.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace util2dtest {
namespace {

using QN_Util::Font;
using QN_Util::RefPtr;
using QN_Util::String;

constexpr std::uint32_t kTargetWidth = 256;
constexpr std::uint32_t kTargetHeight = 64;
constexpr std::int32_t kScale = 2;
// The kit's label glyphs are 5 x 7, here twice that.
constexpr std::int32_t kGlyphWidth = 10;
constexpr std::int32_t kGlyphHeight = 14;

// Bitmap fonts in a fixture's "textures" folder, drawn on a render target of their own.
class FontTest : public testing::Test {
protected:
    FontTest() : inside_(fixture_.Path()), target_(kTargetWidth, kTargetHeight) {
        const datakit::BitmapFontFiles kit = datakit::LabelBitmapFont(" ABCHI", kScale);
        WriteFont("kit", kit.picture, kit.table);
    }

    // Font::Load needs the pair, picture and table, under one name. Writing a name again replaces
    // both, which is how a test mends a broken font.
    void WriteFont(const std::string& name, const datakit::Picture& picture, const std::string& table) {
        fixture_.WriteFile("textures/" + name + ".bmp", datakit::Bmp24File(picture));
        fixture_.WriteFile("textures/" + name + ".txt", table);
    }

    template <class Draw>
    std::vector<std::uint32_t> Render(Draw draw) {
        return target_.Render(draw);
    }

    // Columns that hold any drawn pixel, as [first, last + 1).
    static std::pair<std::int32_t, std::int32_t> InkColumns(const std::vector<std::uint32_t>& pixels) {
        // Starting from the opposite ends lets the first inked pixel set both bounds; a picture
        // without ink gives {256, 0}.
        std::int32_t first = kTargetWidth;
        std::int32_t end = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The top byte is left out because the target is cleared to 0xFF000000, which must
            // count as empty.
            if ((pixels[i] & 0xFFFFFF) != 0) {
                const auto x = static_cast<std::int32_t>(i % kTargetWidth);
                first = std::min(first, x);
                end = std::max(end, x + 1);
            }
        }
        return {first, end};
    }

    // Rows with ink in ascending order, each listed once because the scan leaves a row at its
    // first inked pixel. The result is empty when nothing was drawn.
    static std::vector<std::int32_t> InkRows(const std::vector<std::uint32_t>& pixels) {
        std::vector<std::int32_t> rows;
        for (std::uint32_t y = 0; y < kTargetHeight; ++y) {
            for (std::uint32_t x = 0; x < kTargetWidth; ++x) {
                if ((pixels[y * kTargetWidth + x] & 0xFFFFFF) != 0) {
                    rows.push_back(static_cast<std::int32_t>(y));
                    break;
                }
            }
        }
        return rows;
    }

    // May return null, so callers put the result in a RefPtr and assert before use. Full channels
    // make text white until a test changes one.
    static Font* KitFont() {
        Font* font = Font::Load("kit");
        if (font != nullptr) {
            font->red = font->green = font->blue = font->alpha = 255;
        }
        return font;
    }

    // inside_ is built from fixture_'s path, so fixture_ must be declared first; it then also
    // outlives inside_.
    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    OwnRenderTarget target_;
    DebugLogRecorder log_;
};

TEST_F(FontTest, TableLinesMakeTileGlyphsOnPowerOfTwoSurfaces) {
    // A glyph line gives left, top, right and bottom. A is 10 wide on a 16 wide surface, a u
    // extent of 10 / 16 = 0.625; B is 3 wide on 4, which gives 0.75. C runs from 5 to 4, a width
    // of -1 that is reported as 0, while its height stays 9 - 5 = 4.
    WriteFont("plain", datakit::Picture(32, 32, 0xFFFFFF),
              "comment lines are ignored\n+A 0 0 10 16\n+  16 0 20 8\n+B 0 16 3 18\n+C 5 5 4 9\n");
    const RefPtr<Font> font = Font::Load("plain");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GlyphSize('A').width, 10);
    EXPECT_EQ(font->GlyphSize('A').height, 16);
    ASSERT_NE(font->GlyphTexture('A'), nullptr);
    EXPECT_EQ(font->GlyphTexture('A')->GetWidth(), 16);
    EXPECT_FLOAT_EQ(font->UExtent('A'), 0.625f);
    EXPECT_FLOAT_EQ(font->VExtent('A'), 1.0f);
    ASSERT_NE(font->GlyphTexture(' '), nullptr) << "a space is a glyph too";
    EXPECT_FLOAT_EQ(font->UExtent('B'), 0.75f);
    EXPECT_FLOAT_EQ(font->VExtent('B'), 1.0f);
    EXPECT_EQ(font->GlyphTexture('C'), nullptr) << "a negative width makes no glyph";
    EXPECT_EQ(font->GlyphSize('C').width, 0);
    EXPECT_EQ(font->GlyphSize('C').height, 4);
    EXPECT_EQ(font->LargestGlyphWidth(), 10);
    EXPECT_EQ(font->LargestGlyphHeight(), 16);
    EXPECT_TRUE(log_.Has("Font Remark: Loading file plain."));

    EXPECT_EQ(Font::Load("plain"), font.Get());
    EXPECT_TRUE(log_.Has("Font Remark: Returning reference to existing font plain."));
}

TEST_F(FontTest, GlyphRectanglesOutsideThePictureAreRefused) {
    // Right and bottom are exclusive, so A fills the 16 x 16 picture exactly. B ends at column 24,
    // C starts at -4 and D ends at row 17; each loses only its own texture and the font still
    // loads.
    WriteFont("edge", datakit::Picture(16, 16, 0xFFFFFF), "+A 0 0 16 16\n+B 8 8 24 16\n+C -4 0 4 8\n+D 0 12 8 17\n");
    const RefPtr<Font> font = Font::Load("edge");
    ASSERT_TRUE(font);
    EXPECT_NE(font->GlyphTexture('A'), nullptr);
    for (const char c : {'B', 'C', 'D'}) {
        EXPECT_EQ(font->GlyphTexture(c), nullptr) << c;
        EXPECT_TRUE(log_.Has(std::string("Font Error: Glyph ") + c + " lies outside textures\\edge.bmp."))
            << log_.lines.back();
    }
}

TEST_F(FontTest, MissingFilesAndCharactersBeyondTheCodePageFailTheLoad) {
    EXPECT_EQ(Font::Load("nothing"), nullptr);
    EXPECT_TRUE(log_.Has("Font Error: Failed to locate file nothing.bmp."));
    // A picture without its table fails the load too.
    fixture_.WriteFile("textures/untabled.bmp", datakit::Bmp24File(datakit::Picture(8, 8)));
    EXPECT_EQ(Font::Load("untabled"), nullptr);
    // The euro sign of code page 1252 is U+20AC, beyond the 256 codes a font has.
    WriteFont("euro", datakit::Picture(8, 8), "+A 0 0 4 4\n+\x80 0 0 4 4\n");
    EXPECT_EQ(Font::Load("euro"), nullptr);
    WriteFont("euro", datakit::Picture(8, 8), "+A 0 0 4 4\n");
    const RefPtr<Font> mended = Font::Load("euro");
    ASSERT_TRUE(mended) << "the failed font left nothing behind";
    EXPECT_NE(mended->GlyphTexture('A'), nullptr);
}

TEST_F(FontTest, MeasuringCountsOnlyCharactersWithGlyphs) {
    const RefPtr<Font> font = KitFont();
    ASSERT_TRUE(font);
    EXPECT_FLOAT_EQ(font->MeasureText("AB", 1.0f), 2.0f * kGlyphWidth);
    // x, z and 0x7F add no width, so the sum stays 2 * 10 = 20.
    EXPECT_FLOAT_EQ(font->MeasureText("AxBz\x7F", 1.0f), 2.0f * kGlyphWidth);
    EXPECT_FLOAT_EQ(font->MeasureText(String(u"A\u0416"), 0.5f), kGlyphWidth / 2.0f);
}

TEST_F(FontTest, TextIsDrawnInItsColourAtEachAlignment) {
    const RefPtr<Font> font = KitFont();
    ASSERT_TRUE(font);
    // Without green the white font draws magenta, so inked pixels must be exactly 0xFF00FF.
    font->green = 0;
    const auto left = Render([&] { font->DrawText("HH", {20, 10}, 1.0f, Font::kAlignLeft); });
    const auto [leftFirst, leftEnd] = InkColumns(left);
    EXPECT_EQ(leftFirst, 20);
    EXPECT_EQ(leftEnd, 20 + 2 * kGlyphWidth);
    for (const std::uint32_t pixel : left) {
        EXPECT_TRUE((pixel & 0xFFFFFF) == 0 || (pixel & 0xFFFFFF) == 0xFF00FF) << std::hex << pixel;
    }
    // The position is now the end of the text. The x takes no room, so two glyphs cover columns
    // 180 to 199.
    const auto right = Render([&] { font->DrawText("HxH", {200, 10}, 1.0f, Font::kAlignRight); });
    const auto [rightFirst, rightEnd] = InkColumns(right);
    EXPECT_EQ(rightEnd, 200);
    EXPECT_EQ(rightFirst, 200 - 2 * kGlyphWidth);
    // At scale 2 the text is 40 wide, 20 columns on either side of 100.
    const auto centre = Render([&] { font->DrawText("HH", {100, 10}, 2.0f, Font::kAlignCentre); });
    const auto [centreFirst, centreEnd] = InkColumns(centre);
    EXPECT_EQ(centreFirst, 100 - 2 * kGlyphWidth);
    EXPECT_EQ(centreEnd, 100 + 2 * kGlyphWidth);
}

TEST_F(FontTest, LinesWrapToTheWidthAndDrawFromTheFirstLineAsked) {
    const RefPtr<Font> font = KitFont();
    ASSERT_TRUE(font);
    String line;
    String rest;
    // Five glyphs of 10, the space included, fill the 50 exactly. The space at the break belongs
    // to neither part.
    font->SplitLine("AB CA HI", 1.0f, 5 * kGlyphWidth, line, rest);
    EXPECT_EQ(line, String("AB CA"));
    EXPECT_EQ(rest, String("HI"));
    font->SplitLine("ABCABC", 1.0f, 4 * kGlyphWidth, line, rest);
    EXPECT_EQ(line, String("ABCA"));
    EXPECT_EQ(rest, String("BC"));
    font->SplitLine("AB", 1.0f, 0, line, rest);
    EXPECT_EQ(line, String("A")) << "a box narrower than any glyph still takes one character a line";
    EXPECT_EQ(font->CountLines("AB CA HI", 1.0f, 2 * kGlyphWidth), 3);
    // The space takes a line of its own here, which makes five.
    EXPECT_EQ(font->CountLines("AB CA", 1.0f, 0), 5);

    // Three lines of one word; the line height is the largest glyph's.
    const auto all = Render([&] { font->DrawLines("HI HI HI", {0, 2}, 1.0f, 2 * kGlyphWidth, 0, -1, 0); });
    const std::vector<std::int32_t> allRows = InkRows(all);
    ASSERT_FALSE(allRows.empty());
    EXPECT_EQ(allRows.front(), 2);
    EXPECT_EQ(allRows.back(), 2 + 3 * kGlyphHeight - 1);
    // The last two arguments are the number of lines, -1 for all, and the index of the first.
    // Skipped lines leave no gap: the second line is drawn at y = 2 and the third 14 rows lower.
    const auto twoFromSecond = Render([&] { font->DrawLines("HI HI HI HI", {0, 2}, 1.0f, 2 * kGlyphWidth, 0, 2, 1); });
    EXPECT_EQ(twoFromSecond, Render([&] {
                  font->DrawText("HI", {0, 2}, 1.0f, 0);
                  font->DrawText("HI", {0, 2 + kGlyphHeight}, 1.0f, 0);
              }));
    EXPECT_EQ(Render([&] { font->DrawTextInBox("HI HI HI", {0, 2}, 1.0f, 2 * kGlyphWidth, 0); }), all);
}

} // namespace
} // namespace util2dtest
