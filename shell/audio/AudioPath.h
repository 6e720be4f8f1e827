#pragma once

#include <cstdint>
#include <set>

namespace shell {

// Our stand-in for a DirectMusic audiopath on the mixer. A path has a volume that holds for every mixer channel
// playing on it and lasts from sound to sound; a stereo path also has a sound buffer whose pan does the same.
// Channels join the path when a segment plays on it and keep its settings until they play on another.
class AudioPath {
public:
    // The stand-in for the path's DirectSound buffer: only its pan is used.
    class SoundBuffer {
    public:
        explicit SoundBuffer(AudioPath& path) : path_(path) {}
        bool SetPan(std::int32_t pan);
        std::int32_t GetPan() const { return pan_; }

    private:
        AudioPath& path_;
        std::int32_t pan_ = 0;
    };

    AudioPath() : buffer_(*this) {}
    AudioPath(const AudioPath&) = delete;
    AudioPath& operator=(const AudioPath&) = delete;
    ~AudioPath();

    // Hundredths of a decibel, applied at once (no fade).
    bool SetVolume(std::int32_t hundredthsOfDecibel);
    std::int32_t GetVolume() const { return volume_; }
    SoundBuffer& GetSoundBuffer() { return buffer_; }

    // The mixer channel plays on this path from now on: it takes the path's volume and pan.
    void Join(int mixerChannel);
    void Leave(int mixerChannel);

private:
    void Apply(int mixerChannel) const;

    std::int32_t volume_ = 0;
    SoundBuffer buffer_;
    std::set<int> channels_;
};

} // namespace shell
