#include "shell/audio/MusicManager.h"

#include "util/2d/Mixer.h"

#include <SDL2/SDL_mixer.h>

namespace shell {
namespace {
// Mixer channels beyond the audio layer's, for films that play while it is open.
constexpr int kFilmChannels = 2;
} // namespace

MusicManager::~MusicManager() {
    Close();
}

bool MusicManager::Initialize(void* /*window*/, std::int32_t /*performanceChannels*/, std::int32_t /*defaultPathType*/,
                              std::uint32_t /*features*/) {
    if (open_) {
        return true;
    }
    if (!QN_Util::OpenMixer()) {
        return false;
    }
    Mix_AllocateChannels(reservedChannels_ + kFilmChannels);
    Mix_ReserveChannels(reservedChannels_);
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
    if (!open_) {
        return;
    }
    for (int channel = 0; channel < reservedChannels_; ++channel) {
        Mix_HaltChannel(channel);
    }
    Mix_ReserveChannels(0);
    QN_Util::CloseMixer();
    open_ = false;
}

} // namespace shell
