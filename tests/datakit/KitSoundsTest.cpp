#include "tools/datakit/sounds/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace datakit {
namespace {

// The samples of a 16-bit mono WAV file of the kit: those of its "data" chunk.
std::vector<std::int16_t> SamplesOf(const std::string& bytes) {
    const std::size_t data = bytes.find("data");
    std::vector<std::int16_t> samples;
    if (data == std::string::npos) {
        return samples;
    }
    for (std::size_t at = data + 8; at + 1 < bytes.size(); at += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + at, sizeof sample);
        samples.push_back(sample);
    }
    return samples;
}

std::vector<std::int16_t> SoundFile(const std::string& name) {
    for (const SoundFileSample& file : SampleSoundFiles()) {
        if (file.name == name) {
            return SamplesOf(file.bytes);
        }
    }
    return {};
}

constexpr std::int32_t kNearSilence = 300;

// The orders' click is short and sharp: loudest at its start, silent by its end.
TEST(KitSoundsTest, TheOrdersClickIsShortAndSharp) {
    const std::vector<std::int16_t> click = SoundFile("data/effects/clickf.wav");
    ASSERT_FALSE(click.empty());
    EXPECT_LT(click.size(), static_cast<std::size_t>(kGameSoundRate / 20)) << "under 50 ms";
    const auto loudest = std::max_element(click.begin(), click.end(),
                                          [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_LT(loudest - click.begin(), kGameSoundRate / 200) << "within its first 5 ms";
    EXPECT_GT(std::abs(*loudest), 8000);
    EXPECT_LT(std::abs(click.back()), kNearSilence);
}

// The battle's ambience loops play for seconds and meet their own start at their end without a step.
TEST(KitSoundsTest, TheAmbienceLoopsSeamlessly) {
    for (const char* name : {"data/music/birds.wav", "data/music/amb_gunshotsnobirds(lower).wav"}) {
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> loop = SoundFile(name);
        ASSERT_GT(loop.size(), static_cast<std::size_t>(3 * kGameSoundRate));
        EXPECT_LT(std::abs(loop.front()), kNearSilence);
        EXPECT_LT(std::abs(loop.back() - loop.front()), kNearSilence);
        EXPECT_GT(std::abs(*std::max_element(loop.begin(), loop.end())), 2000) << "something to hear";
    }
}

} // namespace
} // namespace datakit
