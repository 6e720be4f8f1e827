#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace shell {

class AudioPath;

// Our stand-in for the SDK's `CMusicSegment`: one WAV sound, played on the one mixer channel it was made for.
class MusicSegment {
public:
    // Play flags: as a secondary segment, at the default boundary.
    static constexpr std::uint32_t kPlaySecondary = 0x80;
    static constexpr std::uint32_t kPlayDefaultBoundary = 0x4000;
    // Stop flags: at once, or at the next beat.
    static constexpr std::uint32_t kStopAtOnce = 0;
    static constexpr std::uint32_t kStopAtBeat = 0x1000;

    // Null when the file is missing or is not a sound the mixer reads.
    static std::unique_ptr<MusicSegment> FromFile(const std::string& path, int mixerChannel);
    ~MusicSegment();
    MusicSegment(const MusicSegment&) = delete;
    MusicSegment& operator=(const MusicSegment&) = delete;

    // The mixer needs nothing downloaded: the sound is in memory once read.
    bool Download(AudioPath& path);
    void Unload(AudioPath& path);
    void SetRepeats(bool forever) { forever_ = forever; }
    // Starts the sound on the path (restarting it when it plays); false when the mixer refuses.
    bool Play(AudioPath& path, std::uint32_t flags);
    void Stop(std::uint32_t flags);
    bool IsPlaying() const;

private:
    MusicSegment(Mix_Chunk* chunk, int mixerChannel) : chunk_(chunk), channel_(mixerChannel) {}

    Mix_Chunk* chunk_;
    int channel_;
    bool forever_ = false;
    AudioPath* path_ = nullptr;
};

} // namespace shell
