/*
 * Checks the fixed-size entry allocator by watching the memory requests it makes. The fixture
 * starts the engine with a MemAlloc that logs each granted size and can be told to fail; the tests
 * then compare the log, the entry addresses and the list's own counters. Lists made through Create
 * are destroyed in TearDown. A derived fixture repeats the idea with the flag that gives each
 * entry its own heap block.
 */
#include "engine/core/base/FreeList.h"

#include "engine/core/base/EngineInstance.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// Memory functions that record every allocation and can refuse them.
struct MemoryLog {
    std::vector<std::size_t> allocations;
    bool refuse = false;
};
// Global because the logging lambda must convert to a plain function pointer and so cannot capture
// anything.
MemoryLog memoryLog;

EngineMemoryFunctions LoggingMemory() {
    EngineMemoryFunctions functions = DefaultMemoryFunctions();
    functions.MemAlloc = [](std::size_t bytes) -> void* {
        // A refused request is not logged, so the log counts successful allocations.
        if (memoryLog.refuse) {
            return nullptr;
        }
        memoryLog.allocations.push_back(bytes);
        return std::malloc(bytes);
    };
    return functions;
}

class FreeListTest : public EngineTest {
protected:
    void SetUp() override {
        // The first reset lifts a refusal left by an earlier test, so that EngineInit can
        // allocate; the second drops what the engine itself allocated, so that the tests count
        // from zero.
        memoryLog = {};
        const EngineMemoryFunctions memory = LoggingMemory();
        ASSERT_TRUE(EngineInit(&memory, flags_));
        memoryLog = {};
    }
    void TearDown() override {
        for (FreeList* list : lists_) {
            FreeListDestroy(list);
        }
    }

    FreeList* Create(std::int32_t entrySize, std::int32_t perBlock, std::int32_t alignment) {
        lists_.push_back(FreeListCreate(entrySize, perBlock, alignment));
        return lists_.back();
    }

    // Read in SetUp, so a derived fixture has to set it in its constructor.
    std::int32_t flags_ = 0;
    std::vector<FreeList*> lists_;
};

// Signed, so a later entry at a lower address gives a negative result; meaningful for entries of
// one block.
std::ptrdiff_t Distance(const void* from, const void* to) {
    return static_cast<const std::byte*>(to) - static_cast<const std::byte*>(from);
}

TEST_F(FreeListTest, EntriesComeFromBlocksInAddressOrder) {
    FreeList* list = Create(36, 10, 0);
    EXPECT_EQ(memoryLog.allocations.size(), 1u) << "the record only: no block before the first entry";

    void* first = FreeListAlloc(list);
    // The block holds the chain pointer, then the ten entries.
    const std::size_t blockSize = 10 * 36 + sizeof(void*);
    ASSERT_EQ(memoryLog.allocations.size(), 3u); // record, block, stack
    EXPECT_EQ(memoryLog.allocations[1], blockSize);
    EXPECT_EQ(list->blockSize, static_cast<std::int32_t>(blockSize));
    // The first entry is already out, so these nine empty the block without a further allocation.
    for (std::ptrdiff_t i = 1; i < 10; ++i) {
        EXPECT_EQ(Distance(first, FreeListAlloc(list)), 36 * i);
    }
    EXPECT_EQ(memoryLog.allocations.size(), 3u);
    FreeListAlloc(list);
    EXPECT_EQ(memoryLog.allocations.size(), 5u) << "the eleventh entry takes a second block";
    EXPECT_EQ(list->totalEntries, 20);
}

TEST_F(FreeListTest, TheFirstEntryFollowsTheChainPointerAtTheAlignment) {
    // 13 bytes round up to the next multiple of 4, which makes the step between entries 16.
    FreeList* list = Create(13, 4, 4);
    auto* first = static_cast<std::byte*>(FreeListAlloc(list));
    EXPECT_EQ(Distance(first, FreeListAlloc(list)), 16);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 4, 0u);

    // The 40 bytes become 64 so that every following entry stays aligned as well; malloc alone
    // does not promise 64.
    FreeList* wide = Create(40, 3, 64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(FreeListAlloc(wide)) % 64, 0u);
    EXPECT_EQ(wide->entrySize, 64);
}

TEST_F(FreeListTest, AFreedEntryIsTheNextOneHandedOut) {
    FreeList* list = Create(8, 4, 8);
    void* a = FreeListAlloc(list);
    void* b = FreeListAlloc(list);
    // The block still has two entries never handed out, yet the freed one comes back first.
    FreeListFree(list, a);
    EXPECT_EQ(FreeListAlloc(list), a);
    // Last in, first out: b is freed before a, so a returns first.
    FreeListFree(list, b);
    FreeListFree(list, a);
    EXPECT_EQ(FreeListAlloc(list), a);
    EXPECT_EQ(FreeListAlloc(list), b);
}

TEST_F(FreeListTest, ForAllUsedVisitsTheEntriesNotFree) {
    FreeList* list = Create(16, 8, 8);
    // A braced list is evaluated from left to right, so the array holds the entries in the order
    // they were handed out.
    void* entries[3] = {FreeListAlloc(list), FreeListAlloc(list), FreeListAlloc(list)};
    FreeListFree(list, entries[1]);

    std::vector<void*> visited;
    // The callback cannot capture, so the vector travels through the data pointer. Of eight
    // entries, five were never handed out and one was freed, which leaves two.
    FreeListForAllUsed(
        list, [](void* entry, void* data) { static_cast<std::vector<void*>*>(data)->push_back(entry); }, &visited);
    ASSERT_EQ(visited.size(), 2u) << "entries never handed out are free too";
    EXPECT_EQ(visited[0], entries[0]);
    EXPECT_EQ(visited[1], entries[2]);
}

TEST_F(FreeListTest, PurgeReturnsTheBlocksWhoseEntriesAreAllFree) {
    FreeList* list = Create(16, 2, 8);
    // With two entries to a block, a and b fill the first one.
    void* a = FreeListAlloc(list);
    void* b = FreeListAlloc(list);
    void* c = FreeListAlloc(list); // second block
    EXPECT_EQ(FreeListPurge(list), 0) << "the second block's other entry is free, but c is not";

    FreeListFree(list, a);
    FreeListFree(list, b);
    // The result is in bytes: one block went, and totalEntries falls from 4 to 2.
    EXPECT_EQ(FreeListPurgeAll(), list->blockSize);
    EXPECT_EQ(list->totalEntries, 2);

    FreeListFree(list, c);
    EXPECT_EQ(FreeListPurge(list), list->blockSize);
    EXPECT_EQ(list->blocks, nullptr);
    // Losing its last block does not end the list; the next allocation starts over just as the
    // very first one did.
    memoryLog.allocations.clear();
    EXPECT_NE(FreeListAlloc(list), nullptr);
    EXPECT_EQ(memoryLog.allocations.size(), 2u) << "a new block and its stack";
}

TEST_F(FreeListTest, AFailedAllocationLeavesTheListAsItWas) {
    FreeList* list = Create(16, 2, 8);
    void* a = FreeListAlloc(list);
    void* b = FreeListAlloc(list);
    // Both entries of the block are in use, so the next request needs a new block and meets the
    // refusal.
    memoryLog.refuse = true;
    EXPECT_EQ(FreeListAlloc(list), nullptr);
    EXPECT_EQ(PendingError(), ErrorOutOfMemory);
    memoryLog.refuse = false;
    FreeListFree(list, b);
    FreeListFree(list, a);
    EXPECT_EQ(list->totalEntries, 2);
    // The old block still serves: a was freed last and comes back without new memory.
    EXPECT_EQ(FreeListAlloc(list), a);
}

class HeapObjectsTest : public FreeListTest {
protected:
    HeapObjectsTest() { flags_ = EngineInitHeapObjects; }
};

TEST_F(HeapObjectsTest, EveryEntryIsAHeapBlockOfItsOwn) {
    FreeList* list = Create(24, 10, 8);
    memoryLog.allocations.clear();
    // The calls go through the instance's function pointers, where the flag takes effect. Two
    // requests of exactly 24 bytes show that neither a chain pointer nor a stack is added.
    void* a = engineInstance->freeListAlloc(list);
    void* b = engineInstance->freeListAlloc(list);
    EXPECT_EQ(memoryLog.allocations, (std::vector<std::size_t>{24, 24}));
    EXPECT_EQ(list->blocks, nullptr);
    engineInstance->freeListFree(list, a);
    engineInstance->freeListFree(list, b);
}

} // namespace
} // namespace enginetest
