/*
 * Prints text with a character set inside a camera frame, ends the frame and compares the pixels
 * read back with the font's own bits. Each window test starts with an open frame cleared to one
 * colour, creates its character set in two others and leaves both to the fixture to clean up.
 * Direct printing, clipping and recolouring are judged on the finished frame, the quad builder on
 * its vertices and indices, and the batch on its counters as well as on two successive frames. One
 * last test examines the font data alone and needs no window.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/world/toolkits/Charset.h"
#include "engine/world/toolkits/CharsetBatch.h"
#include "engine/world/toolkits/CharsetFont.h"
#include "tests/engine/core/device/support/CameraRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// Screen, ink and paper differ from one another, so a pixel tells whether it was left alone, drawn
// as background or drawn as part of a glyph.
constexpr std::uint32_t kClear = 0x404040;
constexpr std::uint32_t kInk = 0xFFFFFF;
constexpr std::uint32_t kPaper = 0x0000FF;
// The same ink and paper in the form CharsetCreate takes. They have to change together with kInk
// and kPaper, which the pixels are compared with.
constexpr Rgba kInkColour{255, 255, 255, 255};
constexpr Rgba kPaperColour{0, 0, 255, 255};
constexpr Rgba kClearPaper{0, 0, 0, 0};
constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;

// The font holds one byte for each glyph row, glyph after glyph from kCharsetFirstCode, with the
// leftmost column in bit 0. The character must be in the font, since the index is not checked.
bool GlyphBit(char c, std::int32_t column, std::int32_t row) {
    const std::uint8_t bits =
        CharsetFont()[static_cast<std::size_t>((c - kCharsetFirstCode) * kCharsetGlyphRows + row)];
    return (bits >> column & 1) != 0;
}

// Character sets drawn on a real window, pixels read back from the frame.
class CharsetGlTest : public ::testing::Test {
protected:
    // Leaves a frame open, so tests can print at once. The clear colour gets full alpha, which
    // kClear lacks.
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
        ASSERT_TRUE(rig_.Begin(0xFF000000 | kClear));
    }

    // Also runs when a test stops early. The character set goes before the rig is stopped, and the
    // frame is ended only if a camera is still active: tests that called Frame() have already
    // ended theirs, others have not.
    void TearDown() override {
        if (charset_ != nullptr) {
            CharsetDestroy(charset_);
        }
        CharsetClose();
        if (engineInstance != nullptr && engineInstance->currentCamera != nullptr) {
            rig_.End();
        }
        rig_.Stop();
    }

    // Ends the frame before reading it. To draw again, a test must first call Begin.
    std::vector<std::uint32_t> Frame() {
        EXPECT_TRUE(rig_.End());
        return rig_.Pixels();
    }

    // Whether the glyph of `c` shows at (x, y) in ink on `paper`; the first wrong pixel is reported.
    static ::testing::AssertionResult ShowsGlyph(const std::vector<std::uint32_t>& frame, char c, std::int32_t x,
                                                 std::int32_t y, std::uint32_t paper, std::int32_t firstColumn = 0) {
        for (std::int32_t row = 0; row < kCharsetGlyphHeight; ++row) {
            for (std::int32_t column = firstColumn; column < kCharsetGlyphWidth; ++column) {
                const std::uint32_t expected = GlyphBit(c, column, row) ? kInk : paper;
                // `x` is the screen position of firstColumn, not of the glyph's left edge. For a
                // glyph cut by 4 on the left, a call with x 0 and firstColumn 4 compares column 4
                // with screen x 0 and column 7 with x 3.
                const std::uint32_t actual = PixelAt(frame, x + column - firstColumn, y + row);
                if (actual != expected) {
                    return ::testing::AssertionFailure() << "glyph '" << c << "' column " << column << " row " << row
                                                         << ": " << std::hex << actual << " instead of " << expected;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    CameraRig rig_;
    // Set by the test and destroyed in TearDown, so tests must not destroy it themselves.
    Charset* charset_ = nullptr;
};

TEST_F(CharsetGlTest, GlyphsAreDrawnPixelForPixelInTheirTwoColours) {
    charset_ = CharsetCreate(&kInkColour, &kPaperColour);
    ASSERT_NE(charset_, nullptr);
    EXPECT_EQ(CharsetPrint(charset_, "Ag_", 100, 50), charset_);
    const std::vector<std::uint32_t> frame = Frame();
    EXPECT_TRUE(ShowsGlyph(frame, 'A', 100, 50, kPaper));
    EXPECT_TRUE(ShowsGlyph(frame, 'g', 108, 50, kPaper));
    EXPECT_TRUE(ShowsGlyph(frame, '_', 116, 50, kPaper));
    // Three characters of 8 pixels cover x 100 to 123 and y 50 to 63. The pixels just outside must
    // keep the clear colour, so the spare column and row of the 9 x 15 cells may not show.
    EXPECT_EQ(PixelAt(frame, 99, 50), kClear);
    EXPECT_EQ(PixelAt(frame, 124, 50), kClear);
    EXPECT_EQ(PixelAt(frame, 100, 64), kClear);
}

TEST_F(CharsetGlTest, CharactersAreEightPixelsApartAndSpacesShowThePaper) {
    charset_ = CharsetCreate(&kInkColour, &kPaperColour);
    ASSERT_NE(charset_, nullptr);
    // The z is character 16 counted from 0, so it starts 16 * 8 = 128 pixels after the A. A
    // spacing error of one pixel would have grown to 16 by then.
    const std::string text = "A" + std::string(15, ' ') + "z";
    ASSERT_NE(CharsetPrint(charset_, text.c_str(), 10, 200), nullptr);
    const std::vector<std::uint32_t> frame = Frame();
    EXPECT_TRUE(ShowsGlyph(frame, 'A', 10, 200, kPaper));
    EXPECT_TRUE(ShowsGlyph(frame, ' ', 18, 200, kPaper));
    EXPECT_TRUE(ShowsGlyph(frame, 'z', 10 + 128, 200, kPaper));
}

TEST_F(CharsetGlTest, TextIsClippedAtTheScreenEdges) {
    charset_ = CharsetCreate(&kInkColour, &kPaperColour);
    ASSERT_NE(charset_, nullptr);
    // The first character's right half from x 0.
    ASSERT_NE(CharsetPrint(charset_, "MW", -4, 300), nullptr);
    // Cut at the top: the lower rows from y 0.
    ASSERT_NE(CharsetPrint(charset_, "H", 500, -6), nullptr);
    // Wholly outside: nothing drawn, and null.
    EXPECT_EQ(CharsetPrint(charset_, "A", 10, kScreenHeight), nullptr);
    // At x 1024 the glyph starts one pixel past the right edge, and at -8 its last column would be
    // at -1.
    EXPECT_EQ(CharsetPrint(charset_, "A", kScreenWidth, 10), nullptr);
    EXPECT_EQ(CharsetPrint(charset_, "A", -8, 10), nullptr);
    const std::vector<std::uint32_t> frame = Frame();
    // Printed at -4, the M keeps columns 4 to 7 at x 0 to 3, and the W follows whole at x 4.
    EXPECT_TRUE(ShowsGlyph(frame, 'M', 0, 300, kPaper, 4));
    EXPECT_TRUE(ShowsGlyph(frame, 'W', 4, 300, kPaper));
    // Printed at y -6, the H loses its first six rows; row 6 is expected at y 0.
    for (std::int32_t row = 6; row < kCharsetGlyphHeight; ++row) {
        for (std::int32_t column = 0; column < kCharsetGlyphWidth; ++column) {
            EXPECT_EQ(PixelAt(frame, 500 + column, row - 6), GlyphBit('H', column, row) ? kInk : kPaper)
                << column << ", " << row;
        }
    }
    EXPECT_EQ(PixelAt(frame, 10, kScreenHeight - 1), kClear);
}

// The font has 91 glyphs from code 32, so it ends at 'z', 122. '{' is the first code past the end,
// and 0xE9 is negative where char is signed.
TEST_F(CharsetGlTest, CharactersOutsideTheFontDrawNothing) {
    charset_ = CharsetCreate(&kInkColour, &kPaperColour);
    ASSERT_NE(charset_, nullptr);
    EXPECT_EQ(CharsetPrint(charset_, "\x01~\x7f\xe9", 10, 10), nullptr);
    // The brace draws nothing but keeps its place: the second A is expected at 10 + 2 * 8 = 26,
    // and x 20 lies in the gap between.
    ASSERT_NE(CharsetPrint(charset_, "A{A", 10, 40), nullptr);
    const std::vector<std::uint32_t> frame = Frame();
    for (std::int32_t x = 10; x < 10 + 4 * kCharsetGlyphWidth; ++x) {
        EXPECT_EQ(PixelAt(frame, x, 15), kClear) << x;
    }
    EXPECT_TRUE(ShowsGlyph(frame, 'A', 10, 40, kPaper));
    EXPECT_EQ(PixelAt(frame, 20, 45), kClear);
    EXPECT_TRUE(ShowsGlyph(frame, 'A', 26, 40, kPaper));
}

TEST_F(CharsetGlTest, ATransparentPaperLeavesTheScreenAndRecolouringKeepsTheRaster) {
    // The first ink is blue, so an A that comes out white later proves that the new colours were
    // taken.
    charset_ = CharsetCreate(&kPaperColour, &kClearPaper);
    ASSERT_NE(charset_, nullptr);
    // Spaces are in the font, so printing them counts as success although nothing shows with a
    // transparent paper.
    ASSERT_NE(CharsetPrint(charset_, "   ", 10, 10), nullptr);
    ASSERT_EQ(CharsetSetColors(charset_, &kInkColour, &kClearPaper), charset_);
    ASSERT_NE(CharsetPrint(charset_, "A", 40, 10), nullptr);
    const std::vector<std::uint32_t> frame = Frame();
    // Three spaces from x 10 cover the pixels up to 33.
    for (std::int32_t x = 10; x < 34; ++x) {
        EXPECT_EQ(PixelAt(frame, x, 12), kClear) << x;
    }
    EXPECT_TRUE(ShowsGlyph(frame, 'A', 40, 10, kClear));
}

TEST_F(CharsetGlTest, QuadsTakeTheirCellsTexelCentres) {
    charset_ = CharsetCreate(&kInkColour, &kPaperColour);
    ASSERT_NE(charset_, nullptr);
    CharsetDesc desc{};
    ASSERT_EQ(CharsetGetDesc(charset_, &desc), charset_);
    // A cell is one texel wider and higher than the 8 x 14 glyph. Fourteen cells of 9 take 126
    // texels and seven of 15 take 105, so all 98 places fit in 128 x 128, enough for the 91
    // glyphs.
    EXPECT_EQ(desc.cellWidth, 9);
    EXPECT_EQ(desc.cellHeight, 15);
    EXPECT_EQ(desc.count, 91);
    EXPECT_EQ(desc.tileWidth, 14);
    EXPECT_EQ(desc.tileHeight, 7);
    ScreenVertex vertices[8];
    std::uint16_t indices[12];
    ASSERT_EQ(CharsetBuildQuads("AA", 2, charset_, -4, 20, vertices, indices, 8, false), 2);
    // "A" is cell 33: column 5, row 2, texels 45-53 across and 30-44 down; the first is cut by 4 on the left.
    EXPECT_FLOAT_EQ(vertices[0].x, 0.0f);
    // The cut moves the left edge by as many texels as pixels: 45 + 4 and half a texel give 49.5.
    // The right edge stays at 45 + 8 + 0.5, so the visible 4 pixels still span 4 texels.
    EXPECT_FLOAT_EQ(vertices[0].u, 49.5f / 128.0f);
    EXPECT_FLOAT_EQ(vertices[0].v, 30.5f / 128.0f);
    EXPECT_FLOAT_EQ(vertices[2].x, 4.0f);
    EXPECT_FLOAT_EQ(vertices[2].y, 34.0f);
    EXPECT_FLOAT_EQ(vertices[2].u, 53.5f / 128.0f);
    EXPECT_FLOAT_EQ(vertices[2].v, 44.5f / 128.0f);
    // The second quad is not cut and starts at the cell's own edge.
    EXPECT_FLOAT_EQ(vertices[4].u, 45.5f / 128.0f);
    EXPECT_EQ(vertices[4].diffuse, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(vertices[4].recipW, 1.0f / 0.5f);
    // Two triangles for each quad, 0 1 2 and 0 2 3, counted from the base of 8 passed above. The
    // second quad starts four vertices later, at 12.
    const std::uint16_t expected[12] = {8, 9, 10, 8, 10, 11, 12, 13, 14, 12, 14, 15};
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(indices[i], expected[i]) << i;
    }
}

TEST_F(CharsetGlTest, AFullBatchIsDrawnAndTheRestWaitsForTheFlush) {
    charset_ = CharsetCreate(&kInkColour, &kPaperColour);
    ASSERT_NE(charset_, nullptr);
    // Only this test prints through the batch, so only this one opens it.
    ASSERT_EQ(CharsetOpen(), 1);
    const std::string row(128, 'A');
    // A row of 128 characters is exactly the screen's 1024 pixels. Seven rows leave 896 quads
    // waiting, 128 short of a full batch.
    for (std::int32_t line = 0; line < 7; ++line) {
        ASSERT_EQ(CharsetPrintBuffered(charset_, row.c_str(), 0, 100 + line * 14, true), charset_);
    }
    EXPECT_EQ(TheCharsetBatch().count, 7 * 128);
    // 128 characters fill the batch (only the last 25 show); the 129th goes 1024 pixels further, to x 200.
    const std::string overflow(129, 'B');
    // Character 103 is the first on screen, since -824 + 103 * 8 = 0. Those before it still count
    // towards the batch, although they cannot be seen.
    ASSERT_EQ(CharsetPrintBuffered(charset_, overflow.c_str(), -824, 300, true), charset_);
    EXPECT_EQ(TheCharsetBatch().count, 1);
    EXPECT_EQ(TheCharsetBatch().raster, charset_);
    rig_.End();
    std::vector<std::uint32_t> frame = rig_.Pixels();
    EXPECT_TRUE(ShowsGlyph(frame, 'A', 0, 100, kPaper));
    EXPECT_TRUE(ShowsGlyph(frame, 'A', 1008, 184, kPaper));
    EXPECT_TRUE(ShowsGlyph(frame, 'B', 0, 300, kPaper));
    // The frame ended without a flush, so the 129th B must be missing from it although the full
    // batch was drawn.
    EXPECT_EQ(PixelAt(frame, 200, 305), kClear);
    ASSERT_TRUE(rig_.Begin(0xFF000000 | kClear));
    // The flush draws the one waiting character in the new frame and lets go of the raster. The
    // rows of the first frame must not appear again, which the last check confirms.
    EXPECT_EQ(CharsetFlush(), 1);
    EXPECT_EQ(TheCharsetBatch().raster, nullptr);
    frame = Frame();
    EXPECT_TRUE(ShowsGlyph(frame, 'B', 200, 300, kPaper));
    EXPECT_EQ(PixelAt(frame, 0, 105), kClear);
}

TEST_F(CharsetGlTest, NullArgumentsRecordTheCharsetsError) {
    EngineError error{};
    // Takes whatever error was pending before the calls under test.
    ErrorGet(error);
    const Rgba colour{};
    EXPECT_EQ(CharsetCreate(nullptr, &colour), nullptr);
    ErrorGet(error);
    EXPECT_EQ(error.code, ErrorMissingArgument);
    EXPECT_EQ(CharsetDestroy(nullptr), 0);
    EXPECT_EQ(CharsetSetColors(nullptr, &colour, &colour), nullptr);
    EXPECT_EQ(CharsetGetDesc(nullptr, nullptr), nullptr);
    EXPECT_EQ(CharsetPrint(nullptr, "A", 0, 0), nullptr);
    ErrorGet(error);
    EXPECT_EQ(error.code, ErrorMissingArgument);
}

// Only reads the font table, hence no fixture. The row after the visible ones must be blank in
// each glyph, and the comparison at the end works both ways: the space must be empty, and no other
// glyph may be.
TEST(CharsetTest, EveryGlyphHasPixelsButTheSpaceAndALastEmptyRow) {
    for (std::int32_t glyph = 0; glyph < kCharsetGlyphCount; ++glyph) {
        std::int32_t set = 0;
        for (std::int32_t row = 0; row < kCharsetGlyphRows; ++row) {
            set += CharsetFont()[static_cast<std::size_t>(glyph * kCharsetGlyphRows + row)] != 0 ? 1 : 0;
        }
        EXPECT_EQ(CharsetFont()[static_cast<std::size_t>(glyph * kCharsetGlyphRows + kCharsetGlyphHeight)], 0) << glyph;
        EXPECT_EQ(set == 0, glyph == 0) << "code " << glyph + kCharsetFirstCode;
    }
}

} // namespace
} // namespace enginetest
