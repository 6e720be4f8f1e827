#pragma once

#include "platform/timer/Clock.h"
#include "shell/audio/Audio.h"
#include "tests/support/FixtureFolder.h"
#include "util/DebugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {

// The audio layer on SDL's dummy audio driver (the test launcher chooses it), over a folder of tones
// written for the test, with the layer's clock standing still until a test moves it and its log lines recorded.
class AudioFixture : public testing::Test, public QN_Util::DebugLogSink {
protected:
    // Tone lengths: short enough to end within a test, long enough to be still playing when checked.
    static constexpr int kShortToneMs = 200;
    static constexpr int kLongToneMs = 3000;

    AudioFixture();
    ~AudioFixture() override;

    // The layer as start-up opens it, on the fixture's folders.
    std::int32_t Open(std::int32_t channelCount = kAudioPathCount);
    std::string MusicFolder() const { return folder_.PathOf("data/music"); }
    std::string EffectsFolder() const { return folder_.PathOf("data/effects"); }
    bool Logged(const std::string& line) const;
    // Waits (in real time, at most a few seconds) until the mixer channel stops playing.
    static bool WaitUntilSilent(int mixerChannel);

    void DebugLogLine(const QN_Util::String& line) override { log_.push_back(line.ToChars()); }

    testsupport::FixtureFolder folder_;
    platform::timer::ManualClock clock_{100'000};
    platform::timer::ScopedClock useClock_{clock_};
    QN_Util::ScopedInstall<decltype(audioLogSink)> useLog_;
    std::vector<std::string> log_;
};

} // namespace shell
