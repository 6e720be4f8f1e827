#pragma once

#include <cstdint>

namespace engine {

// Sorts `count` records of `recordSize` bytes ascending by the unsigned 32-bit key at `keyOffset` in each, the keys
// lying from lowest to highest; equal keys come in no defined order. Does nothing for a null base, a record too
// small to hold its key, or lowest not below highest.
void SortRecordsByKey(void* base, std::uint32_t count, std::uint32_t recordSize, std::uint32_t keyOffset,
                      std::uint32_t lowestKey, std::uint32_t highestKey);

} // namespace engine
