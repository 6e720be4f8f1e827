/*
 * Drives the briefing text pop-up through a screen rig and checks its layout, its two text boxes
 * and how it closes. The fixture puts one text in each of the screen's two briefing strings and
 * opens the pop-up, so each test starts with filled boxes. Tests then type straight into a box or
 * click a gadget at its centre, and read the result from the gadgets or, after closing, from the
 * strings. The screen object is shared by the tests and outlives the fixture.
 */
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/TextEdit.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <string>

namespace screens {
namespace {

using Pop = BriefingTextScreen;

class BriefingTextScreenTest : public testing::Test {
protected:
    // The strings are set before Open because the boxes are expected to show them once the pop-up
    // is up.
    BriefingTextScreenTest() {
        briefingTextScreen.AlliedBriefing = "Take the ridge.";
        briefingTextScreen.AxisBriefing = "Hold the ridge.";
        rig_.stack.Open(&briefingTextScreen, 0);
        rig_.Pass();
    }

    // The cast is unchecked, so the index must be that of a text box, not of a button.
    static QN_UI::TextEdit& Box(std::size_t index) {
        return *static_cast<QN_UI::TextEdit*>(briefingTextScreen.GetGadget(index));
    }
    // Calls the box's text handler directly, without going through keyboard input.
    static void Type(std::size_t box, const QN_Util::String& text) {
        briefingTextScreen.SetFocus(&Box(box));
        Box(box).OnText(text);
    }
    // The centre is computed in whole pixels: the rectangle {223, 417, 244, 452} is clicked at
    // (233, 434).
    void ClickGadget(std::size_t index) {
        const QN_Util::BitmapRect& rect = briefingTextScreen.GetGadget(index)->rect;
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    test::ScreenRig rig_;
};

TEST_F(BriefingTextScreenTest, TwoBoxesWithTheirScrollButtonsOverThePage) {
    EXPECT_EQ(shell::ScreenState, kBriefingTextState);
    EXPECT_EQ(briefingTextScreen.pages[0]->fileName.ToChars(), std::string("Common\\Briefing_Txt_TAVO.bmp"));
    // Rows stand in gadget index order; a null picture marks a text box, for which only the
    // rectangle is compared.
    const struct {
        QN_Util::BitmapRect rect;
        const char* picture;
    } buttons[] = {
        {{584, 601, 602, 620}, "Gizmos\\Editor_But_2.bmp"},
        {{699, 601, 717, 620}, "Gizmos\\Editor_But_2.bmp"},
        {{262, 189, 784, 348}, nullptr},
        {{223, 154, 244, 189}, "Gizmos\\Scroll_Arrow_Up_2.bmp"},
        {{223, 189, 244, 224}, "Gizmos\\Scroll_Arrow_Down_2.bmp"},
        {{262, 417, 784, 576}, nullptr},
        {{223, 382, 244, 417}, "Gizmos\\Scroll_Arrow_Up_2.bmp"},
        {{223, 417, 244, 452}, "Gizmos\\Scroll_Arrow_Down_2.bmp"},
    };
    ASSERT_EQ(briefingTextScreen.gadgets.size(), std::size(buttons));
    for (std::size_t index = 0; index < std::size(buttons); ++index) {
        const QN_UI::Gadget& gadget = *briefingTextScreen.GetGadget(index);
        EXPECT_EQ(gadget.rect, buttons[index].rect) << index;
        if (buttons[index].picture != nullptr) {
            EXPECT_EQ(gadget.stateBitmaps[1]->fileName.ToChars(), std::string(buttons[index].picture)) << index;
            EXPECT_EQ(gadget.clickSound.ToChars(), std::string("ClickD.wav")) << index;
        }
    }
    EXPECT_EQ(Box(Pop::kAlliedBox).GetText(), QN_Util::String("Take the ridge."));
    EXPECT_EQ(Box(Pop::kAxisBox).GetText(), QN_Util::String("Hold the ridge."));
    EXPECT_EQ(briefingTextScreen.focus.Get(), &Box(Pop::kAlliedBox));
}

// The first button drops the edits, the second keeps both boxes, also the one not edited; either closes the pop-up
// at the next update.
TEST_F(BriefingTextScreenTest, TheButtonsCloseKeepingOrDroppingTheEdits) {
    const struct {
        std::size_t button;
        const char* allied;
        const char* axis;
    } cases[] = {
        {Pop::kDropButton, "Take the ridge.", "Hold the ridge."},
        {Pop::kKeepButton, "Take the ridge. Now", "Hold the ridge."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The fixture has already opened the pop-up for the first case; the second must reopen it.
        // Dropping comes first, so the strings still hold the original texts when the keeping case
        // starts.
        if (!briefingTextScreen.visible) {
            rig_.stack.Open(&briefingTextScreen, 0);
            rig_.Pass();
        }
        Type(Pop::kAlliedBox, " Now");
        ClickGadget(c.button);
        EXPECT_FALSE(test::ScreenRig::IsOpen(briefingTextScreen));
        EXPECT_FALSE(briefingTextScreen.loaded);
        EXPECT_EQ(briefingTextScreen.AlliedBriefing, QN_Util::String(c.allied));
        EXPECT_EQ(briefingTextScreen.AxisBriefing, QN_Util::String(c.axis));
    }
}

// What a battle file cannot hold cannot be typed: the double quote, line breaks, and text beyond the game's 1,024.
TEST_F(BriefingTextScreenTest, TheBoxesRefuseWhatTheFileCannotHold) {
    // Only the refused characters are left out, the rest of the input goes in: "A BC" follows the
    // existing text.
    Type(Pop::kAxisBox, u"A \"B\"\r\nC");
    EXPECT_EQ(Box(Pop::kAxisBox).GetText(), QN_Util::String("Hold the ridge.A BC"));
    // The box already holds 15 characters, so 1,009 of the 1,100 fit: overlong input is cut, not
    // refused whole.
    Type(Pop::kAlliedBox, QN_Util::String(std::u16string(1100, u'x')));
    EXPECT_EQ(Box(Pop::kAlliedBox).GetText().Length(), 1024);
}

TEST_F(BriefingTextScreenTest, ScrollButtonsStopAtTheFirstLineAndTheLastFullPage) {
    QN_UI::TextEdit& box = Box(Pop::kAxisBox);
    const std::int32_t alliedFirst = Box(Pop::kAlliedBox).GetFirstLine();
    // Six lines with four visible make line index 2 the last allowed first line (6 - 4), so two of
    // the four clicks below have no effect.
    box.lines.assign(6, QN_Util::String("line"));
    box.visibleLineCount = 4;
    for (int click = 0; click < 4; ++click) {
        ClickGadget(Pop::kAxisDown);
    }
    EXPECT_EQ(box.GetFirstLine(), 2);
    ClickGadget(Pop::kAxisUp);
    EXPECT_EQ(box.GetFirstLine(), 1);
    ClickGadget(Pop::kAxisUp);
    ClickGadget(Pop::kAxisUp);
    EXPECT_EQ(box.GetFirstLine(), 0);
    // The axis box's buttons must leave the other box's scroll position alone.
    EXPECT_EQ(Box(Pop::kAlliedBox).GetFirstLine(), alliedFirst);
}

} // namespace
} // namespace screens
