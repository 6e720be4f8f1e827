/*
 * Carries a film's sound from its decoder to the mixer: Feed decodes into a queue, and Pull
 * empties it on the mixer's thread. The two sides meet only at that queue and the atomic count of
 * played samples. Play feeds once before the mixer starts, so the first pull finds sound waiting.
 */
#include "util/2d/FilmSound.h"

#include "util/2d/FilmDecoder.h"

#include <algorithm>

namespace QN_Util {

namespace {
constexpr std::int64_t kMillisecondsPerSecond = 1000;
} // namespace

std::unique_ptr<FilmSound> FilmSound::Play(const std::string& path) {
    FilmMixer* mixer = filmMixer.Get();
    if (mixer == nullptr || mixer->Rate() <= 0 || mixer->Channels() <= 0) {
        return nullptr;
    }
    std::unique_ptr<FilmSoundDecoder> decoder = FilmSoundDecoder::Open(path, mixer->Rate(), mixer->Channels());
    if (!decoder) {
        return nullptr;
    }
    std::unique_ptr<FilmSound> sound(new FilmSound(std::move(decoder), mixer->Rate(), mixer->Channels()));
    sound->Feed();
    if (sound->decoded_ == 0 || !mixer->Play(*sound)) {
        return nullptr;
    }
    return sound;
}

// At 48000 Hz with 2 channels the queue holds 48000 * 1000 / 1000 * 2 = 96000 samples.
FilmSound::FilmSound(std::unique_ptr<FilmSoundDecoder> decoder, int rate, int channels)
    : decoder_(std::move(decoder)), channels_(channels),
      queue_(static_cast<std::size_t>(std::int64_t{rate} * kReadAheadMilliseconds / kMillisecondsPerSecond) *
             static_cast<std::size_t>(channels)) {}

FilmSound::~FilmSound() {
    // A mixer closed since has stopped pulling already.
    if (FilmMixer* mixer = filmMixer.Get()) {
        mixer->Stop(*this);
    }
}

void FilmSound::Feed() {
    while (true) {
        if (pending_.empty()) {
            if (ended_) {
                return;
            }
            // The final call may append samples and still return false, so the loop looks at
            // `pending_` before `ended_`.
            ended_ = !decoder_->DecodeMore(pending_);
            decoded_ += static_cast<std::int64_t>(pending_.size());
            continue;
        }
        const std::size_t queued = queue_.Write(pending_);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(queued));
        if (!pending_.empty()) {
            return;
        }
    }
}

void FilmSound::Pull(std::span<std::int16_t> samples) {
    const std::size_t taken = queue_.Read(samples);
    std::fill(samples.begin() + static_cast<std::ptrdiff_t>(taken), samples.end(), std::int16_t{0});
    // Silence is not counted, so the played position stands still while the queue is empty.
    played_ += static_cast<std::int64_t>(taken);
}

} // namespace QN_Util
