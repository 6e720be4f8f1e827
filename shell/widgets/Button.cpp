/*
 * Picks the button's state at each update: disabled comes before pressed, pressed before hovered,
 * and a locked state is left alone.
 */
#include "shell/widgets/Button.h"

namespace QN_UI {

void Button::Update(float /*seconds*/) {
    if (stateLocked) {
        return;
    }
    if (!enabled) {
        state = StateDisabled;
    } else if (hover && pressed) {
        state = StatePressed;
    } else if (hover && PictureAt(StateHovered) != nullptr) {
        // Without a hovered picture the button stays on its normal one.
        state = StateHovered;
    } else {
        state = StateNormal;
    }
}

} // namespace QN_UI
