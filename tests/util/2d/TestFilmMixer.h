#pragma once

#include "util/2d/FilmMixer.h"

#include <cstdint>
#include <vector>

namespace util2dtest {

// A mixer lent to films for a test, which takes their sound only when the test asks it to: the film's sound can be
// followed step by step, with no audio device and no time passing.
class TestFilmMixer : public QN_Util::FilmMixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    TestFilmMixer() : lent_(QN_Util::filmMixer, *this) {}

    int Rate() const override { return kRate; }
    int Channels() const override { return kChannels; }
    bool Play(QN_Util::FilmSoundStream& stream) override {
        if (refuse) {
            return false;
        }
        playing = &stream;
        return true;
    }
    void Stop(QN_Util::FilmSoundStream& stream) override {
        if (playing == &stream) {
            playing = nullptr;
        }
    }

    // What the mixer would play next, `count` samples of each channel; silence when nothing plays.
    std::vector<std::int16_t> Take(int count) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(count) * kChannels);
        if (playing != nullptr) {
            playing->Pull(samples);
        }
        return samples;
    }

    bool refuse = false;
    QN_Util::FilmSoundStream* playing = nullptr;

private:
    QN_Util::ScopedInstall<decltype(QN_Util::filmMixer)> lent_;
};

} // namespace util2dtest
