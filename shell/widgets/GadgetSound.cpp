/*
 * Looks the player up on every call, so it may change between sounds.
 */
#include "shell/widgets/GadgetSound.h"

namespace QN_UI {

void PlayGadgetSound(const QN_Util::String& fileName) {
    GadgetSoundPlayer* player = gadgetSoundPlayer.Get();
    if (player != nullptr && !fileName.IsEmpty()) {
        player->PlayWav(fileName);
    }
}

} // namespace QN_UI
