#include "screens/StaticScreens.h"
#include "shell/widgets/TextEdit.h"
#include "tests/screens/support/FrontEndGlFixture.h"
#include "tools/datakit/screens/MultiplayerChoicePictures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace screens {
namespace {

using Choice = MultiplayerScreen;

constexpr std::uint32_t kInkTolerance = 40;
constexpr QN_UI::GadgetRect kSwitch{418, 360, 552, 441};
constexpr QN_UI::GadgetRect kNameField{414, 245, 564, 270};
constexpr QN_UI::GadgetRect kAddressField{390, 513, 630, 537};

// The multiplayer choice drawn from the data set's pictures in the engine's frame.
class MultiplayerScreenGlTest : public test::FrontEndGlFixture {
protected:
    std::int32_t InkIn(const QN_UI::GadgetRect& rect) const {
        std::int32_t count = 0;
        for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
            for (std::int32_t x = rect.left; x < rect.right; ++x) {
                count +=
                    platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, x, y), 0x000000, kInkTolerance);
            }
        }
        return count;
    }
    // Whether the switch shows the page's look at rest (host) or its JOIN picture.
    bool SwitchAtRest() const {
        return Shows(datakit::kMultiplayerPageFile, 0, 0, {kSwitch.left, kSwitch.top, kSwitch.right, kSwitch.bottom});
    }
    bool SwitchShowsJoin() const { return Shows(datakit::kJoinSwitchFile, kSwitch.left, kSwitch.top); }
    // The first and the last column of the rectangle that show ink; -1 for both when none does.
    std::pair<std::int32_t, std::int32_t> InkColumns(const datakit::PictureRect& rect) const {
        std::pair<std::int32_t, std::int32_t> columns{-1, -1};
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            if (InkIn({x, rect.top, x + 1, rect.bottom}) > 0) {
                columns = {columns.first < 0 ? x : columns.first, x};
            }
        }
        return columns;
    }
};

// The page with the switch at rest (host) and the name in black; the switch to join lays its picture over it and the
// address field shows the host address to edit.
TEST_F(MultiplayerScreenGlTest, ThePageShowsTheNameAndTheModeChosen) {
    record_->playerName = "Sam";
    record_->hostAddress = "10.0.0.7";
    record_->musicOn = false;
    rig_.stack.Open(&multiplayerScreen, 0);
    rig_.Passes(14);
    ASSERT_FALSE(messageBoxScreen.IsShown()) << messageBoxScreen.text.ToChars();
    Draw();
    EXPECT_TRUE(Shows(datakit::kMultiplayerPageFile, 0, 0));
    EXPECT_TRUE(SwitchAtRest()) << "host";
    EXPECT_FALSE(SwitchShowsJoin()) << "host";
    EXPECT_GT(InkIn(kNameField), 20) << "the name";

    rig_.Click((kSwitch.left + kSwitch.right) / 2, (kSwitch.top + kSwitch.bottom) / 2);
    ASSERT_FALSE(multiplayerScreen.hostMode);
    Draw();
    EXPECT_TRUE(SwitchShowsJoin()) << "join";
    EXPECT_FALSE(SwitchAtRest()) << "join";
    EXPECT_GT(InkIn(kAddressField), 20) << "the host address";
}

// The longest dotted address shows whole in its field, on the field's paper, from the field's left to the caret near
// its right, rather than wrapped to its last digit; a character more slides the start out of view, the caret kept in.
TEST_F(MultiplayerScreenGlTest, TheLongestAddressShowsWhole) {
    record_->hostAddress = "192.168.100.200";
    record_->musicOn = false;
    rig_.stack.Open(&multiplayerScreen, 0);
    rig_.Passes(14);
    rig_.Click((kSwitch.left + kSwitch.right) / 2, (kSwitch.top + kSwitch.bottom) / 2);
    ASSERT_FALSE(multiplayerScreen.hostMode);
    rig_.Click((kAddressField.left + kAddressField.right) / 2, (kAddressField.top + kAddressField.bottom) / 2);
    auto* address = static_cast<QN_UI::TextEdit*>(multiplayerScreen.GetGadget(Choice::kAddressEntry));
    ASSERT_TRUE(address->focused);
    // Drawn as the caret blinks on.
    address->caretOn = true;
    Draw();
    const datakit::PictureRect paper = datakit::kMultiplayerAddressPaper;
    const auto [first, last] = InkColumns(paper);
    EXPECT_LE(first, kAddressField.left + 8) << "the field's left";
    EXPECT_GE(last, kAddressField.right - 24) << "the digits run to the caret at the field's right";
    EXPECT_LE(last, kAddressField.right) << "nothing beyond the field";
    EXPECT_EQ(InkIn({paper.left, paper.bottom, paper.right, paper.bottom + 10}), 0) << "no second line";
    EXPECT_EQ(address->firstColumn, 0);
    EXPECT_EQ(address->shownColumns, 15) << "every character in view";

    test::ScreenKeyboard keys;
    keys.input.Keyboard()->AppendChar(u'7');
    rig_.Pass();
    EXPECT_EQ(std::string(address->GetText().ToChars()), "192.168.100.2007");
    EXPECT_GT(address->firstColumn, 0) << "the start slid out of view";
    EXPECT_EQ(address->firstColumn + address->shownColumns, 16) << "the end in view";
    EXPECT_LE(address->caretX, kAddressField.right);
}

} // namespace
} // namespace screens
