#include "screens/StaticScreens.h"
#include "tests/screens/support/FrontEndGlFixture.h"
#include "tools/datakit/screens/MultiplayerChoicePictures.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace screens
