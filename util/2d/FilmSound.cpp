#include "util/2d/FilmSound.h"

#include "util/2d/FilmDecoder.h"
#include "util/2d/Mixer.h"

#include <SDL2/SDL_mixer.h>

namespace QN_Util {

namespace {
constexpr int kAnyChannel = -1;
constexpr int kPlayOnce = 0;
} // namespace

std::unique_ptr<FilmSound> FilmSound::Play(const std::string& path) {
    std::unique_ptr<FilmSound> sound(new FilmSound);
    int rate = 0;
    Uint16 format = 0;
    bool mixerOpen = Mix_QuerySpec(&rate, &format, &sound->channels_) != 0;
    if (!mixerOpen) {
        sound->openedMixer_ = OpenMixer();
        mixerOpen = sound->openedMixer_ && Mix_QuerySpec(&rate, &format, &sound->channels_) != 0;
    }
    if (!mixerOpen) {
        rate = kMixerRate;
        format = AUDIO_S16SYS;
        sound->channels_ = kMixerChannels;
    }
    sound->samples_ = DecodeFilmSound(path, rate, sound->channels_);
    if (sound->samples_.empty()) {
        return nullptr;
    }
    // The track is decoded to the mixer's own rate and channels; a mixer of another sample format stays silent.
    if (mixerOpen && format == AUDIO_S16SYS) {
        sound->chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples_.data()),
                                          static_cast<Uint32>(sound->samples_.size() * sizeof(std::int16_t)));
        if (sound->chunk_ != nullptr) {
            sound->channel_ = Mix_PlayChannel(kAnyChannel, sound->chunk_, kPlayOnce);
        }
    }
    return sound;
}

FilmSound::~FilmSound() {
    if (channel_ >= 0) {
        Mix_HaltChannel(channel_);
    }
    if (chunk_ != nullptr) {
        Mix_FreeChunk(chunk_);
    }
    if (openedMixer_) {
        CloseMixer();
    }
}

std::int64_t FilmSound::SampleCount() const {
    return channels_ > 0 ? static_cast<std::int64_t>(samples_.size()) / channels_ : 0;
}

} // namespace QN_Util
