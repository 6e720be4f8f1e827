/*
 * Runs tables of input flags through Button::Update and Switch::Update and compares the state each
 * one settles on. A button derives its state afresh from enabled, hover and pressed, while a
 * switch also depends on the state it had before. In both, stateLocked keeps Update from changing
 * the state.
 */
#include "shell/widgets/Button.h"
#include "shell/widgets/Switch.h"

#include <gtest/gtest.h>

namespace QN_UI {
namespace {

constexpr float kStep = 0.035f;

TEST(ButtonTest, PictureFollowsTheMouse) {
    struct Case {
        const char* name;
        bool enabled;
        bool hover;
        bool pressed;
        bool hoverPicture;
        std::int32_t state;
    };
    // Disabled outranks the mouse flags, and pressed counts only while the mouse is also over the
    // button. Hovering shows only if a hover picture was set; otherwise the button stays normal.
    const Case cases[] = {
        {"normal", true, false, false, true, Button::StateNormal},
        {"hovered", true, true, false, true, Button::StateHovered},
        {"hovered without a hover picture", true, true, false, false, Button::StateNormal},
        {"pressed", true, true, true, true, Button::StatePressed},
        {"held after leaving", true, false, true, true, Button::StateNormal},
        {"disabled", false, true, true, true, Button::StateDisabled},
    };
    for (const Case& c : cases) {
        Button button;
        EXPECT_EQ(button.GetStateCount(), 5u);
        if (c.hoverPicture) {
            button.SetStateBitmap(Button::StateHovered, "missing.bmp", 0);
        }
        button.hover = c.hover;
        button.pressed = c.pressed;
        button.enabled = c.enabled;
        button.Update(kStep);
        EXPECT_EQ(button.state, c.state) << c.name;
    }
    Button locked;
    locked.stateLocked = true;
    // The lock stops Update, not SetState: the spare state set by hand survives even though the
    // button is disabled before the update.
    locked.SetState(Button::StateSpare);
    locked.Disable();
    locked.Update(kStep);
    EXPECT_EQ(locked.state, Button::StateSpare);
    EXPECT_STREQ(locked.GetClassInfo()->name, "Button");
    EXPECT_TRUE(locked.IsKindOf(&Gadget::classInfo));
}

TEST(SwitchTest, ClicksToggleAndDisablingKeepsTheValue) {
    struct Case {
        const char* name;
        std::int32_t before;
        bool enabled;
        bool clicked;
        bool locked;
        std::int32_t after;
    };
    // Each value has a disabled twin, so on or off survives disabling. When a switch is enabled
    // and clicked in the same step, the twin is undone before the toggle: StateOffDisabled becomes
    // off, then on.
    const Case cases[] = {
        {"off clicked", Switch::StateOff, true, true, false, Switch::StateOn},
        {"on clicked", Switch::StateOn, true, true, false, Switch::StateOff},
        {"on disabled", Switch::StateOn, false, false, false, Switch::StateOnDisabled},
        {"off disabled", Switch::StateOff, false, false, false, Switch::StateOffDisabled},
        {"on again enabled", Switch::StateOnDisabled, true, false, false, Switch::StateOn},
        {"disabled then clicked the same step", Switch::StateOffDisabled, true, true, false, Switch::StateOn},
        {"locked ignores clicks", Switch::StateOff, true, true, true, Switch::StateOff},
    };
    for (const Case& c : cases) {
        // A new switch per case, so no click or lock carries over.
        Switch toggle;
        EXPECT_EQ(toggle.GetStateCount(), 4u);
        toggle.SetState(c.before);
        toggle.enabled = c.enabled;
        toggle.clicked = c.clicked;
        toggle.stateLocked = c.locked;
        toggle.Update(kStep);
        EXPECT_EQ(toggle.state, c.after) << c.name;
    }
}

} // namespace
} // namespace QN_UI
