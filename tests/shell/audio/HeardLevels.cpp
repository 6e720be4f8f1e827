/*
 * Measures what the SDL mixer really puts out by hanging a temporary effect on a channel. Hear
 * keeps the highest level of each side and Count adds up the bytes, both on the mixer's thread,
 * while the calling thread polls. The results are shared through atomics in the caller's stack
 * frame, so the effect must be removed before the function returns.
 */
#include "tests/shell/audio/HeardLevels.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace shell {
namespace {

constexpr int kBuffersToHear = 4;
constexpr auto kPollStep = std::chrono::milliseconds(10);
// 300 polls of 10 ms, about three seconds, so a channel that delivers nothing cannot hang a test.
constexpr int kMaxPolls = 300;

struct Listener {
    std::atomic<int> left{0};
    std::atomic<int> right{0};
    std::atomic<int> buffers{0};
};

// Runs on the mixer's thread; the mixer here is 16-bit stereo.
void Hear(int /*channel*/, void* stream, int length, void* data) {
    auto* listener = static_cast<Listener*>(data);
    const auto* samples = static_cast<const std::int16_t*>(stream);
    // The length is in bytes: 1024 bytes are 512 samples, or 256 left and right pairs.
    const int count = length / static_cast<int>(sizeof(std::int16_t));
    int left = listener->left.load();
    int right = listener->right.load();
    for (int i = 0; i + 1 < count; i += 2) {
        // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
        left = std::max(left, std::abs(static_cast<int>(samples[i])));
        right = std::max(right, std::abs(static_cast<int>(samples[i + 1])));
    }
    listener->left = left;
    listener->right = right;
    // Counted last, so that whoever sees the fourth buffer also sees its peaks.
    ++listener->buffers;
}

// Runs on the mixer's thread: each piece of the channel's sound it mixes, a looping sound's restarts included.
void Count(int /*channel*/, void* /*stream*/, int length, void* data) {
    *static_cast<std::atomic<std::int64_t>*>(data) += length;
}

} // namespace

HeardPeaks ListenTo(int mixerChannel) {
    Listener listener;
    if (Mix_RegisterEffect(mixerChannel, Hear, nullptr, &listener) == 0) {
        return {};
    }
    for (int poll = 0; poll < kMaxPolls && listener.buffers < kBuffersToHear; ++poll) {
        std::this_thread::sleep_for(kPollStep);
    }
    Mix_UnregisterEffect(mixerChannel, Hear);
    return {listener.left.load(), listener.right.load()};
}

bool MixesMoreThan(int mixerChannel, int milliseconds) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        return false;
    }
    // At 44100 Hz in 16-bit stereo, 30 ms are 1323 frames, or 5292 bytes.
    const std::int64_t bytes = std::int64_t{rate} * milliseconds / 1000 * channels * SDL_AUDIO_BITSIZE(format) / 8;
    std::atomic<std::int64_t> mixed{0};
    if (Mix_RegisterEffect(mixerChannel, Count, nullptr, &mixed) == 0) {
        return false;
    }
    // Also ends when the channel falls silent, so a sound that does not loop fails at once instead
    // of using up the polls.
    for (int poll = 0; poll < kMaxPolls && mixed <= bytes && Mix_Playing(mixerChannel) != 0; ++poll) {
        std::this_thread::sleep_for(kPollStep);
    }
    Mix_UnregisterEffect(mixerChannel, Count);
    return mixed > bytes;
}

} // namespace shell
