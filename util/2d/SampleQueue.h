#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace QN_Util {

// A bounded first-in, first-out queue of sound samples between the thread that decodes them and the mixer's thread
// that plays them.
class SampleQueue {
public:
    explicit SampleQueue(std::size_t capacity) : samples_(capacity) {}

    // Adds as many of `samples` as there is room for; how many it added.
    std::size_t Write(std::span<const std::int16_t> samples);
    // Takes up to `samples.size()` of the oldest samples into `samples`; how many it took.
    std::size_t Read(std::span<std::int16_t> samples);
    std::size_t Room() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

} // namespace QN_Util
