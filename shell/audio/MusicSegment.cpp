#include "shell/audio/MusicSegment.h"

#include "platform/fs/FileSystem.h"
#include "shell/audio/AudioPath.h"

#include <SDL2/SDL_mixer.h>

namespace shell {
namespace {
constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 0;
// The mixer has no beats: a stop "at the next beat" fades out this quickly instead of cutting the sound off.
constexpr int kBeatStopFadeMs = 50;
} // namespace

std::unique_ptr<MusicSegment> MusicSegment::FromFile(const std::string& path, int mixerChannel) {
    platform::fs::FilePtr file = platform::fs::OpenFile(path, "rb", platform::fs::Origin::Program);
    if (!file) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file.release(), SDL_TRUE);
    if (stream == nullptr) {
        return nullptr;
    }
    // The sound is decoded whole, so the file can go at once. Closed here rather than by the mixer, which forgets
    // to close a file of a format it does not know.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    if (chunk == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<MusicSegment>(new MusicSegment(chunk, mixerChannel));
}

MusicSegment::~MusicSegment() {
    if (IsPlaying()) {
        Mix_HaltChannel(channel_);
    }
    if (path_ != nullptr) {
        path_->Leave(channel_);
    }
    Mix_FreeChunk(chunk_);
}

bool MusicSegment::Download(AudioPath& /*path*/) {
    return true;
}

void MusicSegment::Unload(AudioPath& /*path*/) {}

bool MusicSegment::Play(AudioPath& path, std::uint32_t /*flags*/) {
    if (path_ != &path) {
        if (path_ != nullptr) {
            path_->Leave(channel_);
        }
        path_ = &path;
    }
    // A channel that stops loses its pan, so the sound before is stopped first and the path's settings come
    // after: starting on a playing channel would stop it and take them away again.
    Mix_HaltChannel(channel_);
    path.Join(channel_);
    return Mix_PlayChannel(channel_, chunk_, forever_ ? kLoopForever : kPlayOnce) == channel_;
}

void MusicSegment::Stop(std::uint32_t flags) {
    if (!IsPlaying()) {
        return;
    }
    if (flags == kStopAtBeat) {
        Mix_FadeOutChannel(channel_, kBeatStopFadeMs);
    } else {
        Mix_HaltChannel(channel_);
    }
}

bool MusicSegment::IsPlaying() const {
    return Mix_Playing(channel_) != 0 && Mix_GetChunk(channel_) == chunk_;
}

} // namespace shell
