#pragma once

#include "util/2d/FilmMixer.h"
#include "util/2d/SampleQueue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace QN_Util {

class FilmSoundDecoder;

// A film's sound, played through the mixer the audio layer lends (util/2d/FilmMixer.h) from the moment it is made
// until it is destroyed. It is decoded as it plays, a little ahead of the mixer: the film's screen feeds it on each
// update, and the mixer's thread takes from what was decoded.
class FilmSound : public FilmSoundStream {
public:
    // How far decoding keeps ahead of the mixer: enough to ride out a slow frame or two of the screen.
    static constexpr int kReadAheadMilliseconds = 1000;

    // The sound track of the film file, started on the lent mixer with its first part decoded; null when no mixer
    // is lent, the file has no sound track that can be decoded, or the mixer will not play it.
    static std::unique_ptr<FilmSound> Play(const std::string& path);
    ~FilmSound() override;
    FilmSound(const FilmSound&) = delete;
    FilmSound& operator=(const FilmSound&) = delete;

    // Decodes on until the read-ahead is full again or the track has ended.
    void Feed();
    void Pull(std::span<std::int16_t> samples) override;

    // Samples of each channel decoded so far, and of those taken by the mixer.
    std::int64_t DecodedSamples() const { return decoded_ / channels_; }
    std::int64_t PlayedSamples() const { return played_.load() / channels_; }

private:
    FilmSound(std::unique_ptr<FilmSoundDecoder> decoder, int rate, int channels);

    std::unique_ptr<FilmSoundDecoder> decoder_;
    int channels_;
    SampleQueue queue_;
    // Decoded, but not yet in the queue for want of room.
    std::vector<std::int16_t> pending_;
    std::int64_t decoded_ = 0;
    std::atomic<std::int64_t> played_{0};
    bool ended_ = false;
};

} // namespace QN_Util
