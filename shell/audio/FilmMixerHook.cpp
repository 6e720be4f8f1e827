#include "shell/audio/FilmMixerHook.h"

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <span>

namespace shell {
namespace {

struct MixerFormat {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
};

MixerFormat OpenFormat() {
    MixerFormat opened;
    if (Mix_QuerySpec(&opened.rate, &opened.format, &opened.channels) == 0) {
        return {};
    }
    return opened;
}

// Runs on the mixer's thread, before the channels are mixed in on top.
void SDLCALL PullFilm(void* stream, Uint8* bytes, int length) {
    static_cast<QN_Util::FilmSoundStream*>(stream)->Pull(
        std::span(reinterpret_cast<std::int16_t*>(bytes), static_cast<std::size_t>(length) / sizeof(std::int16_t)));
}

} // namespace

int FilmMixerHook::Rate() const {
    return OpenFormat().rate;
}

int FilmMixerHook::Channels() const {
    return OpenFormat().channels;
}

bool FilmMixerHook::Play(QN_Util::FilmSoundStream& stream) {
    // Films deliver 16-bit samples, the format the audio layer opens the mixer in.
    if (OpenFormat().format != AUDIO_S16SYS) {
        return false;
    }
    Mix_HookMusic(PullFilm, &stream);
    playing_ = &stream;
    return true;
}

void FilmMixerHook::Stop(QN_Util::FilmSoundStream& stream) {
    if (playing_ == &stream) {
        StopAll();
    }
}

void FilmMixerHook::StopAll() {
    // The hook is changed under the mixer's lock: once this returns, no pull is running or to come.
    Mix_HookMusic(nullptr, nullptr);
    playing_ = nullptr;
}

} // namespace shell
