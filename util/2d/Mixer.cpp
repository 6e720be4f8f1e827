/*
 * Opens and closes SDL_mixer's output in the shared sample format, with a buffer of 2048 sample
 * frames.
 */
#include "util/2d/Mixer.h"

#include <SDL2/SDL_mixer.h>

namespace QN_Util {
namespace {
constexpr int kMixerBufferSamples = 2048;
} // namespace

bool OpenMixer() {
    return Mix_OpenAudio(kMixerRate, AUDIO_S16SYS, kMixerChannels, kMixerBufferSamples) == 0;
}

void CloseMixer() {
    Mix_CloseAudio();
}

} // namespace QN_Util
