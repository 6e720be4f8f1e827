/*
 * Keeps one volume and one pan for a group of mixer channels and sends both to every member when
 * either is set, or to a channel as it joins.
 */
#include "shell/audio/AudioPath.h"

#include "shell/audio/AudioLevels.h"

#include <SDL2/SDL_mixer.h>

namespace shell {

AudioPath::~AudioPath() {
    for (const int channel : channels_) {
        // Full level on both sides switches SDL_mixer's panning off, so the channel's next user
        // does not inherit this pan.
        Mix_SetPanning(channel, kMixerFullLevel, kMixerFullLevel);
    }
}

bool AudioPath::SetVolume(std::int32_t hundredthsOfDecibel) {
    volume_ = hundredthsOfDecibel;
    for (const int channel : channels_) {
        Apply(channel);
    }
    return true;
}

bool AudioPath::SoundBuffer::SetPan(std::int32_t pan) {
    pan_ = pan;
    for (const int channel : path_.channels_) {
        path_.Apply(channel);
    }
    return true;
}

void AudioPath::Join(int mixerChannel) {
    channels_.insert(mixerChannel);
    Apply(mixerChannel);
}

void AudioPath::Leave(int mixerChannel) {
    channels_.erase(mixerChannel);
}

void AudioPath::Apply(int mixerChannel) const {
    Mix_Volume(mixerChannel, MixerVolume(volume_));
    const StereoLevels levels = PanLevels(buffer_.GetPan());
    Mix_SetPanning(mixerChannel, static_cast<Uint8>(levels.left), static_cast<Uint8>(levels.right));
}

} // namespace shell
