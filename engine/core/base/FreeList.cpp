/*
 * Hands out fixed-size entries from larger blocks and keeps the free ones on a stack of pointers.
 * Allocation pops the stack and adds a block when it is empty; freeing pushes. Blocks form a chain
 * through their first pointer, which the walk over used entries, purging and destruction follow.
 * Each list is also linked into one global list, so that all can be purged together. Nothing here
 * locks, so callers must serialise access.
 */
#include "engine/core/base/FreeList.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {
namespace {

EngineLink allFreeLists{&allFreeLists, &allFreeLists};

std::byte* FirstEntry(void* block, std::int32_t alignmentMask) {
    // Room for the chain pointer is skipped before rounding up: with 8-byte pointers and alignment
    // 16, a block at 0x1000 has its first entry at 0x1010.
    const auto address = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
    const auto mask = static_cast<std::uintptr_t>(alignmentMask);
    return reinterpret_cast<std::byte*>((address + mask) & ~mask);
}

std::byte* LastEntry(const FreeList* list, void* block) {
    return FirstEntry(block, list->alignmentMask) + (list->entriesPerBlock - 1) * list->entrySize;
}

void*& OlderBlock(void* block) {
    return *static_cast<void**>(block);
}

bool IsFree(const FreeList* list, const void* entry) {
    // The search is linear in the number of free entries, and FreeListForAllUsed repeats it for
    // every entry.
    return std::find(list->freeEntries, list->freeEntries + list->freeCount, entry) !=
           list->freeEntries + list->freeCount;
}

bool AddBlock(FreeList* list) {
    void* block = EngineMalloc(static_cast<std::size_t>(list->blockSize));
    if (block == nullptr) {
        return false;
    }
    // The stack gets room for every entry of the list, so FreeListFree never has to grow it. Both
    // allocations come before any change, so a failure leaves the list as it was.
    const std::size_t capacity = static_cast<std::size_t>(list->entriesPerBlock + list->totalEntries);
    auto** stack = static_cast<void**>(EngineMalloc(capacity * sizeof(void*)));
    if (stack == nullptr) {
        EngineFree(block);
        return false;
    }
    // The old stack can go without being copied because FreeListAlloc calls this only when no
    // entry is free.
    EngineFree(list->freeEntries);
    list->freeEntries = stack;
    list->totalEntries += list->entriesPerBlock;
    OlderBlock(block) = list->blocks;
    list->blocks = block;
    // The block's first entry ends on top, so that entries are handed out in address order.
    std::byte* entry = LastEntry(list, block);
    for (std::int32_t i = 0; i < list->entriesPerBlock; ++i, entry -= list->entrySize) {
        list->freeEntries[i] = entry;
    }
    list->freeCount = list->entriesPerBlock;
    return true;
}

} // namespace

FreeList* FreeListCreate(std::int32_t entrySize, std::int32_t entriesPerBlock, std::int32_t alignment) {
    auto* list = static_cast<FreeList*>(EngineMalloc(sizeof(FreeList)));
    if (list == nullptr) {
        return nullptr;
    }
    if (alignment < 2) {
        alignment = 1;
    }
    *list = {};
    list->alignmentMask = alignment - 1;
    // Rounding the size keeps every later entry aligned too: size 10 with alignment 8 becomes 16.
    // Four such entries then need 64 + 8 + 8 - 1 = 79 bytes with 8-byte pointers.
    list->entrySize = (entrySize + list->alignmentMask) & ~list->alignmentMask;
    list->entriesPerBlock = entriesPerBlock;
    list->blockSize = entriesPerBlock * list->entrySize + alignment + static_cast<std::int32_t>(sizeof(void*)) - 1;
    LinkInsertAfter(allFreeLists, list->link);
    return list;
}

std::int32_t FreeListDestroy(FreeList* list) {
    for (void* block = list->blocks; block != nullptr;) {
        // The chain pointer lies inside the block, so it must be read before the block is freed.
        void* older = OlderBlock(block);
        EngineFree(block);
        block = older;
    }
    EngineFree(list->freeEntries);
    LinkRemove(list->link);
    EngineFree(list);
    return 1;
}

void* FreeListAlloc(FreeList* list) {
    if (list->freeCount == 0 && !AddBlock(list)) {
        return nullptr;
    }
    return list->freeEntries[--list->freeCount];
}

FreeList* FreeListFree(FreeList* list, void* entry) {
    // The entry must come from this list and be freed once; nothing checks it, and the stack has
    // room only for that many.
    list->freeEntries[list->freeCount++] = entry;
    return list;
}

FreeList* FreeListForAllUsed(FreeList* list, void (*callback)(void* entry, void* data), void* data) {
    for (void* block = list->blocks; block != nullptr; block = OlderBlock(block)) {
        std::byte* entry = FirstEntry(block, list->alignmentMask);
        for (std::int32_t i = 0; i < list->entriesPerBlock; ++i, entry += list->entrySize) {
            if (!IsFree(list, entry)) {
                callback(entry, data);
            }
        }
    }
    return list;
}

std::int32_t FreeListPurge(FreeList* list) {
    if (list->freeCount == 0) {
        return 0;
    }
    void** const stackBegin = list->freeEntries;
    // Sorting by address brings the free entries of one block together, which the test below
    // relies on.
    std::sort(stackBegin, stackBegin + list->freeCount, std::less<void*>());

    std::vector<void*> kept;
    for (void* block = list->blocks; block != nullptr; block = OlderBlock(block)) {
        kept.push_back(block);
    }
    std::sort(kept.begin(), kept.end(), std::less<void*>());

    std::int32_t released = 0;
    std::erase_if(kept, [&](void* block) {
        void* const first = FirstEntry(block, list->alignmentMask);
        void** const stackEnd = stackBegin + list->freeCount;
        void** const found = std::lower_bound(stackBegin, stackEnd, first, std::less<void*>());
        const std::int32_t n = list->entriesPerBlock;
        // If the block's first entry is free and the pointer n - 1 places later is its last entry,
        // all n entries are free, since the stack is sorted and holds no duplicates.
        if (found == stackEnd || *found != first || stackEnd - found < n || found[n - 1] != LastEntry(list, block)) {
            return false;
        }
        // Closing the gap keeps the stack sorted for the next block: with 10 free entries and n =
        // 4 found at index 2, the 4 pointers from index 6 move down to 2.
        std::memmove(found, found + n, static_cast<std::size_t>(stackEnd - (found + n)) * sizeof(void*));
        list->freeCount -= n;
        list->totalEntries -= n;
        released += list->blockSize;
        EngineFree(block);
        return true;
    });

    // The chain is left sorted: the lowest block first.
    list->blocks = nullptr;
    // Each block is put in front of the chain, so going from the highest address down leaves the
    // lowest at its head.
    for (auto block = kept.rbegin(); block != kept.rend(); ++block) {
        OlderBlock(*block) = list->blocks;
        list->blocks = *block;
    }
    return released;
}

std::int32_t FreeListPurgeAll() {
    std::int32_t released = 0;
    for (EngineLink* link = allFreeLists.next; link != &allFreeLists; link = link->next) {
        // The cast holds because link is the first member of FreeList.
        const std::int32_t bytes = FreeListPurge(reinterpret_cast<FreeList*>(link));
        if (bytes > 0) {
            released += bytes;
        }
    }
    return released;
}

void* FreeListAllocFromHeap(FreeList* list) {
    // The list's stack and blocks are not touched, so entries taken here must go back through
    // FreeListFreeToHeap, not FreeListFree.
    return EngineMalloc(static_cast<std::size_t>(list->entrySize));
}

FreeList* FreeListFreeToHeap(FreeList* list, void* entry) {
    EngineFree(entry);
    return list;
}

void FreeListForgetAll() {
    // Only the sentinel is reset; no list or block is freed.
    LinkInitList(allFreeLists);
}

} // namespace engine
