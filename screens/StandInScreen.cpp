#include "screens/StandInScreen.h"

namespace screens {

void StandInScreen::Load() {
    if (loaded) {
        return;
    }
    GameWindowClass::Load();
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

} // namespace screens
