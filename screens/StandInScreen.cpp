#include "screens/StandInScreen.h"

namespace screens {

void StandInScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

} // namespace screens
