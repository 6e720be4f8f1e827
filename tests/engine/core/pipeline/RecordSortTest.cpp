/*
 * Checks SortRecordsByKey, which sorts fixed-size records in place by an unsigned 32-bit key at a
 * given offset. Records builds the input from a list of keys, and ExpectSorted then checks both
 * the order and that no record was torn apart.
 */
#include "engine/core/pipeline/RecordSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace enginetest {
namespace {

using engine::SortRecordsByKey;

// A record whose key sits behind a tag that must travel with it.
struct Record {
    std::uint32_t tag;
    std::uint32_t key;
    std::uint32_t padding;
};

// The tag is computed from the key, so each record can be checked by itself after sorting, without
// knowing where it came from. Swapping keys alone would break the match.
std::vector<Record> Records(const std::vector<std::uint32_t>& keys) {
    std::vector<Record> records;
    for (std::uint32_t key : keys) {
        records.push_back({key ^ 0xA5A5A5A5u, key, 0});
    }
    return records;
}

void ExpectSorted(const std::vector<Record>& records, std::size_t count) {
    ASSERT_EQ(records.size(), count);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].tag, records[i].key ^ 0xA5A5A5A5u) << "record " << i << " moved whole";
        if (i > 0) {
            EXPECT_LE(records[i - 1].key, records[i].key) << i;
        }
    }
}

TEST(RecordSortTest, RecordsComeOutInKeyOrderWhateverTheirNumber) {
    std::mt19937 generator(7);
    struct Case {
        std::uint32_t count;
        std::uint32_t highest;
    };
    // Five or fewer records take the insertion sort alone; more are partitioned bit by bit first, down to keys that
    // use the top bit and many equal keys.
    for (const Case& c :
         {Case{2, 10}, Case{5, 10}, Case{6, 100}, Case{40, 1000}, Case{300, 0xFFFFFFFF}, Case{100, 3}}) {
        // The keys are kept apart from the records so that std::sort can give the expected
        // sequence. Order alone would not show a key that was lost and replaced by a copy of its
        // neighbour.
        std::vector<std::uint32_t> keys;
        std::uniform_int_distribution<std::uint32_t> key(0, c.highest);
        for (std::uint32_t i = 0; i < c.count; ++i) {
            keys.push_back(key(generator));
        }
        std::vector<Record> records = Records(keys);
        SortRecordsByKey(records.data(), c.count, sizeof(Record), offsetof(Record, key), 0, c.highest);
        ExpectSorted(records, c.count);
        std::sort(keys.begin(), keys.end());
        for (std::uint32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(records[i].key, keys[i]);
        }
    }
}

// The stated highest key is 4, but five of the eight keys are larger. The range is a hint about
// the keys, and a wrong one must not cost the order.
TEST(RecordSortTest, AHighestKeyBelowTheKeysStillSortsWithinTheArray) {
    std::vector<Record> records = Records({900, 5, 700, 3, 800, 1, 600, 2});
    SortRecordsByKey(records.data(), 8, sizeof(Record), offsetof(Record, key), 0, 4);
    ExpectSorted(records, 8);
    EXPECT_EQ(records.front().key, 1u);
    EXPECT_EQ(records.back().key, 900u);
}

TEST(RecordSortTest, NothingMovesForAMissingBaseATooSmallRecordOrAnEmptyKeyRange) {
    const std::vector<Record> original = Records({3, 1, 2});
    std::vector<Record> records = original;
    SortRecordsByKey(nullptr, 3, sizeof(Record), offsetof(Record, key), 0, 10);
    // The key lies at bytes 4 to 7, so a record of 6 bytes cannot hold it.
    SortRecordsByKey(records.data(), 3, 6, offsetof(Record, key), 0, 10);
    // Lowest and highest key are both 10, which leaves nothing to tell records apart by.
    SortRecordsByKey(records.data(), 3, sizeof(Record), offsetof(Record, key), 10, 10);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].key, original[i].key);
    }
}

} // namespace
} // namespace enginetest
