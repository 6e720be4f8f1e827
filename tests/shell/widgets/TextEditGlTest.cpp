/*
 * Lays out TextEdit fields with a real font and checks line breaks, scrolling and the caret's
 * position in pixels. SetText is what triggers the layout: with true the caret goes to the end of
 * the text, with false it stays where the test put it. Glyph widths depend on the font, so most
 * checks compare positions with the box or with each other instead of fixed pixel values.
 */
#include "shell/widgets/TextEdit.h"
#include "util/2d/Font2.h"

#include <gtest/gtest.h>

namespace QN_UI {
namespace {

constexpr std::int32_t kFontSize = 12;

// Fields laid out with a real font on the device the test program lends to the 2D layer.
class TextEditLayoutTest : public testing::Test {
protected:
    TextEditLayoutTest() {
        field_.SetFontByName("Tahoma", kFontSize, QN_Util::Font2::kStylePlain);
        // Long enough for the wrapping text below, which would otherwise be cut short.
        field_.SetMaxLength(200);
    }
    TextEdit field_;
};

TEST_F(TextEditLayoutTest, AZeroWidthBoxStillWrapsOneCharacterALine) {
    // Asserted in the tests because ASSERT macros return from the function and cannot be used in a
    // constructor.
    ASSERT_TRUE(field_.font);
    // No box is set, so nothing fits, yet the layout must still advance: six characters, the space
    // included, give six lines, the last ending at 6.
    field_.SetText("abc de", true);
    EXPECT_EQ(field_.GetLineCount(), 6) << "each line takes at least one character";
    EXPECT_EQ(field_.lineEnds.back(), 6);
}

TEST_F(TextEditLayoutTest, LinesFitTheBoxAndTheCaretFollowsTheText) {
    ASSERT_TRUE(field_.font);
    // The box is 3 * 12 * 2 = 72 pixels high; only a lower bound is checked because the line
    // height comes from the font.
    field_.SetBox(100, 50, 400, 50 + 3 * kFontSize * 2);
    EXPECT_GE(field_.GetVisibleLineCount(), 2);
    field_.SetText("one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
                   "seventeen eighteen nineteen twenty",
                   true);
    EXPECT_GT(field_.GetLineCount(), field_.GetVisibleLineCount());
    // With 8 lines and 3 visible, for instance, the first shown would be 8 - 3 = 5.
    EXPECT_EQ(field_.GetFirstLine(), field_.GetLineCount() - field_.GetVisibleLineCount())
        << "the caret's line is the last one shown";
    EXPECT_GT(field_.caretX, 100);
    EXPECT_LE(field_.caretX, 400);

    field_.SetAlignment(TextEdit::AlignRight);
    field_.SetText("short", true);
    EXPECT_EQ(field_.caretX, 400) << "a caret at a right-aligned line's end sits on the box's right edge";
    // Assigning caret moves nothing on screen by itself; the SetText call after it lays the text
    // out again and keeps that caret.
    field_.caret = 0;
    field_.SetText("short", false);
    EXPECT_LT(field_.caretX, 400);
}

// A one-line field slides its text along instead of wrapping it: the caret stays in the box, the text before it fills
// the box, and taking text away or going home brings the start back.
TEST_F(TextEditLayoutTest, AOneLineFieldSlidesItsTextToKeepTheCaretInView) {
    ASSERT_TRUE(field_.font);
    field_.SetBox(100, 50, 200, 50 + 2 * kFontSize);
    field_.SetOneLine(true);
    field_.SetText("192.168", true);
    EXPECT_EQ(field_.GetLineCount(), 1);
    EXPECT_EQ(field_.firstColumn, 0) << "a text that fits shows whole";
    // All seven characters of the text are shown.
    EXPECT_EQ(field_.shownColumns, 7);

    field_.SetText("192.168.100.200", true);
    EXPECT_EQ(field_.GetLineCount(), 1) << "never wrapped";
    EXPECT_EQ(field_.GetFirstLine(), 0);
    EXPECT_GT(field_.firstColumn, 0) << "the start slid out of view";
    // The first shown column plus the number shown gives the end of the visible part, here the
    // text's full length of 15.
    EXPECT_EQ(field_.firstColumn + field_.shownColumns, 15) << "the text's end is in view with the caret";
    EXPECT_GT(field_.caretX, 100);
    EXPECT_LE(field_.caretX, 200);
    // Kept for comparison: a shorter text needs less sliding, so the start must move back into
    // view.
    const std::int32_t slid = field_.firstColumn;
    field_.SetText("192.168.100.20", true);
    EXPECT_LT(field_.firstColumn, slid) << "a character taken away brings one back at the start";

    field_.caret = 0;
    // The same text as before, so only the caret's place explains the different part shown.
    field_.SetText("192.168.100.200", false);
    EXPECT_EQ(field_.firstColumn, 0) << "the caret at the start shows the start";
    EXPECT_EQ(field_.caretX, 100);
    EXPECT_LT(field_.shownColumns, 15);
}

TEST_F(TextEditLayoutTest, ABoxLowerThanALineShowsNone) {
    // The box is 12 / 2 = 6 pixels high, less than one line.
    field_.SetBox(0, 0, 300, kFontSize / 2);
    EXPECT_EQ(field_.GetVisibleLineCount(), 0);
}

} // namespace
} // namespace QN_UI
