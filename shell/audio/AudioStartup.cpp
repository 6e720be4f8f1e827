/*
 * Opens the audio layer and then routes widget sounds into it; stopping undoes both in reverse
 * order. A failed opening installs nothing.
 */
#include "shell/audio/AudioStartup.h"

#include "shell/audio/Audio.h"
#include "shell/widgets/GadgetSound.h"

#include <cstdint>

namespace shell {
namespace {

constexpr std::int32_t kStartupChannels = 24;
constexpr const char* kMusicFolder = "Data\\Music";
constexpr const char* kEffectsFolder = "Data\\Effects";

// Widget sounds are interface sounds.
class InterfaceSoundPlayer : public QN_UI::GadgetSoundPlayer {
public:
    void PlayWav(const QN_Util::String& fileName) override { play_wav(fileName.ToChars()); }
};

InterfaceSoundPlayer interfaceSounds;

} // namespace

bool StartAudio(void* window) {
    if (open_audio(window, kStartupChannels, kMusicFolder, kEffectsFolder, "", true) == 0) {
        return false;
    }
    QN_UI::gadgetSoundPlayer.Install(interfaceSounds);
    return true;
}

void StopAudio() {
    // The player goes first, so that widgets no longer reach a layer that is closing.
    QN_UI::gadgetSoundPlayer.Remove(interfaceSounds);
    close_audio();
}

} // namespace shell
