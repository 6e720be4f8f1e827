/*
 * Gives an audio test its own folder of generated sounds, opens the layer on it and closes it
 * afterwards. The log sink is installed before the constructor writes the files, a test calls Open
 * when it is ready, and the layer's lines gather in log_, where Logged looks for an exact match.
 */
#include "tests/shell/audio/AudioFixture.h"

#include "tools/datakit/sounds/GameSounds.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace shell {
namespace {
constexpr std::int16_t kToneLevel = 8000;
constexpr auto kPollStep = std::chrono::milliseconds(10);
// 500 polls of 10 ms give up after about five seconds, longer than the 3000 ms tone lasts.
constexpr int kMaxPolls = 500;
} // namespace

AudioFixture::AudioFixture() : useLog_(audioLogSink, *this) {
    using datakit::ToneSound;
    using datakit::WavFile;
    folder_.WriteFile("data/music/music0.wav", WavFile(ToneSound(440, kShortToneMs, kToneLevel)));
    folder_.WriteFile("data/music/birds.wav", WavFile(ToneSound(2000, kLongToneMs, kToneLevel)));
    folder_.WriteFile("data/music/amb_gunshotsnobirds(lower).wav", WavFile(ToneSound(200, kLongToneMs, kToneLevel)));
    folder_.WriteFile("data/effects/short.wav", WavFile(ToneSound(660, kShortToneMs, kToneLevel)));
    folder_.WriteFile("data/effects/long.wav", WavFile(ToneSound(880, kLongToneMs, kToneLevel)));
    folder_.WriteFile("data/effects/clickd.wav", WavFile(ToneSound(1800, kLongToneMs, kToneLevel)));
    folder_.WriteFile("data/effects/broken.wav", "RIFF, but nothing a mixer could read");
}

AudioFixture::~AudioFixture() {
    // Closing in the body, before the members go, keeps log_, the clock and the folder alive while
    // the layer shuts down.
    close_audio();
}

std::int32_t AudioFixture::Open(std::int32_t channelCount) {
    return open_audio(nullptr, channelCount, MusicFolder(), EffectsFolder(), "", true);
}

bool AudioFixture::Logged(const std::string& line) const {
    return std::find(log_.begin(), log_.end(), line) != log_.end();
}

bool AudioFixture::WaitUntilSilent(int mixerChannel) {
    for (int poll = 0; poll < kMaxPolls && Mix_Playing(mixerChannel) != 0; ++poll) {
        std::this_thread::sleep_for(kPollStep);
    }
    // Asked again, so that running out of polls answers false.
    return Mix_Playing(mixerChannel) == 0;
}

} // namespace shell
