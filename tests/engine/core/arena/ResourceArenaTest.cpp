/*
 * Tests the arena that holds evictable resource data, following each entry from allocation to the
 * callback that reports its end. An owner hands over the address of its entry pointer; the arena
 * fills it and sets it back to null when the entry is evicted or freed, while the callback notes
 * the owner's name in a shared list. Most checks compare that list, since its order shows which
 * entry was given up first. A small arena with room for three equal entries makes evictions
 * predictable, and the frame step separates entries used lately from older ones.
 */
#include "engine/core/arena/ResourceArena.h"

#include "engine/core/arena/ArenaHeap.h"
#include "engine/core/base/EngineError.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// Owners of arena data: each keeps a reference to its entry and learns of its eviction.
struct Owner {
    std::string name;
    // Written by the arena through the address given at allocation, so the owner must stay at the
    // same place while its entry lives.
    ResourceEntry* entry = nullptr;
};
std::vector<std::string> evicted;

// The cast holds because the fixture's Allocate passes an Owner for each entry. The callback also
// runs for entries freed on request, not just for evicted ones.
void NoteEviction(ResourceEntry* entry) {
    evicted.push_back(static_cast<Owner*>(entry->owner)->name);
}

// An arena of 416 bytes over 16-byte aligned memory leaves 384 bytes for blocks: room for exactly three
// entries whose record and data fill 96 bytes each.
constexpr std::int32_t kThreeEntryArena = 416;
// With its block header of 32 bytes an entry takes 128, and 3 * 128 = 384.
constexpr std::int32_t kEntryData = 96 - static_cast<std::int32_t>(sizeof(ResourceEntry));

class ResourceArenaTest : public StartedEngineTest {
protected:
    void SetUp() override {
        evicted.clear();
        // A size set by one test is kept for the next engine start, so it is reset before the base
        // class starts the engine; 0 brings back the default size.
        ResourcesSetArenaSize(0);
        StartedEngineTest::SetUp();
    }

    ResourceEntry* Allocate(Owner& owner, std::int32_t size = kEntryData) {
        return ResourcesAllocateEntry(&owner, &owner.entry, size, NoteEviction);
    }

    Owner a_{"A"}, b_{"B"}, c_{"C"}, d_{"D"}, e_{"E"}, f_{"F"};
};

TEST_F(ResourceArenaTest, TheArenaStartsAtTheRequestedSize) {
    EXPECT_EQ(ResourcesGetArenaSize(), kDefaultArenaSize);
    EngineStop();
    EXPECT_EQ(ResourcesSetArenaSize(10240000), 1);
    EXPECT_EQ(ResourcesGetArenaSize(), 10240000) << "kept for the next start";
    ASSERT_EQ(EngineStart(), 1);
    EXPECT_EQ(ResourcesGetArenaSize(), 10240000);
    // Two entries of 5000000 bytes fit into 10240000 together without an eviction, which shows
    // that the pool really has the new size.
    ASSERT_NE(Allocate(a_, 5000000), nullptr);
    ASSERT_NE(Allocate(b_, 5000000), nullptr);
    EXPECT_TRUE(evicted.empty());
}

TEST_F(ResourceArenaTest, AFullArenaEvictsTheOldestEntryOfTheFrame) {
    ASSERT_EQ(ResourcesSetArenaSize(kThreeEntryArena), 1);
    ASSERT_NE(Allocate(a_), nullptr);
    ASSERT_NE(Allocate(b_), nullptr);
    ASSERT_NE(Allocate(c_), nullptr);
    EXPECT_EQ(a_.entry->owner, &a_);
    EXPECT_TRUE(evicted.empty());

    ResourceEntry* entry = Allocate(d_);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(d_.entry, entry);
    EXPECT_EQ(evicted, (std::vector<std::string>{"A"}));
    EXPECT_EQ(a_.entry, nullptr);
    // Usage adds up the requested data bytes, without records or headers, and an eviction takes
    // nothing off.
    EXPECT_EQ(ResourcesGetArenaUsage(), 4 * kEntryData) << "the evicted entry counts in this frame";

    ResourcesFrameStep();
    EXPECT_EQ(ResourcesGetArenaUsage(), 0);
}

TEST_F(ResourceArenaTest, EntriesUsedInTheFrameAreEvictedLast) {
    ASSERT_EQ(ResourcesSetArenaSize(kThreeEntryArena), 1);
    Allocate(a_);
    Allocate(b_);
    Allocate(c_);
    ResourcesFrameStep();
    // The step left all three entries in the past frame; this use brings B into the current one,
    // and its data counts again.
    EXPECT_EQ(ResourcesUseEntry(b_.entry), b_.entry);
    EXPECT_EQ(ResourcesGetArenaUsage(), kEntryData);

    Allocate(d_);
    Allocate(e_);
    // B is older than C but was used in this frame, so C goes before it.
    EXPECT_EQ(evicted, (std::vector<std::string>{"A", "C"}));
    Allocate(f_);
    // By now B, D and E all belong to the current frame, and the oldest of them gives way.
    EXPECT_EQ(evicted, (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_NE(d_.entry, nullptr);
    EXPECT_NE(e_.entry, nullptr);
}

TEST_F(ResourceArenaTest, AnEntryTooLargeForTheArenaFailsAfterEvictingEverything) {
    ASSERT_EQ(ResourcesSetArenaSize(kThreeEntryArena), 1);
    Allocate(a_);
    Allocate(b_);
    // A pointer that is not null beforehand, so that the null below proves the failed call cleared
    // it.
    d_.entry = reinterpret_cast<ResourceEntry*>(&d_);
    EXPECT_EQ(Allocate(d_, 1000), nullptr);
    EXPECT_EQ(d_.entry, nullptr);
    EXPECT_EQ(PendingError(), ErrorArenaFull);
    EXPECT_EQ(evicted, (std::vector<std::string>{"A", "B"}));

    EXPECT_EQ(Allocate(e_, -1), nullptr);
    EXPECT_EQ(PendingError(), ErrorArenaFull);
}

TEST_F(ResourceArenaTest, FreeingAndEmptyingNotifyTheOwners) {
    Allocate(a_);
    Allocate(b_);
    Allocate(c_);
    EXPECT_EQ(ResourcesFreeEntry(b_.entry), 1);
    EXPECT_EQ(b_.entry, nullptr);
    ResourcesFrameStep();
    EXPECT_EQ(ResourcesEmptyArena(), 1);
    // B comes from the single free; emptying then reports C before A, the later entry first.
    EXPECT_EQ(evicted, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(c_.entry, nullptr);

    Allocate(d_);
    EngineStop();
    EXPECT_EQ(evicted.back(), "D") << "engine stop frees the arena";
    EXPECT_EQ(d_.entry, nullptr);
}

TEST_F(ResourceArenaTest, ANewSizeFreesEveryEntryAndRebuildsThePool) {
    Allocate(a_);
    ASSERT_EQ(ResourcesSetArenaSize(kThreeEntryArena), 1);
    EXPECT_EQ(evicted, (std::vector<std::string>{"A"}));
    EXPECT_EQ(ResourcesGetArenaSize(), kThreeEntryArena);

    // The heap record, one header and one unit of data need 96 bytes.
    EXPECT_EQ(ResourcesSetArenaSize(40), 0) << "too small for the heap";
    EXPECT_EQ(PendingError(), ErrorArenaFull);
    EXPECT_EQ(Allocate(b_, 1), nullptr) << "no pool until a size that works";
    EXPECT_EQ(PendingError(), ErrorArenaFull);

    ASSERT_EQ(ResourcesSetArenaSize(kThreeEntryArena), 1);
    EXPECT_NE(Allocate(b_, 1), nullptr);
}

TEST_F(ResourceArenaTest, TheDataFollowsTheRecordInAWholeNumberOfBlockUnits) {
    ResourceEntry* entry = Allocate(a_, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ResourceEntryData(entry), reinterpret_cast<std::byte*>(entry) + sizeof(ResourceEntry));
    const auto* block = reinterpret_cast<const ArenaBlock*>(reinterpret_cast<std::byte*>(entry) - kArenaBlockUnit);
    // Rounds record and data up to whole units: a sum of 33 would give (33 + 31) / 32 * 32 = 64.
    EXPECT_EQ(block->size, (sizeof(ResourceEntry) + 1 + kArenaBlockUnit - 1) / kArenaBlockUnit * kArenaBlockUnit);
}

} // namespace
} // namespace enginetest
