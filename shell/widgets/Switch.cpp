/*
 * Carries on and off over to their disabled forms and back, so the value survives disabling.
 */
#include "shell/widgets/Switch.h"

namespace QN_UI {

void Switch::Update(float /*seconds*/) {
    if (stateLocked) {
        return;
    }
    if (!enabled) {
        if (state == StateOff) {
            state = StateOffDisabled;
        } else if (state == StateOn) {
            state = StateOnDisabled;
        }
        return;
    }
    if (state == StateOffDisabled) {
        state = StateOff;
    } else if (state == StateOnDisabled) {
        state = StateOn;
    }
    // The click flag is read but not cleared, so it must be cleared before the next update or the
    // switch flips again.
    if (clicked) {
        if (state == StateOff) {
            state = StateOn;
        } else if (state == StateOn) {
            state = StateOff;
        }
    }
}

} // namespace QN_UI
