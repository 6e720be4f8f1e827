/*
 * Sorts fixed-size records in place in two passes. A radix partition first splits the array by key
 * bits, from the highest bit down, until a part is small or no bit is left. One insertion sort
 * over the whole array then finishes the order, and its moves stay short as long as the keys keep
 * to the highest key given. Both passes move records through a buffer that holds a single record,
 * so no second array is needed.
 */
#include "engine/core/pipeline/RecordSort.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Parts this small are left to the insertion sort.
constexpr std::uint32_t kSmallPart = 6;

class Records {
public:
    Records(void* base, std::uint32_t size, std::uint32_t keyOffset)
        : base_(static_cast<std::byte*>(base)), size_(size), keyOffset_(keyOffset), spare_(size) {}

    std::uint32_t Key(std::uint32_t i) const {
        std::uint32_t key = 0;
        // Copied out bytewise, because the offset and record size need not leave the key aligned
        // for a 32-bit read.
        std::memcpy(&key, At(i) + keyOffset_, sizeof(key));
        return key;
    }

    void Swap(std::uint32_t a, std::uint32_t b) {
        if (a == b) {
            return;
        }
        std::memcpy(spare_.data(), At(a), size_);
        std::memcpy(At(a), At(b), size_);
        std::memcpy(At(b), spare_.data(), size_);
    }

    // Record `from` moved down to `to`, the ones between moving up by one.
    void Rotate(std::uint32_t from, std::uint32_t to) {
        std::memcpy(spare_.data(), At(from), size_);
        // Needs `from` above `to`. The two ranges overlap, hence memmove: from 5 to 2 shifts
        // records 2, 3 and 4 to 3, 4 and 5.
        std::memmove(At(to + 1), At(to), std::size_t{from - to} * size_);
        std::memcpy(At(to), spare_.data(), size_);
    }

private:
    std::byte* At(std::uint32_t i) const { return base_ + std::size_t{i} * size_; }

    std::byte* base_;
    std::uint32_t size_;
    std::uint32_t keyOffset_;
    std::vector<std::byte> spare_;
};

struct Part {
    std::uint32_t first;
    std::uint32_t end;
    std::uint32_t bit;
};

void RadixPartition(Records& records, std::uint32_t count, std::uint32_t highestKey) {
    // Starts at the top bit of the highest key: 12 gives 8, and the parts split from it go on with
    // 4, 2, 1 and 0.
    std::vector<Part> pending{{0, count, std::bit_floor(highestKey)}};
    while (!pending.empty()) {
        const Part part = pending.back();
        pending.pop_back();
        if (part.end - part.first < kSmallPart || part.bit == 0) {
            continue;
        }
        std::uint32_t low = part.first;
        std::uint32_t high = part.end;
        while (true) {
            while (low < high && (records.Key(low) & part.bit) == 0) {
                ++low;
            }
            while (low < high && (records.Key(high - 1) & part.bit) != 0) {
                --high;
            }
            if (low >= high) {
                break;
            }
            // Here the record at low has the bit and the one at high - 1 lacks it, so after the
            // swap both scans can advance.
            records.Swap(low, high - 1);
        }
        pending.push_back({part.first, low, part.bit >> 1});
        pending.push_back({low, part.end, part.bit >> 1});
    }
}

} // namespace

void SortRecordsByKey(void* base, std::uint32_t count, std::uint32_t recordSize, std::uint32_t keyOffset,
                      std::uint32_t lowestKey, std::uint32_t highestKey) {
    // Added in 64 bits, so that a key offset near the 32-bit limit cannot wrap and pass the test.
    if (base == nullptr || std::uint64_t{recordSize} < std::uint64_t{keyOffset} + sizeof(std::uint32_t) ||
        lowestKey >= highestKey || count < 2) {
        return;
    }
    Records records(base, recordSize, keyOffset);
    if (count >= kSmallPart) {
        RadixPartition(records, count, highestKey);
    }
    constexpr std::uint32_t kSentinelSearch = 5;
    // For keys up to the highest given, the first part now has at most five records or equal keys
    // only, so its first five records include the smallest of all.
    std::uint32_t smallest = 0;
    for (std::uint32_t i = 1; i < kSentinelSearch && i < count; ++i) {
        if (records.Key(i) < records.Key(smallest)) {
            smallest = i;
        }
    }
    records.Swap(0, smallest);
    // The sentinel holds only when every key lies below the highest key given: the walk stops at the base anyway.
    for (std::uint32_t i = 1; i < count; ++i) {
        const std::uint32_t key = records.Key(i);
        std::uint32_t j = i;
        while (j > 0 && records.Key(j - 1) > key) {
            --j;
        }
        if (j != i) {
            records.Rotate(i, j);
        }
    }
}

} // namespace engine
