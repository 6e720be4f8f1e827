#include "screens/StaticScreens.h"
#include "tests/screens/support/FrontEndGlFixture.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

constexpr const char* kPage = "menus/options/optionsscreen_tavo.bmp";
constexpr const char* kMinusOff = "menus/gizmos/minus_off.bmp";
constexpr testsupport::PicturePart kViewRangeMinus{97, 617, 121, 643};
constexpr std::int32_t kViewRangePlusX = 197;
constexpr std::int32_t kViewRangePlusY = 630;

// The options screen drawn from the data set's pictures in the engine's frame.
class OptionsScreenGlTest : public test::FrontEndGlFixture {};

// The view range's minus at the least range shows greyed, where the page's look at rest would pass for a button that
// works; a step up gives it the page's look back.
TEST_F(OptionsScreenGlTest, AStepButtonAtItsEndLooksDisabled) {
    record_->soldierViewRange = 100.0f;
    record_->musicOn = false;
    rig_.stack.Open(&optionsScreen, 0);
    rig_.Passes(14);
    ASSERT_FALSE(optionsScreen.IsFading());
    Draw();
    EXPECT_TRUE(Shows(kMinusOff, kViewRangeMinus.left, kViewRangeMinus.top)) << "at the least range";
    EXPECT_FALSE(Shows(kPage, 0, 0, kViewRangeMinus));

    rig_.Click(kViewRangePlusX, kViewRangePlusY);
    ASSERT_EQ(optionsScreen.viewRange, 150);
    rig_.MoveTo(512, 100);
    rig_.Pass();
    Draw();
    EXPECT_FALSE(Shows(kMinusOff, kViewRangeMinus.left, kViewRangeMinus.top)) << "a step up";
    EXPECT_TRUE(Shows(kPage, 0, 0, kViewRangeMinus));
}

} // namespace
} // namespace screens
