/*
 * Tests a Radio, whose state is the index of the selected option and whose options are Switch
 * objects of their own. AddOption builds an option from the radio's pictures and sounds, so those
 * must be set beforehand. Mouse calls on the radio reach the options, and a click on an enabled
 * one changes the radio's state. Update then carries that state into the options: the selected one
 * is on and disabled, the others off and enabled.
 */
#include "shell/widgets/Radio.h"

#include <gtest/gtest.h>

namespace QN_UI {
namespace {

constexpr float kStep = 0.035f;

// A radio of three options side by side, 10 pixels wide each, with the tick pictures only.
class RadioTest : public testing::Test {
protected:
    RadioTest() {
        radio_.SetStateBitmap(Switch::StateOn, "tick.bmp", 0);
        radio_.SetStateBitmap(Switch::StateOnDisabled, "tick_grey.bmp", 0);
        radio_.SetClickSound("click.wav");
        for (std::uint32_t option = 0; option < 3; ++option) {
            // The left edges are 0, 20 and 40, which leaves gaps, so a click at x = 5, 25 or 45
            // falls in exactly one option.
            const std::int32_t left = static_cast<std::int32_t>(option) * 20;
            radio_.AddOption(option, left, 0, left + 10, 10);
        }
        // Applies the starting state 0, so each test begins with option 0 on and disabled.
        radio_.Update(kStep);
    }
    void ClickAt(std::int32_t x) {
        // Forgets the last click, so that clicked afterwards tells only about this one.
        radio_.ClearClicks();
        radio_.OnMouseMove({x, 5});
        radio_.OnLeftDown();
        radio_.OnLeftUp();
    }
    std::int32_t OptionState(std::uint32_t option) const { return radio_.options[option]->state; }

    Radio radio_;
};

TEST_F(RadioTest, OptionsAreMadeFromTheTemplatesAndSounds) {
    EXPECT_EQ(radio_.GetStateCount(), 3u);
    const Switch& option = *radio_.options[1];
    EXPECT_EQ(option.GetStateBitmap(Switch::StateOff), nullptr);
    ASSERT_NE(option.GetStateBitmap(Switch::StateOn), nullptr);
    // A gadget places its picture on its own rectangle, so a picture shared between options could
    // not stand in several places.
    EXPECT_NE(option.GetStateBitmap(Switch::StateOn), radio_.GetStateBitmap(Switch::StateOn)) << "its own picture";
    EXPECT_EQ(option.GetStateBitmap(Switch::StateOn)->fileName, QN_Util::String("tick.bmp"));
    EXPECT_EQ(option.clickSound, QN_Util::String("click.wav"));
    EXPECT_EQ(radio_.GetOptionRect(1), (GadgetRect{20, 0, 30, 10}));
    EXPECT_EQ(radio_.GetOptionRect(7), (GadgetRect{}));

    radio_.SetStateBitmap(Switch::StateOff, "box.bmp", 0);
    // Index 1 exists already, so the call moves that option instead of building a new one with the
    // box picture.
    radio_.AddOption(1, 100, 0, 110, 10);
    EXPECT_EQ(radio_.options[1]->GetStateBitmap(Switch::StateOff), nullptr) << "a later template does not reach it";
    EXPECT_EQ(radio_.GetOptionRect(1), (GadgetRect{100, 0, 110, 10})) << "an existing option is only moved";
}

TEST_F(RadioTest, AClickSelectsAnotherOptionAndTheSelectedOneIsDisabled) {
    EXPECT_EQ(OptionState(0), Switch::StateOn);
    EXPECT_FALSE(radio_.options[0]->enabled);
    ClickAt(5);
    EXPECT_FALSE(radio_.clicked) << "the selected option does not click";
    // 45 lies in option 2, which spans 40 to 50.
    ClickAt(45);
    EXPECT_TRUE(radio_.clicked);
    EXPECT_EQ(radio_.state, 2);
    radio_.Update(kStep);
    EXPECT_EQ(OptionState(2), Switch::StateOn);
    EXPECT_EQ(OptionState(0), Switch::StateOff);
    EXPECT_TRUE(radio_.options[0]->enabled);

    // Option 1 spans 20 to 30; its hover and right click show up on the radio itself.
    radio_.OnMouseMove({25, 5});
    EXPECT_TRUE(radio_.hover);
    radio_.OnRightDown();
    radio_.OnRightUp();
    EXPECT_TRUE(radio_.rightClicked);
    EXPECT_EQ(radio_.state, 2) << "a right click selects nothing";
}

TEST_F(RadioTest, DisablingShowsTheGreyPicturesAndEnablingRestoresThem) {
    radio_.Disable();
    radio_.Update(kStep);
    EXPECT_EQ(OptionState(0), Switch::StateOnDisabled);
    EXPECT_EQ(OptionState(1), Switch::StateOffDisabled);
    // Would select option 1 if the radio were enabled; the state stays 0.
    ClickAt(25);
    EXPECT_EQ(radio_.state, 0);
    radio_.Enable();
    radio_.Update(kStep);
    EXPECT_EQ(OptionState(0), Switch::StateOn);
    EXPECT_EQ(OptionState(1), Switch::StateOff);
    // Enabling the radio does not enable every option: the selected one stays disabled, so it
    // still cannot be clicked.
    EXPECT_TRUE(radio_.options[1]->enabled);
    EXPECT_FALSE(radio_.options[0]->enabled);

    // The options are 0 to 2, so 9 matches none, and option 0 is switched off without another
    // taking its place.
    radio_.SetState(9);
    radio_.Update(kStep);
    EXPECT_EQ(OptionState(0), Switch::StateOff) << "a state beyond the options selects none";
}

TEST_F(RadioTest, EmptyEntriesAreSkippedByEveryLoop) {
    // Option 6 stretches the list from 3 to 7 entries and leaves 3, 4 and 5 empty. The calls below
    // go through the list and must pass over those null entries.
    radio_.AddOption(6, 200, 0, 210, 10);
    EXPECT_EQ(radio_.GetStateCount(), 7u);
    EXPECT_FALSE(radio_.options[4]);
    radio_.Hide();
    radio_.Show();
    radio_.MuteSound();
    radio_.UnmuteSound();
    radio_.SetHoverSoundAll("hover.wav");
    radio_.Update(kStep);
    radio_.Render();
    ClickAt(205);
    EXPECT_EQ(radio_.state, 6);
    EXPECT_EQ(radio_.options[6]->hoverSound, QN_Util::String("hover.wav"));
    radio_.SetStateCount(2);
    EXPECT_EQ(radio_.GetStateCount(), 2u);
}

} // namespace
} // namespace QN_UI
