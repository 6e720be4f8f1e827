#pragma once

#include "shell/audio/AudioPath.h"
#include "shell/audio/FilmMixerHook.h"
#include "shell/audio/MusicSegment.h"

#include <cstdint>
#include <memory>
#include <string>

namespace shell {

// Our stand-in for the SDK's music manager: the mixer, opened and closed by it alone, with one mixer channel per
// channel of the audio layer. While it is open it lends the mixer's music hook to films.
class MusicManager {
public:
    // Default path type: shared stereo with reverb; standard path type: dynamic stereo; every audio feature.
    static constexpr std::int32_t kPathSharedStereoReverb = 1;
    static constexpr std::int32_t kPathDynamicStereo = 8;
    static constexpr std::uint32_t kAllAudioFeatures = 0x3f;

    explicit MusicManager(int mixerChannels) : mixerChannels_(mixerChannels) {}
    ~MusicManager();
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // False when the mixer cannot be opened (no audio device).
    bool Initialize(void* window, std::int32_t performanceChannels, std::int32_t defaultPathType,
                    std::uint32_t features);
    // Null when the manager is not initialised.
    std::unique_ptr<AudioPath> CreateStandardAudioPath(std::int32_t type, std::int32_t performanceChannels,
                                                       bool activate);
    // Sounds are freed with their segments: nothing is left to collect.
    void CollectGarbage() {}
    // Null when the file cannot be read or the manager is not initialised.
    std::unique_ptr<MusicSegment> CreateSegmentFromFile(const std::string& path, bool downloadNow, bool midi,
                                                        int mixerChannel);
    void Close();
    bool IsInitialized() const { return open_; }

private:
    int mixerChannels_;
    bool open_ = false;
    FilmMixerHook filmHook_;
};

} // namespace shell
