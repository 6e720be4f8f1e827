#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// A sound in the form the game's sounds come in: 16-bit PCM samples, interleaved when there is more than one channel.
struct PcmSound {
    std::int32_t sampleRate = 22050;
    std::int32_t channels = 1;
    std::vector<std::int16_t> samples;
};

// The bytes of a RIFF WAVE file holding the sound.
std::string WavFile(const PcmSound& sound);

} // namespace datakit
