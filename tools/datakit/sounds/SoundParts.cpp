/*
 * Builds sounds as float sample buffers and turns them into 16-bit mono. The generators return
 * separate parts, MixIn() adds them up at sample offsets, and ToPcm() comes last, so sums may pass
 * full scale until then.
 */
#include "tools/datakit/sounds/SoundParts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datakit {
namespace {

constexpr std::int32_t kMsPerSecond = 1000;
constexpr std::int32_t kFadeMs = 5;
constexpr float kFullScale = 32767.0f;

} // namespace

// Rounds down: 25 ms gives 551 samples. The product is 32-bit, so lengths must stay below about 97
// seconds.
std::int32_t SamplesFor(std::int32_t milliseconds) {
    return kGameSoundRate * milliseconds / kMsPerSecond;
}

float Noise::Next() {
    // The state wraps modulo 2^32 by design. Its top 24 bits fit a float exactly and map to -1 up
    // to just under 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void MixIn(std::vector<float>& mix, const std::vector<float>& part, std::int32_t at) {
    // `at` must not be negative, as the cast would make it huge.
    if (mix.size() < part.size() + static_cast<std::size_t>(at)) {
        mix.resize(part.size() + static_cast<std::size_t>(at), 0.0f);
    }
    for (std::size_t i = 0; i < part.size(); ++i) {
        mix[i + static_cast<std::size_t>(at)] += part[i];
    }
}

std::vector<float> Sine(float hertz, std::int32_t milliseconds, float level) {
    std::vector<float> wave(static_cast<std::size_t>(SamplesFor(milliseconds)));
    const std::int32_t fade = std::min(SamplesFor(kFadeMs), static_cast<std::int32_t>(wave.size()) / 2);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const auto n = static_cast<std::int32_t>(i);
        const std::int32_t toEdge = std::min(n, static_cast<std::int32_t>(wave.size()) - 1 - n);
        // The fade is 110 samples, or half of a shorter wave.
        const float edge = toEdge < fade ? static_cast<float>(toEdge) / static_cast<float>(fade) : 1.0f;
        wave[i] =
            level * edge * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(n) / kGameSoundRate);
    }
    return wave;
}

std::vector<float> Chirp(float fromHertz, float toHertz, std::int32_t milliseconds, float level) {
    std::vector<float> wave(static_cast<std::size_t>(SamplesFor(milliseconds)));
    float phase = 0.0f;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(wave.size());
        // The phase is summed step by step because the pitch changes with each sample.
        phase += 2.0f * std::numbers::pi_v<float> * (fromHertz + (toHertz - fromHertz) * t) / kGameSoundRate;
        wave[i] = level * std::sin(std::numbers::pi_v<float> * t) * std::sin(phase);
    }
    return wave;
}

std::vector<float> Bang(Noise& noise, std::int32_t milliseconds, float level, float smoothing) {
    std::vector<float> wave(static_cast<std::size_t>(SamplesFor(milliseconds)));
    float low = 0.0f;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(wave.size());
        // A low-pass filter: smoothing 0 passes the noise unchanged, 0.95 moves only 5% toward
        // each new value.
        low += (noise.Next() - low) * (1.0f - smoothing);
        wave[i] = level * (1.0f - t) * (1.0f - t) * low;
    }
    return wave;
}

PcmSound ToPcm(const std::vector<float>& mix) {
    PcmSound sound{.sampleRate = kGameSoundRate, .channels = 1, .samples = {}};
    sound.samples.reserve(mix.size());
    for (const float value : mix) {
        // Clamping comes first, since converting an out-of-range float is undefined.
        sound.samples.push_back(static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * kFullScale));
    }
    return sound;
}

} // namespace datakit
