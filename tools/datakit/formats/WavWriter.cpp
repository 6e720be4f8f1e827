/*
 * Writes a sound as one RIFF file: sizes first, since they stand ahead of the data, then the
 * format fields, then the samples in their given order, all little-endian.
 */
#include "tools/datakit/formats/WavWriter.h"

#include "tools/datakit/formats/ChunkBytes.h"

namespace datakit {
namespace {
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kFormatChunkSize = 16;
constexpr std::uint32_t kBytesPerSample = kBitsPerSample / 8;
// "WAVE", the format chunk's header and body, and the data chunk's header.
constexpr std::uint32_t kHeaderBytesAfterRiffSize = 4 + 8 + kFormatChunkSize + 8;

void PutUShort(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value));
    bytes.push_back(static_cast<char>(value >> 8));
}
} // namespace

std::string WavFile(const PcmSound& sound) {
    const auto channels = static_cast<std::uint16_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
    // The samples of all channels are already in the vector, so the channel count plays no part
    // here.
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * kBytesPerSample);
    std::string bytes = "RIFF";
    // RIFF's size leaves out its own first 8 bytes. One second of mono at 22050 Hz has 44100 data
    // bytes, so 36 + 44100 = 44136 is written.
    PutUInt(bytes, kHeaderBytesAfterRiffSize + dataBytes);
    bytes += "WAVEfmt ";
    PutUInt(bytes, kFormatChunkSize);
    PutUShort(bytes, kPcmFormat);
    PutUShort(bytes, channels);
    PutUInt(bytes, rate);
    // Bytes per second, then bytes per frame over all channels: 44100 and 2 for the default mono
    // sound.
    PutUInt(bytes, rate * channels * kBytesPerSample);
    PutUShort(bytes, static_cast<std::uint16_t>(channels * kBytesPerSample));
    PutUShort(bytes, kBitsPerSample);
    bytes += "data";
    PutUInt(bytes, dataBytes);
    for (const std::int16_t sample : sound.samples) {
        PutUShort(bytes, static_cast<std::uint16_t>(sample));
    }
    return bytes;
}

} // namespace datakit
