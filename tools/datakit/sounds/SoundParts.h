#pragma once

#include "tools/datakit/formats/WavWriter.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The parts the kit's sounds are mixed from: tones, sweeps and noise as floats in -1..1 at the kit's one rate.

constexpr std::int32_t kGameSoundRate = 22050;

std::int32_t SamplesFor(std::int32_t milliseconds);

// The kit's own noise: the same bytes on every machine.
class Noise {
public:
    // The next value, in -1..1.
    float Next();

private:
    std::uint32_t state_ = 0x2545F491u;
};

// Mixes `part` into `mix` from sample `at` on, making `mix` longer where `part` goes beyond it.
void MixIn(std::vector<float>& mix, const std::vector<float>& part, std::int32_t at);
// A sine tone with short fades at both ends, so that it starts and stops without a click.
std::vector<float> Sine(float hertz, std::int32_t milliseconds, float level);
// A frequency sweep, as a bird's chirp.
std::vector<float> Chirp(float fromHertz, float toHertz, std::int32_t milliseconds, float level);
// Noise that dies away: a shot, a burst or an explosion by its length and smoothing (more smoothing, lower sound).
std::vector<float> Bang(Noise& noise, std::int32_t milliseconds, float level, float smoothing);
// The mix as 16-bit samples, clipped at full scale.
PcmSound ToPcm(const std::vector<float>& mix);

} // namespace datakit
