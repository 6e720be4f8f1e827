/*
 * Tests the heap's allocation, freeing, resizing and reset by looking at its block chain and free
 * table. The numbers rest on one layout: a super-block gives up 96 bytes, so a default heap of
 * 4096 starts with one free block of 4000, and splitting off another block costs a 32-byte header.
 * Sizes are rounded up to multiples of 32, and a remainder below 256 bytes is not split off.
 * FreeSizes compares the chain with the free table as it collects sizes, so calling it also checks
 * the heap's consistency.
 */
#include "engine/core/pipeline/PipelineHeap.h"

#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// Heaps made on a started engine, whose memory functions they use; each test's heaps go with the test.
class PipelineHeapTest : public StartedEngineTest {
protected:
    void TearDown() override {
        for (PipelineHeap* heap : heaps_) {
            PipelineHeapDestroy(heap);
        }
    }

    PipelineHeap* NewHeap(std::uint32_t size = 4096) {
        PipelineHeap* heap = PipelineHeapCreate(size);
        EXPECT_NE(heap, nullptr);
        heaps_.push_back(heap);
        return heap;
    }

    // The header takes the 32 bytes right before the data, so this works only for addresses that
    // the heap handed out.
    static PipelineHeapBlockHeader* HeaderOf(void* data) {
        return reinterpret_cast<PipelineHeapBlockHeader*>(static_cast<std::byte*>(data) - 32);
    }

    // The sizes of the free blocks along the chain, after checking that the chain's links agree both ways and
    // that the free table lists exactly the free blocks, with their sizes.
    static std::vector<std::uint32_t> FreeSizes(const PipelineHeap* heap) {
        std::vector<std::uint32_t> sizes;
        std::uint32_t listed = 0;
        const PipelineHeapBlockHeader* previous = nullptr;
        for (const PipelineHeapBlockHeader* block = heap->firstBlock; block != nullptr; block = block->next) {
            EXPECT_EQ(block->previous, previous);
            previous = block;
            // A free entry marks the block as free, and the table entry must point back to the
            // same block. The sizes come out in chain order, which need not be the order of the
            // table.
            if (block->freeEntry != nullptr) {
                EXPECT_EQ(block->freeEntry->block, block);
                EXPECT_EQ(block->freeEntry->size, block->size);
                sizes.push_back(block->size);
                ++listed;
            }
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 32, 0u);
        }
        // Equal counts rule out table entries for blocks that are in use or no longer in the
        // chain.
        EXPECT_EQ(listed, heap->entriesUsed);
        return sizes;
    }

    std::vector<PipelineHeap*> heaps_;
};

TEST_F(PipelineHeapTest, SizesAreRaisedToTheMinimumAndToMultiplesOf32) {
    struct Case {
        std::uint32_t requested;
        std::uint32_t superBlockSize;
    };
    // 0 and 1000 are raised to 1024, and 4097 goes up to 4128, which is 129 * 32. The free block
    // is 96 bytes smaller, for example 1024 - 96 = 928.
    for (const Case& c : {Case{0, 1024}, Case{1000, 1024}, Case{4096, 4096}, Case{4097, 4128}}) {
        PipelineHeap* heap = NewHeap(c.requested);
        EXPECT_EQ(heap->superBlockSize, c.superBlockSize) << c.requested;
        EXPECT_EQ(FreeSizes(heap), std::vector<std::uint32_t>{c.superBlockSize - 96}) << c.requested;
        EXPECT_EQ(heap->dirty, 0);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(heap->firstBlock) % 128, 0u);
    }
}

TEST_F(PipelineHeapTest, AnAllocationTakesTheWholeBlockWhenLessThan256BytesWouldBeLeft) {
    struct Case {
        std::uint32_t size;
        std::vector<std::uint32_t> freeAfter;
    };
    // 3744 is already a multiple of 32 and leaves 256 bytes, which become a header and a free
    // block of 224. Size 1 takes 32 bytes plus the header that the rest needs. Size 0 still gives
    // an address, with no bytes behind it and only a header's worth gone from the free space.
    const Case cases[] = {
        {4000, {}},
        {3745, {}},                 // rounded to 3776: 224 left over
        {3744, {4000 - 3744 - 32}}, // 256 left over
        {1, {4000 - 32 - 32}},
        {0, {4000 - 32}},
    };
    for (const Case& c : cases) {
        PipelineHeap* heap = NewHeap();
        void* data = PipelineHeapAlloc(heap, c.size);
        ASSERT_NE(data, nullptr) << c.size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 32, 0u);
        EXPECT_EQ(FreeSizes(heap), c.freeAfter) << c.size;
        EXPECT_EQ(HeaderOf(data)->freeEntry, nullptr);
        EXPECT_EQ(heap->dirty, 1);
        EXPECT_EQ(PipelineHeapTotalSize(heap), 4096u);
    }
}

TEST_F(PipelineHeapTest, AnAllocationThatFitsNowhereAddsASuperBlockAndTheHeapNeverShrinks) {
    struct Case {
        std::uint32_t size;
        std::uint64_t added;
    };
    // A super-block of the block size + 96, but never fewer bytes than the heap's super-block size.
    for (const Case& c : {Case{4001, 4032 + 96}, Case{10000, 10016 + 96}}) {
        PipelineHeap* heap = NewHeap();
        void* data = PipelineHeapAlloc(heap, c.size);
        ASSERT_NE(data, nullptr);
        // 4001 is rounded to 4032 and 10000 to 10016, each plus 96. Neither freeing the block nor
        // resetting the heap gives this memory back.
        EXPECT_EQ(PipelineHeapTotalSize(heap), 4096 + c.added);
        std::memset(data, 0xAB, c.size);
        PipelineHeapFree(heap, data);
        EXPECT_EQ(PipelineHeapTotalSize(heap), 4096 + c.added);
        ASSERT_EQ(PipelineHeapReset(heap), 1);
        EXPECT_EQ(PipelineHeapTotalSize(heap), 4096 + c.added);
    }
    PipelineHeap* heap = NewHeap();
    ASSERT_NE(PipelineHeapAlloc(heap, 4000), nullptr);
    EXPECT_EQ(heap->entriesUsed, 0u);
    // With an empty free table even a small block grows the heap by a whole super-block.
    ASSERT_NE(PipelineHeapAlloc(heap, 32), nullptr);
    // The small block would need only 128 bytes with its overhead, but a super-block is at least
    // 4096, so the total doubles and 3936 bytes are left free.
    EXPECT_EQ(PipelineHeapTotalSize(heap), 2 * 4096u);
    EXPECT_EQ(FreeSizes(heap), std::vector<std::uint32_t>{4000 - 32 - 32});
}

TEST_F(PipelineHeapTest, FreeingThreeNeighboursInAnyOrderLeavesOneBlock) {
    // The order starts sorted, because next_permutation reaches all six orders only from there.
    std::array<int, 3> order{0, 1, 2};
    do {
        PipelineHeap* heap = NewHeap();
        std::array<void*, 3> blocks{};
        for (void*& block : blocks) {
            block = PipelineHeapAlloc(heap, 320);
        }
        // A fourth keeps the three apart from the rest of the free block.
        ASSERT_NE(PipelineHeapAlloc(heap, 320), nullptr);
        // Four blocks of 320 with their headers take 1408 bytes, leaving 2592. Once the three are
        // merged, the two headers between them count as data: 960 + 64 = 1024.
        const std::uint32_t rest = 4000 - 4 * (320 + 32);
        for (int i : order) {
            PipelineHeapFree(heap, blocks[static_cast<std::size_t>(i)]);
        }
        std::vector<std::uint32_t> sizes = FreeSizes(heap);
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, (std::vector<std::uint32_t>{3 * 320 + 2 * 32, rest})) << order[0] << order[1] << order[2];
        // A request for exactly 1024 bytes gets the merged block, which starts where the first of
        // the three did.
        EXPECT_EQ(PipelineHeapAlloc(heap, 3 * 320 + 2 * 32), blocks[0]);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(PipelineHeapTest, ShrinkingKeepsTheBlockAndGivesBackOnly256BytesOrMore) {
    PipelineHeap* heap = NewHeap();
    void* data = PipelineHeapAlloc(heap, 1024);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(PipelineHeapAlloc(heap, 32), nullptr); // keeps the tail apart from the free rest
    const std::vector<std::uint32_t> before = FreeSizes(heap);
    // 769 is rounded to 800, which would free only 224 bytes, so the block keeps its full 1024.
    EXPECT_EQ(PipelineHeapRealloc(heap, data, 1024 - 255), data);
    EXPECT_EQ(FreeSizes(heap), before);
    EXPECT_EQ(HeaderOf(data)->size, 1024u);
    // At 768 exactly 256 bytes come free: 32 for the new header and 224 as a free block. The small
    // block behind it is in use, so the piece cannot merge with the rest and the list grows by
    // one.
    EXPECT_EQ(PipelineHeapRealloc(heap, data, 768), data);
    EXPECT_EQ(HeaderOf(data)->size, 768u);
    std::vector<std::uint32_t> after = FreeSizes(heap);
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_NE(std::find(after.begin(), after.end(), 256u - 32u), after.end());
}

TEST_F(PipelineHeapTest, GrowingTakesTheFreeNeighbourOrMovesTheData) {
    struct Case {
        std::uint32_t newSize;
        bool inPlace;
        std::vector<std::uint32_t> freeAfter;
    };
    // The first block takes 512, which leaves a free neighbour of 3456. Both with the header
    // between them make 512 + 32 + 3456 = 4000, the most that can be had in place. 3800 is rounded
    // to 3808 and would leave 192, so it takes everything.
    const Case cases[] = {
        {1024, true, {4000 - 1024 - 32}}, // part of the neighbour
        {3800, true, {}},                 // the whole neighbour: less than 256 would be left
        {4000, true, {}},                 // exactly the neighbour and its header
        {4001, false, {4000}},            // a new super-block; the old block merges with its neighbour
    };
    for (const Case& c : cases) {
        PipelineHeap* heap = NewHeap();
        auto* data = static_cast<std::uint8_t*>(PipelineHeapAlloc(heap, 512));
        for (std::uint32_t i = 0; i < 512; ++i) {
            data[i] = static_cast<std::uint8_t>(i);
        }
        auto* grown = static_cast<std::uint8_t*>(PipelineHeapRealloc(heap, data, c.newSize));
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(grown == data, c.inPlace) << c.newSize;
        // Only the first 512 bytes have known contents; they must survive whether the block grew
        // in place or moved.
        for (std::uint32_t i = 0; i < 512; ++i) {
            ASSERT_EQ(grown[i], static_cast<std::uint8_t>(i)) << c.newSize;
        }
        EXPECT_EQ(FreeSizes(heap), c.freeAfter) << c.newSize;
    }
}

TEST_F(PipelineHeapTest, AResetMakesEverySuperBlockOneFreeBlockAndIsSkippedWhileClean) {
    PipelineHeap* heap = NewHeap();
    // 3000 fits into the first super-block, while 6000 and 9000 each need a new one, with blocks
    // of 6016 and 9024.
    ASSERT_NE(PipelineHeapAlloc(heap, 3000), nullptr);
    ASSERT_NE(PipelineHeapAlloc(heap, 6000), nullptr);
    ASSERT_NE(PipelineHeapAlloc(heap, 9000), nullptr);
    ASSERT_EQ(PipelineHeapReset(heap), 1);
    EXPECT_EQ(heap->dirty, 0);
    // The older super-blocks in list order, then the newest, whose block is listed last and so searched first.
    EXPECT_EQ(FreeSizes(heap), (std::vector<std::uint32_t>{6016, 4000, 9024}));
    EXPECT_EQ(heap->freeTable[heap->entriesUsed - 1].size, 9024u);
    void* first = PipelineHeapAlloc(heap, 64);
    // The newest super-block heads the list. Its first data begins 64 bytes in, and the first
    // block's header takes the last 32 of those.
    EXPECT_EQ(first, reinterpret_cast<std::byte*>(heap->superBlocks->alignedStart) + 64);

    PipelineHeap* clean = NewHeap();
    void* block = PipelineHeapAlloc(clean, 64);
    ASSERT_EQ(PipelineHeapReset(clean), 1);
    const PipelineHeapBlockHeader* chain = clean->firstBlock;
    // Nothing was allocated since the last reset, so this one reports success and leaves the chain
    // alone; the next allocation returns the same block as before.
    EXPECT_EQ(PipelineHeapReset(clean), 1);
    EXPECT_EQ(clean->firstBlock, chain);
    EXPECT_EQ(PipelineHeapAlloc(clean, 64), block);
}

TEST_F(PipelineHeapTest, SizesBeyondWhatTheHeapCanHoldAreRefusedAsOutOfMemory) {
    PipelineHeap* heap = NewHeap();
    // 0xFFFFFFE1 is the smallest size whose rounding to a multiple of 32 wraps to 0. 0xFFFFFF01
    // rounds to 0xFFFFFF20 without wrapping and must still be refused.
    for (std::uint32_t size : {0xFFFFFFFFu, 0xFFFFFFE1u, 0xFFFFFF01u}) {
        EXPECT_EQ(PipelineHeapAlloc(heap, size), nullptr) << size;
        EXPECT_EQ(PendingError(), ErrorOutOfMemory);
    }
    void* data = PipelineHeapAlloc(heap, 64);
    EXPECT_EQ(PipelineHeapRealloc(heap, data, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(PendingError(), ErrorOutOfMemory);
    // None of the refused requests may have added a super-block.
    EXPECT_EQ(PipelineHeapTotalSize(heap), 4096u);
    EXPECT_EQ(PipelineHeapCreate(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(PendingError(), ErrorOutOfMemory);
}

TEST_F(PipelineHeapTest, FreeingABlockTwiceListsItOnce) {
    PipelineHeap* heap = NewHeap();
    void* a = PipelineHeapAlloc(heap, 64);
    // This block keeps the freed one from merging with the rest, so a double entry would stay
    // visible as a table count that differs from the chain.
    ASSERT_NE(PipelineHeapAlloc(heap, 64), nullptr);
    PipelineHeapFree(heap, a);
    PipelineHeapFree(heap, a);
    EXPECT_EQ(FreeSizes(heap), (std::vector<std::uint32_t>{64, 4000 - 2 * 96}));
}

} // namespace
} // namespace enginetest
