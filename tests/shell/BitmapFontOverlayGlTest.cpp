/*
 * Draws overlay text on a real device and checks the resulting pixels. SetUp writes two fonts
 * whose glyphs are solid blocks with the character number coded in their colour, so a few pixel
 * reads tell which glyph landed where and from which font. Each test creates the overlay itself,
 * draws inside Frame, which saves the background, runs the drawing and returns the screen, and
 * then probes it with GlyphAt and PixelAt.
 */
#include "engine/core/image/ImageFile.h"
#include "engine/core/raster/Raster.h"
#include "engine/world/toolkits/Bmp.h"
#include "shell/BitmapFontOverlay.h"
#include "shell/MainCamera.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/BmpWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shell {
namespace {

using enginetest::CameraRig;
using enginetest::PixelAt;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::int32_t kGlyph = 8;

// Glyph n of a font is solid, its number in red (high four bits) and green (low four bits); silver glyphs are blue.
std::uint32_t GlyphColour(std::int32_t font, std::int32_t n) {
    // For 'A', 0x41, the high digit gives 0x400000 and the low digit 0x001000, so gold is 0x401000
    // and silver 0x4010F0.
    return std::uint32_t(n & 0xF0) << 16 | std::uint32_t(n & 0x0F) << 12 | (font == kOverlaySilver ? 0xF0u : 0x00u);
}

datakit::Picture FontPicture(std::int32_t font) {
    // 35 glyphs a row on a 9-pixel pitch from (1, 1); the gaps between them are grey.
    datakit::Picture picture(1 + 9 * 35, 1 + 9 * 8, 0x808080);
    for (std::int32_t n = 0; n < 256; ++n) {
        // Glyph 65 falls in column 30 of row 1, so its top-left corner is at (271, 10). The 256
        // glyphs need eight rows, the last one only partly filled.
        const std::int32_t x = 1 + 9 * (n % 35);
        const std::int32_t y = 1 + 9 * (n / 35);
        picture.Fill(x, y, x + kGlyph, y + kGlyph, GlyphColour(font, n));
    }
    return picture;
}

class BitmapFontOverlayGlTest : public testing::Test {
protected:
    // The font files are written before the device starts, and the overlay is left to the tests,
    // so that one of them can delete a font before creating it.
    void SetUp() override {
        for (std::int32_t font : {kOverlayGold, kOverlaySilver}) {
            const datakit::Picture picture = FontPicture(font);
            folder_.WriteFile(std::string("fonts/") + (font == kOverlayGold ? "font_gold.bmp" : "font_silver.bmp"),
                              datakit::BmpWriter(picture).Bytes());
        }
        // Both fonts share this mask. It is white throughout, and the tests expect the glyphs to
        // show as full 8 by 8 blocks.
        const datakit::Picture mask(1 + 9 * 35, 1 + 9 * 8, 0xFFFFFF);
        folder_.WriteFile("fonts/font_mask.bmp", datakit::BmpWriter(mask).Bytes());
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
        ASSERT_EQ(engine::BmpRegisterFileFormat(), 1);
        ASSERT_NE(engine::ImageSetPath("fonts\\"), nullptr);
        ASSERT_TRUE(TheCamera().Create(1024, 768, true));
    }
    // The overlay goes first, then the camera, and the device last. This also runs after a test
    // whose overlay was never created, so destroying must cope with that.
    void TearDown() override {
        DestroyBitmapFontOverlay();
        TheCamera().Destroy();
        rig_.Stop();
    }

    // A frame in which `draw` runs on the frame buffer after the overlay saved the black background.
    template <typename Draw>
    std::vector<std::uint32_t> Frame(Draw draw) {
        // EXPECT is used here because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns the pixels.
        EXPECT_TRUE(rig_.Begin());
        SaveOverlayBackground();
        // The text goes to the raster on top of the context stack, so the camera's frame buffer is
        // pushed for the drawing and popped again before the frame ends.
        EXPECT_NE(engine::RasterPushContext(TheCamera().GetEngineCamera()->frameBuffer), nullptr);
        draw();
        engine::RasterPopContext();
        EXPECT_TRUE(rig_.End());
        EXPECT_FALSE(BitmapFontOverlayFailed());
        return rig_.Pixels();
    }

    // The glyph drawn with its top-left corner at (x, y).
    static testing::AssertionResult GlyphAt(const std::vector<std::uint32_t>& pixels, std::int32_t x, std::int32_t y,
                                            std::int32_t font, std::int32_t n) {
        // Two opposite corners and an inner point catch a glyph that is shifted or cut.
        // Neighbouring character numbers differ by at least 16 in red or green, so a tolerance of
        // 8 still tells them apart.
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{7, 7}, std::pair{3, 4}}) {
            auto result = platform::d3d::testing::ColourNear(PixelAt(pixels, x + dx, y + dy), GlyphColour(font, n), 8);
            if (!result) {
                return result << " at (" << x + dx << ", " << y + dy << ")";
            }
        }
        return testing::AssertionSuccess();
    }

    // Must stay ahead of inFolder_, which takes its path while the members are being built.
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    CameraRig rig_;
};

TEST_F(BitmapFontOverlayGlTest, TheLinesAreCentredAtTheFootOfTheScreen) {
    ASSERT_TRUE(CreateBitmapFontOverlay());
    const auto pixels = Frame([] {
        PrintBottomLine("ABCDEFGHIJ", 0);
        PrintUpperLine("xyz", 0);
    });
    // Ten characters centred on x 112 + 400 start at 472, on the line at 768 - 10.
    EXPECT_TRUE(GlyphAt(pixels, 472, 758, kOverlaySilver, 'A'));
    EXPECT_TRUE(GlyphAt(pixels, 472 + 9 * kGlyph, 758, kOverlaySilver, 'J'));
    // The ten glyphs cover x 472 to 551, so 471 and 552 are the first pixels outside the text on
    // either side.
    EXPECT_EQ(PixelAt(pixels, 471, 761), kBlack);
    EXPECT_EQ(PixelAt(pixels, 552, 761), kBlack);
    EXPECT_EQ(PixelAt(pixels, 480, 757), kBlack);
    // Three characters start at 512 - 12, nine pixels higher.
    EXPECT_TRUE(GlyphAt(pixels, 500, 749, kOverlaySilver, 'x'));
    EXPECT_TRUE(GlyphAt(pixels, 516, 749, kOverlaySilver, 'z'));
    EXPECT_EQ(PixelAt(pixels, 499, 752), kBlack);
}

TEST_F(BitmapFontOverlayGlTest, PrintingAgainErasesUnlessAskedToKeep) {
    ASSERT_TRUE(CreateBitmapFontOverlay());
    const auto erased = Frame([] {
        // Twelve characters are 96 pixels wide and start at 464; "OK" is 16 wide and starts at
        // 504. Pixel 470 therefore lies in the first M and outside the shorter text, and shows
        // whether the old line was erased.
        PrintBottomLine("MMMMMMMMMMMM", 0);
        PrintBottomLine("OK", 0);
    });
    EXPECT_TRUE(GlyphAt(erased, 504, 758, kOverlaySilver, 'O'));
    EXPECT_EQ(PixelAt(erased, 470, 761), kBlack) << "the longer text is gone";
    const auto kept = Frame([] {
        PrintBottomLine("MMMMMMMMMMMM", 0);
        PrintBottomLine("OK", 1);
    });
    // 504 is 464 plus five glyphs, so the O lands exactly on the sixth M and must cover it even
    // when the old text is kept.
    EXPECT_TRUE(GlyphAt(kept, 504, 758, kOverlaySilver, 'O'));
    EXPECT_TRUE(GlyphAt(kept, 464, 758, kOverlaySilver, 'M'));
}

TEST_F(BitmapFontOverlayGlTest, TextIsDrawnInEitherFontWithEveryByteAGlyph) {
    ASSERT_TRUE(CreateBitmapFontOverlay());
    const auto pixels = Frame([] {
        // The bytes 0xC8 and 0xFF are negative where char is signed, so they must be read as
        // unsigned to reach glyphs 200 and 255.
        DrawBitmapText(100, 100, "a\xC8\xFF", kOverlayGold, 0);
        // With 1 as the last argument x is the middle of the text: two glyphs are 16 pixels wide,
        // so 'a' starts at 300 - 8 = 292. With 0, x is the left edge.
        DrawBitmapText(300, 100, "ab", kOverlaySilver, 1);
        DrawBitmapText(100, 200, "hidden", 2, 0);
        // Empty text is valid input; Frame checks that it does not mark the overlay as failed.
        DrawBitmapText(100, 300, "", kOverlayGold, 0);
    });
    EXPECT_TRUE(GlyphAt(pixels, 100, 100, kOverlayGold, 'a'));
    EXPECT_TRUE(GlyphAt(pixels, 108, 100, kOverlayGold, 200));
    EXPECT_TRUE(GlyphAt(pixels, 116, 100, kOverlayGold, 255));
    EXPECT_TRUE(GlyphAt(pixels, 292, 100, kOverlaySilver, 'a'));
    EXPECT_TRUE(GlyphAt(pixels, 300, 100, kOverlaySilver, 'b'));
    EXPECT_EQ(PixelAt(pixels, 103, 203), kBlack) << "a font beyond silver draws nothing";
}

TEST_F(BitmapFontOverlayGlTest, AMissingFontMakesNoOverlay) {
    // Gold and the mask are still there, so one missing font is enough to make the whole creation
    // fail.
    std::filesystem::remove(folder_.Path() + "/fonts/font_silver.bmp");
    EXPECT_FALSE(CreateBitmapFontOverlay());
    // Printing without an overlay draws nothing and does not crash.
    const auto pixels = Frame([] { DrawBitmapText(100, 100, "a", kOverlayGold, 0); });
    EXPECT_EQ(PixelAt(pixels, 103, 103), kBlack);
}

} // namespace
} // namespace shell
