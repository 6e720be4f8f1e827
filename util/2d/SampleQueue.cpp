/*
 * Passes samples between two threads through a ring of fixed size. first_ is the index of the
 * oldest sample and count_ the number waiting; the mutex guards both along with the storage. Write
 * and Read do not wait for room or data but return how many samples they moved, which may be 0.
 */
#include "util/2d/SampleQueue.h"

#include <algorithm>

namespace QN_Util {

std::size_t SampleQueue::Write(std::span<const std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    const std::size_t capacity = samples_.size();
    const std::size_t count = std::min(samples.size(), capacity - count_);
    // At most two runs: up to the end of the storage, then on from its start.
    const std::size_t end = (first_ + count_) % std::max<std::size_t>(capacity, 1);
    // With capacity 8, first_ 6 and count_ 1, writing 4 samples puts one at index 7 and three from
    // index 0.
    const std::size_t firstRun = std::min(count, capacity - end);
    std::copy_n(samples.begin(), firstRun, samples_.begin() + static_cast<std::ptrdiff_t>(end));
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(firstRun), count - firstRun, samples_.begin());
    count_ += count;
    return count;
}

std::size_t SampleQueue::Read(std::span<std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    const std::size_t capacity = samples_.size();
    const std::size_t count = std::min(samples.size(), count_);
    const std::size_t firstRun = std::min(count, capacity - first_);
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(first_), firstRun, samples.begin());
    std::copy_n(samples_.begin(), count - firstRun, samples.begin() + static_cast<std::ptrdiff_t>(firstRun));
    // An emptied queue starts again at index 0, which also avoids a division by zero when the
    // capacity is 0.
    first_ = count_ == count ? 0 : (first_ + count) % capacity;
    count_ -= count;
    return count;
}

std::size_t SampleQueue::Room() const {
    const std::lock_guard lock(mutex_);
    return samples_.size() - count_;
}

} // namespace QN_Util
