/*
 * Checks the arena heap by laying it over a fixed byte array and comparing block sizes, returned
 * addresses and the free list with values worked out by hand. A test builds a heap with one free
 * block, allocates and frees through the heap functions, then steps back from the data to the
 * block header or walks the block list. The numbers rest on a unit of 32 bytes: sizes are rounded
 * up to it, and each block costs one more unit for its header.
 */
#include "engine/core/arena/ArenaHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Heaps over memory aligned to the block unit, so that the first block's data is exactly known: the heap
// record takes the first unit, the first block's header the second.
class ArenaHeapTest : public ::testing::Test {
protected:
    // A heap whose one free block holds `dataBytes`.
    ArenaHeap* HeapWithFreeBlock(std::uint32_t dataBytes) {
        // Two units go to the heap record and the first header: 1024 data bytes need 2 * 32 + 1024
        // = 1088. The array of 4096 bytes therefore allows at most 4032. A second call in the same
        // test lays a new heap over the old one, which ends the use of all earlier pointers.
        const std::size_t bytes = 2 * kArenaBlockUnit + dataBytes;
        EXPECT_EQ(ArenaHeapInit(memory_.data(), bytes), 1);
        return reinterpret_cast<ArenaHeap*>(memory_.data());
    }

    // Holds only for pointers the heap gave out, whose header lies exactly one unit before the
    // data; a null result must be ruled out first.
    static ArenaBlock* BlockOf(void* data) {
        return reinterpret_cast<ArenaBlock*>(static_cast<std::byte*>(data) - kArenaBlockUnit);
    }

    static std::vector<std::uint32_t> FreeSizes(const ArenaHeap* heap) {
        std::vector<std::uint32_t> sizes;
        for (const ArenaBlock* block = heap->firstBlock; block != nullptr; block = block->next) {
            if ((block->flags & ArenaBlockUsed) == 0) {
                sizes.push_back(block->size);
            }
        }
        return sizes;
    }

    alignas(kArenaBlockUnit) std::array<std::byte, 4096> memory_{};
};

TEST_F(ArenaHeapTest, OneFreeBlockCoversTheHeap) {
    // 31 bytes are one short of the smallest block's data, a single unit.
    EXPECT_EQ(ArenaHeapInit(memory_.data(), 2 * kArenaBlockUnit + 31), 0) << "no room for a block of data";
    ArenaHeap* heap = HeapWithFreeBlock(1024);
    ASSERT_NE(heap->firstBlock, nullptr);
    EXPECT_EQ(heap->firstBlock->size, 1024u);
    EXPECT_EQ(heap->lowestFree, heap->firstBlock);
    EXPECT_EQ(reinterpret_cast<std::byte*>(heap->firstBlock), memory_.data() + kArenaBlockUnit);

    // The start is 8 bytes off the unit here, so the heap has to move its first block up to the
    // next boundary.
    ASSERT_EQ(ArenaHeapInit(memory_.data() + 8, 200), 1);
    auto* shifted = reinterpret_cast<ArenaHeap*>(memory_.data() + 8);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(shifted->firstBlock) % kArenaBlockUnit, 0u);
}

TEST_F(ArenaHeapTest, RequestsAreTakenUpToWholeUnits) {
    ArenaHeap* heap = HeapWithFreeBlock(1024);
    void* data = ArenaHeapAlloc(heap, 1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(BlockOf(data)->size, 32u);
    EXPECT_EQ(BlockOf(ArenaHeapAlloc(heap, 33))->size, 64u);
    EXPECT_EQ(ArenaHeapAlloc(heap, 4096), nullptr);
    // Rounding this size up to a unit in 32 bits would wrap to 0, so it must be refused before it
    // can pass as a tiny request.
    EXPECT_EQ(ArenaHeapAlloc(heap, 0xFFFFFFFFu), nullptr);
}

TEST_F(ArenaHeapTest, ABlockIsSplitOnlyWhenTheRestHoldsAHeaderAndData) {
    // Taking 64 of 160 leaves 96 bytes: a header of 32 and a free block of 64.
    ArenaHeap* heap = HeapWithFreeBlock(160);
    void* data = ArenaHeapAlloc(heap, 64);
    EXPECT_EQ(BlockOf(data)->size, 64u);
    EXPECT_EQ(FreeSizes(heap), (std::vector<std::uint32_t>{64}));

    // Taking 64 of 128 leaves 64 bytes, a header and just one unit of data. That is not split off,
    // and the caller gets all 128.
    heap = HeapWithFreeBlock(128);
    data = ArenaHeapAlloc(heap, 64);
    EXPECT_EQ(BlockOf(data)->size, 128u);
    EXPECT_TRUE(FreeSizes(heap).empty());
    EXPECT_EQ(heap->lowestFree, nullptr);
}

TEST_F(ArenaHeapTest, FreeNeighboursMergeWhateverTheOrder) {
    std::array<int, 3> order{0, 1, 2};
    do {
        // Four blocks of 64 and the three headers between them use up the heap exactly, so no free
        // rest can take part in the merging. The fourth block stays in use.
        ArenaHeap* heap = HeapWithFreeBlock(4 * 64 + 3 * 32);
        void* blocks[4] = {ArenaHeapAlloc(heap, 64), ArenaHeapAlloc(heap, 64), ArenaHeapAlloc(heap, 64),
                           ArenaHeapAlloc(heap, 64)};
        ASSERT_TRUE(FreeSizes(heap).empty());
        for (int i : order) {
            ArenaHeapFree(blocks[i]);
        }
        // The merge also wins back the two inner headers, 2 * 32 = 64 bytes.
        EXPECT_EQ(FreeSizes(heap), (std::vector<std::uint32_t>{3 * 64 + 64}));
        EXPECT_EQ(heap->lowestFree, BlockOf(blocks[0]));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(ArenaHeapTest, TheBestFittingBlockIsChosen) {
    ArenaHeap* heap = HeapWithFreeBlock(1024);
    // Used blocks between a, b, c and the rest keep the freed ones apart.
    void* a = ArenaHeapAlloc(heap, 128);
    ArenaHeapAlloc(heap, 32);
    void* b = ArenaHeapAlloc(heap, 64);
    ArenaHeapAlloc(heap, 32);
    void* c = ArenaHeapAlloc(heap, 64);
    ArenaHeapAlloc(heap, 32);
    ArenaHeapFree(a);
    ArenaHeapFree(b);
    ArenaHeapFree(c);
    EXPECT_EQ(ArenaHeapAlloc(heap, 64), b) << "the smaller fitting block, the first of equal ones";
    EXPECT_EQ(ArenaHeapAlloc(heap, 64), c);
    // The last 64 bytes come from the block of 128, which fits more closely than the 448 bytes
    // left at the end.
    EXPECT_EQ(ArenaHeapAlloc(heap, 64), a);
}

TEST_F(ArenaHeapTest, ReallocationGrowsInPlaceMovesOrShrinks) {
    ArenaHeap* heap = HeapWithFreeBlock(1024);
    auto* data = static_cast<char*>(ArenaHeapAlloc(heap, 64));
    std::memcpy(data, "keep", 5);
    EXPECT_EQ(ArenaHeapRealloc(data, 200), data) << "the free block behind it gives the room";
    // 200 is rounded up to 7 * 32 = 224.
    EXPECT_EQ(BlockOf(data)->size, 224u);

    ArenaHeapAlloc(heap, 32); // no room behind it any more
    auto* moved = static_cast<char*>(ArenaHeapRealloc(data, 300));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, data);
    EXPECT_STREQ(moved, "keep");
    // A failed reallocation leaves the old block and its content in place, so the pointer stays
    // usable below.
    EXPECT_EQ(ArenaHeapRealloc(moved, 4096), nullptr);
    EXPECT_STREQ(moved, "keep");

    EXPECT_EQ(ArenaHeapRealloc(moved, 64), moved);
    EXPECT_EQ(BlockOf(moved)->size, 64u);
    EXPECT_EQ(heap->lowestFree, heap->firstBlock) << "the first block was freed by the move";
}

TEST_F(ArenaHeapTest, CallocClearsAndStatisticsCount) {
    ArenaHeap* heap = HeapWithFreeBlock(1024);
    // Dirties the first block's data but not its header. The array starts out zeroed, so without
    // this a calloc that clears nothing would pass.
    std::memset(memory_.data() + 2 * kArenaBlockUnit, 0xAB, 64);
    auto* zeroed = static_cast<unsigned char*>(ArenaHeapCalloc(heap, 4, 16));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(std::all_of(zeroed, zeroed + 64, [](unsigned char b) { return b == 0; }));
    // The product is 2^32, which wraps to 0 in 32 bits.
    EXPECT_EQ(ArenaHeapCalloc(heap, 0x10000, 0x10000), nullptr);
    ArenaHeapAlloc(heap, 128);

    ArenaHeapStatistics statistics{};
    EXPECT_EQ(ArenaHeapStats(heap, &statistics), 1);
    EXPECT_EQ(statistics.usedTotal, 192u);
    EXPECT_EQ(statistics.largestUsed, 128u);
    EXPECT_EQ(statistics.smallestUsed, 64u);
    // The 64 are the headers of the second used block and of the free rest, which leaves 768.
    EXPECT_EQ(statistics.freeTotal, 1024u - 192 - 64);
    EXPECT_EQ(statistics.largestFree, statistics.freeTotal);
}

} // namespace
} // namespace engine
