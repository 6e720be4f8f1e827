/*
 * Tests how Font2 loads, measures, wraps and draws text, by drawing on a render target of 320 x 96
 * pixels and reading the pixels back. A typical test loads a font, measures a text, draws it in a
 * callback and then looks at the box around the lit pixels or compares two whole pictures.
 * Measured sizes serve as bounds for what is drawn, so measuring and drawing check each other.
 * Fonts are shared by key through a manager that needs the device, and the last tests take the
 * device or the manager away while a font is still held.
 */
#include "util/2d/Font2.h"

#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "tests/platform/ddraw/DdrawTestSupport.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tests/util/2d/OwnRenderTarget.h"
#include "tests/util/2d/TextureTestDevice.h"
#include "tests/util/StringPrinter.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace util2dtest {
namespace {

using platform::ddraw::Ref;
using platform::ddraw::Surface;
using QN_Util::Font2;
using QN_Util::RefPtr;
using QN_Util::String;
namespace d3d = platform::d3d;

constexpr std::uint32_t kTargetWidth = 320;
constexpr std::uint32_t kTargetHeight = 96;
// A pixel counts as ink from about half brightness up, so the faint edge of a smoothed glyph is
// left out of the box.
constexpr std::uint32_t kInkLevel = 0x80;

// The box around the ink, half open: ink in columns 20 to 39 gives left 20 and right 40, so right
// minus left is the width. It starts inside out, with left at the target's width and right at -1,
// so the first lit pixel sets all four sides, and a box that met none still has right below zero.
struct InkBox {
    std::int32_t left = kTargetWidth;
    std::int32_t top = kTargetHeight;
    std::int32_t right = -1; // exclusive
    std::int32_t bottom = -1;

    bool Empty() const { return right < 0; }
};

// Draws on a render target of its own, cleared black, and reads it back.
class Font2Test : public testing::Test {
protected:
    // The device is got from the target and held by reference, so target_ has to be declared, and
    // thereby built, before device_.
    Font2Test() : target_(kTargetWidth, kTargetHeight), device_(target_.Device()) {}

    template <class Draw>
    std::vector<std::uint32_t> Render(Draw draw) {
        return target_.Render(draw);
    }

    static std::uint32_t Green(std::uint32_t pixel) { return pixel >> 8 & 0xFF; }

    // Green alone is tested, because it is full both in white text and in the pure green text of
    // the colour test; pure red or blue text would go unseen.
    static InkBox InkOf(const std::vector<std::uint32_t>& pixels) {
        InkBox box;
        for (std::int32_t y = 0; y < static_cast<std::int32_t>(kTargetHeight); ++y) {
            for (std::int32_t x = 0; x < static_cast<std::int32_t>(kTargetWidth); ++x) {
                if (Green(pixels[static_cast<std::size_t>(y) * kTargetWidth + static_cast<std::size_t>(x)]) >=
                    kInkLevel) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            }
        }
        return box;
    }

    // Load gives a plain pointer. A test that goes on using the font keeps it in a RefPtr, while
    // the bare calls below just compare the address or look for null.
    static Font2* Tahoma(std::int32_t size, std::int32_t style) { return Font2::Load("Tahoma", size, style); }

    OwnRenderTarget target_;
    d3d::Device& device_;
    DebugLogRecorder log_;
};

// The key is built from face, size and style, and a load whose key is in use returns the font
// already there. The first font is held throughout, so the later loads have something to find.
TEST_F(Font2Test, TheSameFaceSizeAndStyleShareOneFont) {
    const RefPtr<Font2> regular = Tahoma(20, 0);
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->GetKey(), String("Tahoma20"));
    EXPECT_EQ(Tahoma(20, 0), regular.Get());
    EXPECT_TRUE(log_.Has("Font2 Remark: Returning reference to existing font Tahoma20."));
    EXPECT_EQ(Tahoma(20, 0x100), regular.Get()) << "bits outside the style are not part of the key";
    const RefPtr<Font2> bold = Tahoma(20, Font2::kStyleBold);
    ASSERT_TRUE(bold);
    EXPECT_NE(bold.Get(), regular.Get());
    EXPECT_EQ(bold->GetKey(), String("Tahoma20 Bold"));
    EXPECT_EQ(regular->colour, Font2::kOpaqueWhite);
    EXPECT_EQ(regular->GetAtlasWidth(), 1024);
    EXPECT_EQ(regular->GetAtlasHeight(), 1024);
}

TEST_F(Font2Test, TahomaIsWinesTahomaWhenInstalledAndTheLogSaysWhichFontDrewIt) {
    const RefPtr<Font2> font = Tahoma(12, 0);
    ASSERT_TRUE(font);
    // The expected line depends on the machine, so the test looks for the font file itself first.
    // The other text stops at the opening bracket, since the path of the substitute font can
    // differ between systems, and Count matches by prefix.
    const bool wine = std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf");
    EXPECT_EQ(log_.Count(wine ? "Font2 Remark: Drawing Tahoma12 with Tahoma (/usr/share/wine/fonts/tahoma.ttf)."
                              : "Font2 Remark: Drawing Tahoma12 with DejaVu Sans ("),
              1u);
    const RefPtr<Font2> missing = Font2::Load("No Such Face Anywhere", 12, 0);
    ASSERT_TRUE(missing);
    EXPECT_EQ(log_.Count("Font2 Remark: Drawing No Such Face Anywhere12 with DejaVu Sans ("), 1u);
}

TEST_F(Font2Test, CellsAreAsHighAsTheFontAndGlyphsAreWhiteCoverage) {
    const RefPtr<Font2> font = Tahoma(20, 0);
    ASSERT_TRUE(font);
    // Tahoma's Windows ascent and descent at an em of 33 pixels.
    EXPECT_FLOAT_EQ(font->LineHeight(), 40.0f);
    const QN_Util::GlyphRecord space = font->Glyph(u' ');
    EXPECT_FLOAT_EQ(space.uLeft, 0.0f);
    EXPECT_FLOAT_EQ(space.vTop, 0.0f);
    const QN_Util::GlyphRecord euro = font->Glyph(u'\u20AC');
    EXPECT_GT(euro.uRight, euro.uLeft) << "code 0x80 is kept under U+20AC";
    // A character the font keeps no glyph for gets a record of zero width rather than a failure.
    const QN_Util::GlyphRecord none = font->Glyph(u'\u0416');
    EXPECT_EQ(none.uRight - none.uLeft, 0.0f);

    // The stem of an I is solid coverage down the middle of its cell; the space's cell is empty.
    const std::vector<std::uint32_t> atlas = platform::ddraw::testing::ReadAll(*font->GetAtlas());
    const QN_Util::GlyphRecord i = font->Glyph(u'I');
    // Turns texture coordinates, which run from 0 to 1, into an index: with u 0.5 and v 0.25 the
    // row is 256 and the column 512, so the index is 256 * 1024 + 512 = 262656. This holds for an
    // atlas of 1024 x 1024, as Tahoma 20 has.
    const auto at = [&](float u, float v) {
        return atlas[static_cast<std::size_t>(v * 1024.0f) * 1024 + static_cast<std::size_t>(u * 1024.0f)];
    };
    // All 16 bits set is white at full coverage, while the space's cell has none set, colour
    // included.
    EXPECT_EQ(at((i.uLeft + i.uRight) / 2.0f, (i.vTop + i.vBottom) / 2.0f), 0xFFFFu);
    EXPECT_EQ(at(space.uLeft + 1.0f / 1024.0f, (space.vTop + space.vBottom) / 2.0f), 0x0000u);
}

TEST_F(Font2Test, MeasuringTakesTheWidestLineAndALineHeightPerLine) {
    const RefPtr<Font2> font = Tahoma(20, 0);
    ASSERT_TRUE(font);
    std::int32_t width = 0;
    std::int32_t height = 0;
    EXPECT_EQ(font->MeasureText("", width, height), 0);
    EXPECT_EQ(width, 0);
    std::int32_t one = 0;
    font->MeasureText("Wide line", one, height);
    EXPECT_EQ(height, 40);
    std::int32_t two = 0;
    // Three lines of 40 pixels make 120. The width is that of the widest line, not a sum, so it
    // equals the middle line measured alone.
    EXPECT_EQ(font->MeasureText("A\nWide line\nA", two, height), 120);
    EXPECT_EQ(two, one);
    std::int32_t withControls = 0;
    font->MeasureText("Wide\tline", withControls, height);
    std::int32_t without = 0;
    font->MeasureText("Wideline", without, height);
    EXPECT_EQ(withControls, without) << "control characters other than line feed measure nothing";
}

TEST_F(Font2Test, TextIsDrawnInsideItsMeasuredBoxInBothSizesAndStyles) {
    struct Case {
        std::int32_t size;
        std::int32_t style;
    };
    InkBox regularInk;
    // The plain size 20 has to come first, since the bold and the small fonts are compared with
    // its ink box.
    for (const Case c : {Case{20, 0}, Case{20, Font2::kStyleBold}, Case{10, 0}, Case{10, Font2::kStyleItalic}}) {
        SCOPED_TRACE(c.size * 10 + c.style);
        const RefPtr<Font2> font = Tahoma(c.size, c.style);
        ASSERT_TRUE(font);
        std::int32_t width = 0;
        std::int32_t height = 0;
        font->MeasureText("HIH", width, height);
        // With an H on either side, the middle of the ink falls on the stem of the I, which the
        // colour check below relies on.
        const auto pixels = Render([&] { EXPECT_TRUE(font->DrawText("HIH", 20, 10, 1.0f, 1.0f, 0)); });
        const InkBox ink = InkOf(pixels);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, 19);
        EXPECT_GE(ink.top, 9);
        EXPECT_LE(ink.right, 20 + width + 1);
        EXPECT_LE(ink.bottom, 10 + height + 1);
        // Without this lower bound a single lit pixel would pass the checks of the box above.
        EXPECT_GT(ink.right - ink.left, width / 2);
        // The I in the middle is solid white on its stem, in the font's colour.
        const std::int32_t middleX = (ink.left + ink.right) / 2;
        const std::int32_t middleY = (ink.top + ink.bottom) / 2;
        // Takes the greatest colour in five neighbouring columns, as the stem may lie a pixel or
        // two off the computed middle. The alpha byte is masked off, and 0xFFFFFF is the largest
        // value left, so nothing but pure white reaches it.
        const auto column = [&](std::int32_t y) {
            std::uint32_t best = 0;
            for (std::int32_t x = middleX - 2; x <= middleX + 2; ++x) {
                best = std::max(best, pixels[static_cast<std::size_t>(y) * kTargetWidth + static_cast<std::size_t>(x)] &
                                          0xFFFFFF);
            }
            return best;
        };
        EXPECT_EQ(column(middleY), 0xFFFFFFu);
        if (c.size == 20 && c.style == 0) {
            regularInk = ink;
        } else if (c.size == 20) {
            EXPECT_GT(ink.right - ink.left, regularInk.right - regularInk.left) << "bold is wider";
        } else {
            EXPECT_LT(ink.bottom - ink.top, regularInk.bottom - regularInk.top) << "10 points are smaller than 20";
        }
    }
}

TEST_F(Font2Test, ColourScaleAndAlignmentFlagsPlaceTheText) {
    const RefPtr<Font2> font = Tahoma(20, 0);
    ASSERT_TRUE(font);
    std::int32_t width = 0;
    std::int32_t height = 0;
    font->MeasureText("HH", width, height);
    // In pure green the box search still sees the text, and any red or blue in the picture shows
    // that the font's colour was not kept to.
    font->colour = 0xFF00FF00;
    // With this flag x is the edge the text ends at, so the ink lies between 200 minus the width
    // and 200.
    const auto right = Render([&] { font->DrawText("HH", 200, 20, 1.0f, 1.0f, Font2::kDrawRight); });
    const InkBox rightInk = InkOf(right);
    ASSERT_FALSE(rightInk.Empty());
    EXPECT_LE(rightInk.right, 200);
    EXPECT_GE(rightInk.left, 200 - width - 1);
    for (const std::uint32_t pixel : right) {
        EXPECT_EQ(pixel & 0xFF00FF, 0u) << "only green is drawn";
    }
    // Centred off the target's middle, where an empty box's middle would be.
    const auto centred =
        Render([&] { font->DrawText("HH", 120, 48, 1.0f, 1.0f, Font2::kDrawCentre | Font2::kDrawRight); });
    const InkBox centreInk = InkOf(centred);
    ASSERT_FALSE(centreInk.Empty());
    EXPECT_NEAR(centreInk.right - centreInk.left, rightInk.right - rightInk.left, 1) << "the whole text";
    // With both flags set, centring decides: the ink lies around x 120 and y 48 instead of ending
    // at x 120.
    EXPECT_NEAR((centreInk.left + centreInk.right) / 2.0, 120.0, 2.0);
    EXPECT_GE(centreInk.top, 48 - height / 2 - 1);
    EXPECT_LE(centreInk.bottom, 48 + height / 2 + 1);
    const auto doubled = Render([&] { font->DrawText("HH", 10, 10, 2.0f, 1.0f, Font2::kDrawLinear); });
    const InkBox doubledInk = InkOf(doubled);
    ASSERT_FALSE(doubledInk.Empty());
    // The box ends on whole pixels in both pictures, and doubling the single width doubles its
    // rounding too, hence the slack of 3.
    EXPECT_NEAR(doubledInk.right - doubledInk.left, 2 * (rightInk.right - rightInk.left), 3);
}

// A character takes 6 vertices, two triangles, so a batch of 300 holds 50 characters, and 120
// characters make 720 = 300 + 300 + 120. The full stops keep the text narrow, and the H at the end
// gives clear ink in the last batch.
TEST_F(Font2Test, LongTextIsDrawnInBatchesToItsLastCharacter) {
    const RefPtr<Font2> font = Tahoma(5, 0);
    ASSERT_TRUE(font);
    // 120 visible characters: two full batches of 300 vertices and one of 120.
    const std::string text = std::string(119, '.') + "H";
    std::int32_t width = 0;
    std::int32_t height = 0;
    font->MeasureText(text.c_str(), width, height);
    // At half scale the text must end inside the 320-pixel target, or its last glyph would be cut
    // off and prove nothing.
    ASSERT_LT(width / 2, 300);
    const auto pixels = Render([&] { font->DrawText(text.c_str(), 0, 0, 0.5f, 1.0f, 0); });
    const InkBox ink = InkOf(pixels);
    // With the last batch missing, the ink would end near the hundredth of the 120 characters,
    // well left of this mark.
    EXPECT_GE(ink.right, width / 2 - 3) << "the last glyph, in the third batch, is drawn";
}

TEST_F(Font2Test, DrawingPutsBackEveryStateItSets) {
    const RefPtr<Font2> font = Tahoma(20, 0);
    ASSERT_TRUE(font);
    // The states are set to known values before the draw, so that a change it leaves behind shows
    // when they are read back. The null texture does the same for the atlas, which must not stay
    // bound.
    device_.SetRenderState(d3d::RenderState::AlphaBlendEnable, 0);
    device_.SetRenderState(d3d::RenderState::CullMode, d3d::Cull::None);
    device_.SetRenderState(d3d::RenderState::ZEnable, 1);
    device_.SetTextureStageState(0, d3d::TextureStageState::MinFilter, d3d::MinFilter::Point);
    device_.SetTexture(0, nullptr);
    Render([&] { font->DrawText("A", 0, 0, 1.0f, 1.0f, Font2::kDrawLinear); });
    std::uint32_t value = 0;
    device_.GetRenderState(d3d::RenderState::AlphaBlendEnable, value);
    EXPECT_EQ(value, 0u);
    device_.GetRenderState(d3d::RenderState::CullMode, value);
    EXPECT_EQ(value, d3d::Cull::None);
    device_.GetRenderState(d3d::RenderState::ZEnable, value);
    EXPECT_EQ(value, 1u);
    device_.GetTextureStageState(0, d3d::TextureStageState::MinFilter, value);
    EXPECT_EQ(value, d3d::MinFilter::Point);
    Ref<Surface> bound;
    device_.GetTexture(0, bound);
    EXPECT_FALSE(bound);
    EXPECT_FALSE(font->DrawText("", 0, 0, 1.0f, 1.0f, 0));
}

TEST_F(Font2Test, WrappingKeepsWholeWordsAndCutsAWordWiderThanTheBox) {
    const RefPtr<Font2> font = Tahoma(20, 0);
    ASSERT_TRUE(font);
    std::int32_t one = 0;
    std::int32_t height = 0;
    font->MeasureText("one", one, height);
    std::int32_t oneTwo = 0;
    font->MeasureText("one two", oneTwo, height);
    String line;
    String rest;
    // The box is exactly as wide as the first two words, so this also shows that a line as wide as
    // the box still fits. The space at the break goes to neither part.
    font->SplitLine("one two three", 1.0f, oneTwo, line, rest);
    EXPECT_EQ(line, String("one two"));
    EXPECT_EQ(rest, String("three"));
    font->SplitLine("one  two three", 1.0f, one + 2, line, rest);
    EXPECT_EQ(line, String("one"));
    EXPECT_EQ(rest, String("two three")) << "the spaces before the word that did not fit go";
    font->SplitLine("one\ntwo", 1.0f, 1000, line, rest);
    EXPECT_EQ(line, String("one\ntwo")) << "a text that fits stays whole, line feeds and all";
    EXPECT_TRUE(rest.IsEmpty());
    // A single word has no space to break at, so it is cut inside: the parts join up to the whole
    // 11 letters again, and the part on the line measures within the box.
    font->SplitLine("onetwothree", 1.0f, oneTwo, line, rest);
    EXPECT_EQ(line + rest, String("onetwothree"));
    EXPECT_GT(line.Length(), 3);
    EXPECT_LT(line.Length(), 11);
    std::int32_t cut = 0;
    font->MeasureText(line, cut, height);
    EXPECT_LE(cut, oneTwo);
    // At scale 0.5 the text needs half its measured width; the extra pixel makes up for the half
    // lost when an odd width is divided.
    font->SplitLine("one two", 0.5f, oneTwo / 2 + 1, line, rest);
    EXPECT_EQ(line, String("one two")) << "widths are measured at the x scale";

    // The count follows the breaks shown above: the first two words share a line and the third has
    // its own. An empty text has no lines, not one.
    EXPECT_EQ(font->CountLines("one two three", 1.0f, oneTwo), 2);
    EXPECT_EQ(font->CountLines("one two three", 1.0f, 1000), 1);
    EXPECT_EQ(font->CountLines("", 1.0f, 1000), 0);
}

TEST_F(Font2Test, ABoxTooNarrowForAnyCharacterStillTakesOneCharacterALine) {
    const RefPtr<Font2> font = Tahoma(20, 0);
    ASSERT_TRUE(font);
    String line;
    String rest;
    // Even with no width a line takes one character, which makes the rest shorter at each split;
    // otherwise wrapping would never reach the end of the text.
    font->SplitLine("ab", 1.0f, 0, line, rest);
    EXPECT_EQ(line, String("a"));
    EXPECT_EQ(rest, String("b"));
    // Each of the five characters gets a line, the space between the words included.
    EXPECT_EQ(font->CountLines("ab cd", 1.0f, 0), 5);
    const auto pixels = Render([&] { font->DrawTextInBox("ab cd", 0, 0, 1.0f, 1.0f, 0, 2, 0, 0); });
    EXPECT_FALSE(InkOf(pixels).Empty());
}

// Box lines step down by 1.75 times the font size: 20 * 1.75 = 35. After the wrap width the box
// call takes how many lines to draw and then the first one, counted from 0: 2 and 1 draw the
// second and third of the four lines. The first of them lands on the given y, 5, and the next on 5
// + 35 = 40.
TEST_F(Font2Test, BoxLinesAreOneAndThreeQuarterSizesApartFromTheFirstLineAsked) {
    const RefPtr<Font2> font = Tahoma(20, 0);
    ASSERT_TRUE(font);
    std::int32_t lineWidth = 0;
    std::int32_t height = 0;
    font->MeasureText("II", lineWidth, height);
    // Four one-word lines; lines 1 and 2 are drawn, line 1 at the given y and line 2 35 pixels lower.
    const auto pixels = Render([&] { font->DrawTextInBox("II II II II", 10, 5, 1.0f, 1.0f, lineWidth, 2, 1, 0); });
    const InkBox ink = InkOf(pixels);
    const auto drawn = Render([&] {
        font->DrawText("II", 10, 5, 1.0f, 1.0f, 0);
        font->DrawText("II", 10, 40, 1.0f, 1.0f, 0);
    });
    // The pictures are compared whole, so a shift by one pixel fails. The check for ink below
    // keeps two blank pictures from passing as equal.
    EXPECT_EQ(pixels, drawn);
    EXPECT_EQ(font->CountLines("II II II II", 1.0f, lineWidth), 4);
    EXPECT_FALSE(ink.Empty());

    // At size 5 the step of 8.75 pixels is cut to whole pixels on each line: 0, 8, 16.
    const RefPtr<Font2> small = Tahoma(5, 0);
    ASSERT_TRUE(small);
    small->MeasureText("II", lineWidth, height);
    // The step is cut before it is added up: 5 * 1.75 = 8.75 becomes 8, so the third line is at
    // 16, where cutting the sum of 17.5 would put it at 17.
    EXPECT_EQ(Render([&] { small->DrawTextInBox("II II II", 10, 0, 1.0f, 1.0f, lineWidth, 3, 0, 0); }), Render([&] {
                  small->DrawText("II", 10, 0, 1.0f, 1.0f, 0);
                  small->DrawText("II", 10, 8, 1.0f, 1.0f, 0);
                  small->DrawText("II", 10, 16, 1.0f, 1.0f, 0);
              }));
}

TEST_F(Font2Test, TheGlyphPageShowsEveryGlyphInLinesDownTheScreen) {
    const RefPtr<Font2> font = Tahoma(20, 0);
    ASSERT_TRUE(font);
    const auto pixels = Render([&] { font->DrawAllGlyphs(); });
    const InkBox ink = InkOf(pixels);
    ASSERT_FALSE(ink.Empty());
    EXPECT_LT(ink.top, 10) << "the page starts at the top of the screen";
    // A line of the page can be 1024 pixels wide and the target shows its first 320, so the ink
    // has to reach almost to the right edge.
    EXPECT_GE(ink.right, static_cast<std::int32_t>(kTargetWidth) - 12) << "the first line is as wide as the screen";
    // 224 glyphs of Tahoma 20 take several lines of 1024 pixels, 35 pixels apart.
    EXPECT_GE(ink.bottom, 35 + 20) << "a second line follows the first";
}

TEST_F(Font2Test, ARowOverflowTakesATallerAtlasAndATooLargeFontFails) {
    const RefPtr<Font2> large = Tahoma(60, 0);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->GetAtlasWidth(), 1024);
    // At size 60 the glyph rows need more than 1024 pixels of height, so the atlas doubles in
    // height while its width stays. Texture coordinates have to be worked out with the new height,
    // or the last glyph's bottom could come out above 1.
    EXPECT_EQ(large->GetAtlasHeight(), 2048);
    EXPECT_LE(large->Glyph(u'\u00FF').vBottom, 1.0f);
    EXPECT_EQ(Tahoma(400, 0), nullptr);
    EXPECT_TRUE(log_.Has("Font2 Error: Glyphs of Tahoma400 do not fit the largest atlas."));
    EXPECT_EQ(Tahoma(400, 0), nullptr) << "the failed font left nothing behind to share";
}

TEST_F(Font2Test, AFontLetsGoOfItsDeviceObjectsWithTheDeviceAndItsNextDrawMakesThemAgain) {
    const RefPtr<Font2> font = Tahoma(20, 0);
    ASSERT_TRUE(font);
    const auto before = Render([&] { EXPECT_TRUE(font->DrawText("HIH", 20, 10, 1.0f, 1.0f, 0)); });
    ASSERT_FALSE(InkOf(before).Empty());
    {
        // The device is away for as long as this object lives, and the closing brace gives it
        // back, so the draw that makes the atlas again has to come after the block.
        const DeviceTakenBack takenBack;
        EXPECT_EQ(font->GetAtlas(), nullptr);
        EXPECT_EQ(QN_Util::Font2ManagerDevice(), nullptr);
        EXPECT_EQ(Tahoma(12, 0), nullptr) << "nothing is made without a device";
    }
    const auto after = Render([&] { EXPECT_TRUE(font->DrawText("HIH", 20, 10, 1.0f, 1.0f, 0)); });
    EXPECT_NE(font->GetAtlas(), nullptr);
    // Equal pictures show that the glyphs and their places were made again just as before. The
    // font object itself stayed, which is why the load below still finds it under its key.
    EXPECT_EQ(after, before);
    EXPECT_EQ(Tahoma(20, 0), font.Get()) << "still shared";
}

TEST_F(Font2Test, AFontOutlivesTheManagerAndALaterLoadStartsItAgain) {
    RefPtr<Font2> held = Tahoma(20, 0);
    ASSERT_TRUE(held);
    QN_Util::ShutdownFont2Manager();
    EXPECT_TRUE(log_.Has("Font2 Remark: Shutting down Font2 manager."));
    EXPECT_EQ(QN_Util::Font2ManagerDevice(), nullptr);
    // Shutting down the manager does not end a font that someone holds: it keeps its atlas and can
    // go on drawing.
    EXPECT_NE(held->GetAtlas(), nullptr);
    EXPECT_TRUE(held->DrawText("still here", 0, 0, 1.0f, 1.0f, 0));
    // The load finds the held font under its key instead of making a second one, although the
    // manager was shut down in between.
    EXPECT_EQ(Tahoma(20, 0), held.Get());
    EXPECT_TRUE(log_.Has("Font2 Remark: Initializing Font2 manager."));
    // The manager's device was null after the shutdown, so finding the test's device here shows
    // that the manager has been started again since.
    EXPECT_EQ(QN_Util::Font2ManagerDevice(), &device_);
}

} // namespace
} // namespace util2dtest
