#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace QN_Util {

// A film's sound, played through the mixer from the moment it is made until it is destroyed. The mixer is opened
// for the film when the game's audio has not opened it (the intro plays before it does) and closed again after.
// Without an audio device the film is silent.
class FilmSound {
public:
    // The sound track of the film file, started at once; null when the file has no sound track that can be decoded.
    static std::unique_ptr<FilmSound> Play(const std::string& path);
    ~FilmSound();
    FilmSound(const FilmSound&) = delete;
    FilmSound& operator=(const FilmSound&) = delete;

    // How long the sound track is, in samples at the mixer's rate.
    std::int64_t SampleCount() const;
    // Whether the mixer plays it.
    bool Audible() const { return channel_ >= 0; }

private:
    FilmSound() = default;

    std::vector<std::int16_t> samples_;
    int channels_ = 0;
    bool openedMixer_ = false;
    Mix_Chunk* chunk_ = nullptr;
    int channel_ = -1;
};

} // namespace QN_Util
