/*
 * Opens the SDL mixer unless it is already open, and makes paths and segments only while it is.
 * The window, path types and feature flags are accepted but not used. Closing silences the
 * channels and withdraws the film hook before the mixer goes, and the destructor closes whatever
 * is still open.
 */
#include "shell/audio/MusicManager.h"

#include <SDL2/SDL_mixer.h>

namespace shell {
namespace {
constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 2;
constexpr int kMixerBufferSamples = 2048;
} // namespace

MusicManager::~MusicManager() {
    Close();
}

bool MusicManager::Initialize(void* /*window*/, std::int32_t /*performanceChannels*/, std::int32_t /*defaultPathType*/,
                              std::uint32_t /*features*/) {
    if (open_) {
        return true;
    }
    if (Mix_OpenAudio(kMixerRate, AUDIO_S16SYS, kMixerChannels, kMixerBufferSamples) != 0) {
        return false;
    }
    // SDL_mixer starts with eight channels, so the count is set before a segment addresses a
    // higher one.
    Mix_AllocateChannels(mixerChannels_);
    QN_Util::filmMixer.Install(filmHook_);
    open_ = true;
    return true;
}

std::unique_ptr<AudioPath>
MusicManager::CreateStandardAudioPath(std::int32_t /*type*/, std::int32_t /*performanceChannels*/, bool /*activate*/) {
    return open_ ? std::make_unique<AudioPath>() : nullptr;
}

std::unique_ptr<MusicSegment> MusicManager::CreateSegmentFromFile(const std::string& path, bool /*downloadNow*/,
                                                                  bool /*midi*/, int mixerChannel) {
    return open_ ? MusicSegment::FromFile(path, mixerChannel) : nullptr;
}

void MusicManager::Close() {
    // Makes closing repeatable: the destructor after an explicit Close finds nothing to do.
    if (!open_) {
        return;
    }
    for (int channel = 0; channel < mixerChannels_; ++channel) {
        Mix_HaltChannel(channel);
    }
    // A film still playing falls silent: the mixer is the layer's, and goes with it.
    if (QN_Util::filmMixer.Remove(filmHook_)) {
        filmHook_.StopAll();
    }
    Mix_CloseAudio();
    open_ = false;
}

} // namespace shell
